// The start-screen tool: background only, no gestures of its own, and what leaving it sends.
#include "RecordingMenu.h"
#include "ToolTest.h"

#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "OpenGL/Tools/DesktopPhotoEditorTool.h"
#include "OpenGL/Tools/FirstScreenPhotoEditorTool.h"
#include "../PhotoEditor/PhotoEditorImplTestApi.h"

#include <algorithm>

namespace mendora_test {
namespace {

// The fixture's `menus` member is built before SetUp runs, so the bridges made while opening the
// image and switching to the start screen are already recording bridges. All of them append to the
// one shared log.
class FirstScreenTool : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Stops here if the base setup already failed, so no image is opened without a working editor.
    if (HasFatalFailure()) return;
    openImage(300, 200);
    ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  }
  // Counts whole-line matches only, so "doAction 91" does not also match "doAction 9".
  int logged(const std::string& line) { return static_cast<int>(std::count(menus.log.begin(), menus.log.end(), line)); }

  RecordingMenuFactory menus;
};

TEST_F(FirstScreenTool, APinchChangesNeitherZoomNorPan) {
  const float scale = editor().getImageScale();
  const int shiftX = editor().getImageShiftX();
  const int shiftY = editor().getImageShiftY();
  // Two fingers go down and then move apart from each other, which is a pinch. The clock is moved
  // between the press and the moves so that the moves carry a later time.
  editor().onTouch(300, 300, KTouchBegan, 1, time());
  editor().onTouch(500, 400, KTouchBegan, 2, time());
  setTime(1000.1);
  editor().onTouch(600, 500, KTouchMoved, 2, time());
  editor().onTouch(250, 260, KTouchMoved, 1, time());
  editor().onTouch(600, 500, KTouchEnded, 2, time());
  editor().onTouch(250, 260, KTouchEnded, 1, time());
  EXPECT_EQ(editor().getImageScale(), scale);
  EXPECT_EQ(editor().getImageShiftX(), shiftX);
  EXPECT_EQ(editor().getImageShiftY(), shiftY);
  EXPECT_EQ(logged("touchmove 2"), 1) << "the touches still reach the bridge";
}

// Each of these codes falls through to the start-screen tool's default answer. Code 16, by
// contrast, is answered by the common base, and it answers with the code itself.
TEST_F(FirstScreenTool, AnyActionItDoesNotKnowHasNoValue) {
  for (int code : {5, 37, 60, 91, 500})
    EXPECT_EQ(editor().doAction(code, 0, 0), PhotoEditorAction::KNoValue) << code;
  EXPECT_EQ(editor().doAction(16, 0, 0), 16) << "the common codes are the base's";
}

TEST_F(FirstScreenTool, LeavingSendsActionNinetyOneOnceAndRecordsNothing) {
  auto* desktop = dynamic_cast<DesktopPhotoEditorTool*>(editor().getDesktopTool());
  ASSERT_NE(desktop, nullptr);
  // The record count is read only when the desktop is the active tool; otherwise it is -1.
  const int records = PhotoEditorImplTestApi::activeTool(editor()) == desktop ? desktop->undoQueue().getNumRecords() : -1;
  const int blobs = ui().count("saveUndoData");
  ASSERT_EQ(logged("doAction 91"), 0);
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  EXPECT_EQ(logged("doAction 91"), 1);
  EXPECT_EQ(desktop->undoQueue().getNumRecords(), records);
  EXPECT_EQ(ui().count("saveUndoData"), blobs);
  // The bridge is deleted on leaving the start screen, but its onDetach is never called.
  EXPECT_EQ(logged("onDetach"), 0) << "the base's detach steps do not run";
  EXPECT_EQ(logged("destroyed"), 1);
}

TEST_F(FirstScreenTool, AttachRunsTheStartScreenHookAfterTheCommonOne) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  menus.log.clear();
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  // The 2 in "create 2" is KMenuStartScreen as an int, as the factory logs it. The bridge is
  // created and its menu built before any attach hook runs. The start-screen hook comes only after
  // the common onAttach and action 13.
  EXPECT_EQ(menus.log, (std::vector<std::string>{"create 2", "createMenu", "onAttach", "doAction 13", "onStartScreenAttach"}));
}

TEST_F(FirstScreenTool, ItsOwnHooksAnswerNullAndChangeNothing) {
  // Reached through the overlay tool, not the active one, which is where the start-screen tool
  // sits after the switch.
  auto* tool = dynamic_cast<FirstScreenPhotoEditorTool*>(PhotoEditorImplTestApi::overlayTool(editor()));
  ASSERT_NE(tool, nullptr);
  const float scale = editor().getImageScale();
  const std::vector<std::string> before = menus.log;
  const int uiCalls = static_cast<int>(ui().calls().size());
  EXPECT_EQ(tool->startScreenQueryObject(), nullptr);
  tool->startScreenHookA();
  tool->startScreenHookB();
  tool->startScreenHookC();
  EXPECT_EQ(menus.log, before);
  EXPECT_EQ(static_cast<int>(ui().calls().size()), uiCalls);
  EXPECT_EQ(editor().getImageScale(), scale);
}

}  // namespace
}  // namespace mendora_test
