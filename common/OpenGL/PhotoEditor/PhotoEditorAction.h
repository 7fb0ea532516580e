// The numbered actions that the screens send to the editor and the editor routes to its tools.
#pragma once

#include "algotest/mathutils/SaturatingInt.h"

#include <limits>

namespace PhotoEditorAction {

// An action is a plain number; each tool documents the codes it handles.
using Action = int;

// The answer of an action that yields nothing, or of a tool that does not handle the code.
constexpr double KNoValue = std::numeric_limits<double>::max();

// An answer read as an int: fallback when it is no value (or NaN), else clamped to int's range.
inline int intAnswer(double answer, int fallback) {
  return answer == KNoValue ? fallback : saturatingInt(answer, fallback);
}

}  // namespace PhotoEditorAction
