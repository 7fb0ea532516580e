// Test access to the shapes a debug overlay recorded.
#pragma once

#include <vector>

#include "algotest/algotest/DebugOutput.h"

namespace algotest {

class DebugOutputTestApi {
 public:
  static std::vector<DebugOutput::Shape> shapes(const DebugOutput& output) { return output.m_shapes; }
  static void addShape(DebugOutput& output, const DebugOutput::Shape& shape) { output.m_shapes.push_back(shape); }
  static std::vector<vect2<float>> arrowPolyline(vect2<float> from, vect2<float> to) {
    return DebugOutput::arrowPolyline(from, to);
  }
};

}  // namespace algotest
