// Records the progress the selection algorithms report while a test runs.
#pragma once

#include <vector>

#include "algotest/algorithms/selection/RetouchProgress.h"

namespace image_algorithm::testing {

// Installs a recording progress hook for its lifetime and puts the previous one back afterwards.
class ProgressRecorder {
 public:
  ProgressRecorder() : m_previous(setRetouchProgressHook(&record)) { marks().clear(); }
  ~ProgressRecorder() { setRetouchProgressHook(m_previous); }
  ProgressRecorder(const ProgressRecorder&) = delete;
  ProgressRecorder& operator=(const ProgressRecorder&) = delete;

  const std::vector<double>& reported() const { return marks(); }

 private:
  static std::vector<double>& marks() {
    static std::vector<double> values;
    return values;
  }
  static void record(double progress) { marks().push_back(progress); }

  RetouchProgressHook m_previous;
};

}  // namespace image_algorithm::testing
