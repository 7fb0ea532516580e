// A tool for history tests: a state of one number and a global history index.
#include "HistoryTestTool.h"

#include "Sessions/SerializeValue.h"

#include <gtest/gtest.h>

namespace mendora_test {

const std::string& HistoryTestToolState::staticTypeName() {
  static const std::string name = "HistoryTestToolState";
  return name;
}

void HistoryTestToolState::serialize(SessionStorage* storage) { serializeValue(storage, "brush", brush); }

void HistoryTestToolState::copyFrom(const PhotoEditorToolState* other) {
  brush = dynamic_cast<const HistoryTestToolState&>(*other).brush;
}

bool HistoryTestToolState::equals(const PhotoEditorToolState* other) const {
  return brush == dynamic_cast<const HistoryTestToolState&>(*other).brush;
}

PhotoEditorToolState* HistoryTestTool::createToolState() {
  return stateless ? nullptr : new HistoryTestToolState(brush);
}

void HistoryTestTool::setToolState(PhotoEditorToolState* state) {
  // The queue only ever hands a tool states the tool made.
  EXPECT_TRUE(state && !stateless);
  if (!state || stateless) return;
  brush = dynamic_cast<const HistoryTestToolState&>(*state).brush;
  ++stateChanges;
}

bool HistoryTestTool::isToolStateEqual(PhotoEditorToolState* state) {
  return stateless || HistoryTestToolState(brush).equals(state);
}

}  // namespace mendora_test
