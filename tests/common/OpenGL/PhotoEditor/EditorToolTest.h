// Fixture of editor tests that drive tools: recording tools for menus 0 to 4 and access to the session documents.
#pragma once

#include "EditorTest.h"
#include "PhotoEditorImplTestApi.h"
#include "tests/support/RecordingTool.h"

#include <string>

namespace mendora_test {

class EditorToolTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    RecordingTool::clearCalls();
  }
  void TearDown() override {
    EditorTest::TearDown();
    RecordingTool::clearCalls();
  }

  RecordingTool* activeTool() { return static_cast<RecordingTool*>(PhotoEditorImplTestApi::activeTool(editor())); }
  RecordingTool* overlayTool() { return static_cast<RecordingTool*>(PhotoEditorImplTestApi::overlayTool(editor())); }
  RecordingTool* desktopTool() { return static_cast<RecordingTool*>(editor().getDesktopTool()); }
  // The main session document as the session manager last wrote it.
  std::string mainDocument() { return store().sessions[store().getActiveSession()]["main.xml"]; }

  RecordingToolFactory tools{{KMenuIdle, KMenuDesktop, KMenuStartScreen, KMenuRemoval, KMenuCloneStamp}};
};

}  // namespace mendora_test
