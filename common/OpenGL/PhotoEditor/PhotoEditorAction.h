// The numbered actions that the screens send to the editor and the editor routes to its tools.
#pragma once

#include <limits>

namespace PhotoEditorAction {

// An action is a plain number; each tool documents the codes it handles.
using Action = int;

// The answer of an action that yields nothing, or of a tool that does not handle the code.
constexpr double KNoValue = std::numeric_limits<double>::max();

}  // namespace PhotoEditorAction
