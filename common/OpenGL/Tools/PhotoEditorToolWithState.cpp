// The aborts that guard the undo queue's promise to hand a tool only the states it made.
#include "OpenGL/Tools/PhotoEditorToolWithState.h"

void abortOnIncompatibleAssignment() {
  algotest::logError("PhotoEditorToolWithState", 0, "copyFrom", "Assignment from incompartible state type");
  std::abort();
}

void abortOnIncompatibleComparison(const std::string& thisType, const std::string& otherType) {
  algotest::logError("PhotoEditorToolWithState", 0, "equals", "Comparison to incompartible state type");
  algotest::logError("PhotoEditorToolWithState", 0, "equals", "this name = %s type = %s", thisType.c_str(),
                     thisType.c_str());
  algotest::logError("PhotoEditorToolWithState", 0, "equals", "other name = %s type = %s", "PhotoEditorToolState",
                     otherType.c_str());
  std::abort();
}
