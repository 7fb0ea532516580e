// The fixture of tests that drive the tool base itself: an opened picture and one test tool attached by hand.
#pragma once

#include "BaseTestTool.h"
#include "RecordingMenu.h"
#include "ToolTest.h"

#include <memory>

namespace mendora_test {

// A 300 x 200 picture is open (the desktop tool active); attachTool makes a BaseTestTool and
// attaches it to the editor beside the desktop, and the fixture detaches it (keeping changes).
class BaseToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (HasFatalFailure()) return;
    openImage(300, 200);
  }
  void TearDown() override {
    if (m_tool && m_attached) m_tool->onDetachFromPhotoEditor(true);
    m_tool.reset();
    ToolTest::TearDown();
  }
  // With a bridge from the recording menu factory when asked.
  BaseTestTool& attachTool(bool withBridge = false) {
    m_tool = std::make_unique<BaseTestTool>(withBridge);
    m_tool->onAttachToPhotoEditor(&editor());
    m_attached = true;
    return *m_tool;
  }
  void detachTool(bool keepChanges) {
    m_tool->onDetachFromPhotoEditor(keepChanges);
    m_attached = false;
  }

  RecordingMenuFactory menus;
  std::unique_ptr<BaseTestTool> m_tool;
  bool m_attached = false;
};

}  // namespace mendora_test
