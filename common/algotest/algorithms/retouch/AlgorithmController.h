// The progress-and-cancel interface that object removal reports to.
#pragma once

#include "algotest/algotest/TerminationController.h"

namespace retouch {

// Implemented by the caller of a removal run (the removal tool): it answers the cancel request and
// receives the run's progress, a value in the progress range the caller gave.
class AlgorithmController : public algotest::TerminationController {
 public:
  virtual void notifyProgress(float progress) = 0;
};

}  // namespace retouch
