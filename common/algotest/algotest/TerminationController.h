// The cancel interface that long-running image algorithms poll.
#pragma once

namespace algotest {

// Asked by an algorithm between steps whether it should stop early; algorithms take it as a
// pointer that may be null (never stop).
class TerminationController {
 public:
  virtual bool shouldTerminate() = 0;
  virtual ~TerminationController() = default;
};

}  // namespace algotest
