// A tool for history tests: a state of one number and a global history index.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorToolState.h"
#include "tests/support/RecordingTool.h"

#include <string>

namespace mendora_test {

// The whole state of the test tool: one brush size.
class HistoryTestToolState : public PhotoEditorToolState {
 public:
  HistoryTestToolState() = default;
  explicit HistoryTestToolState(int brush) : brush(brush) {}

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  PhotoEditorToolState* clone() const override { return new HistoryTestToolState(brush); }
  void copyFrom(const PhotoEditorToolState* other) override;
  bool equals(const PhotoEditorToolState* other) const override;

  int brush = 0;
};

// A recording tool with a state and a global history index, as the undo queue sees them. With
// `stateless` it behaves like a tool without state.
class HistoryTestTool : public RecordingTool {
 public:
  HistoryTestTool() : RecordingTool("history") {}

  PhotoEditorToolState* createToolState() override;
  void setToolState(PhotoEditorToolState* state) override;
  bool isToolStateEqual(PhotoEditorToolState* state) override;
  int getGlobalHistoryIndex() override { return globalHistoryIndex; }
  void setGlobalHistoryIndex(int index) override { globalHistoryIndex = index < 0 ? -1 : index; }

  int brush = 0;
  int globalHistoryIndex = -1;
  bool stateless = false;
  int stateChanges = 0;
};

}  // namespace mendora_test
