// Test access to a response slice's scores.
#pragma once

#include <vector>

#include "algotest/algorithms/WireSelectionTool/ResponseSlice.h"

namespace FindWires {

class ResponseSliceTestApi {
 public:
  // A slice of half-width (scores.size() - 1) / 2 whose log responses are scores, k = -K first.
  static ResponseSlice withScores(const std::vector<float>& scores) {
    ResponseSlice slice(static_cast<int>(scores.size() - 1) / 2, 4.0f);
    slice.m_log_responses = scores;
    return slice;
  }
};

}  // namespace FindWires
