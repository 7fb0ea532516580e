// The brushes menu's bridge: the factory's row, registration and removal, and the one check that
// its tool is a brushes tool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "tests/Retouch/UIMenu/MDBrushPhotoEditorToolDouble.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"

namespace brushes_test {
namespace {

// An adjustments tool: a mask-painting tool, but not of the kind the brushes menu requires.
class BrushesBridgeAdjustTool : public MDAdjustPhotoEditorTool {
 public:
  // Unlike the tool below, this one returns a real parameter array. Its deaths therefore come from
  // the kind check alone, not from missing parameters.
  float* getBrushParameters() override { return parameters; }
  float parameters[3] = {};
};

// A brushes tool that has no brush parameters to give.
class BrushesBridgeToolWithoutParameters : public MDBrushPhotoEditorTool {
 public:
  // A null parameter array gets this tool past the kind check. The bridge then stops on the array
  // itself, so the death message names "m_brushParamsArr" rather than "tool".
  float* getBrushParameters() override { return nullptr; }
};

// WorkPanelRootMenu records each root call as a line. Only the last line is checked after creation
// and after destruction.
TEST(BrushesToolBridge, RegistersAsToolNineAndUnregistersAsMenuOneWithTheMenuBoundToItsTool) {
  WorkPanelRootMenu root({1024, 768});
  // The recorded tool calls are cleared first, so takeCalls sees only the single list request made
  // while the menu is bound.
  mendora_test::RecordingTool::clearCalls();
  MDBrushPhotoEditorToolDouble tool;
  auto bridge = std::make_unique<BrushesToolUIMenu>();
  bridge->setToolMenuInterface(&tool);
  bridge->createMenu();
  EXPECT_EQ(root.calls().back(), "setCurrentToolMenu:menu,9,0,");
  EXPECT_EQ(mendora_test::RecordingTool::takeCalls(), std::vector<std::string>{"menu15 getFiltersList"})
      << "the list is asked for once, when the menu is bound";
  EXPECT_EQ(bridge->doAction(185, 1, 0), PhotoEditorAction::KNoValue) << "the bridge handles no action";
  bridge->requestRedraw();
  // A redraw request is consumed by the first take. The second take finds none.
  EXPECT_TRUE(bridge->takeRedrawRequest(0));
  EXPECT_FALSE(bridge->takeRedrawRequest(0));

  // Destroying the bridge is what unregisters it, handing the root menu back to menu 1 with no
  // menu.
  bridge.reset();
  EXPECT_EQ(root.calls().back(), "setCurrentToolMenu:null,1,0,") << "without saving anything";
}

TEST(BrushesToolBridgeDeathTest, ABridgeWithoutABrushesToolStopsBeforeAskingForTheList) {
  // The threadsafe style re-executes the test binary for each death, so every child starts from a
  // fresh process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // All three cases must die with a message containing "tool": no interface, an interface of no
  // tool kind, and an adjustments tool.
  EXPECT_DEATH(
      {
        BrushesToolUIMenu bridge;
        bridge.createMenu();
      },
      "tool")
      << "no tool interface";
  EXPECT_DEATH(
      {
        PhotoEditorToolMenuInterface plain;
        BrushesToolUIMenu bridge;
        bridge.setToolMenuInterface(&plain);
        bridge.createMenu();
      },
      "tool")
      << "a tool without a mask";
  EXPECT_DEATH(
      {
        BrushesBridgeAdjustTool adjust;
        BrushesToolUIMenu bridge;
        bridge.setToolMenuInterface(&adjust);
        bridge.createMenu();
      },
      "tool")
      << "a mask-painting tool of the other kind";
}

TEST(BrushesToolBridgeDeathTest, ABrushesToolWithoutBrushParametersStopsTheMenu) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        BrushesBridgeToolWithoutParameters tool;
        BrushesToolUIMenu bridge;
        bridge.setToolMenuInterface(&tool);
        bridge.createMenu();
      },
      "m_brushParamsArr");
}

}  // namespace
}  // namespace brushes_test
