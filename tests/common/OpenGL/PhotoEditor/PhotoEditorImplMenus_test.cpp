// The editor's menu switches: same menu, the overlay menu, the general switch, the desktop tool and refusals.
#include "EditorToolTest.h"

#include <gmock/gmock.h>

namespace mendora_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Empty fixture; the tool factory, the interface and the RecordingTool call log come from
// EditorToolTest.
class EditorMenus : public EditorToolTest {};

TEST_F(EditorMenus, SwitchingToTheActiveMenuOnlyTellsTheInterfaceFromMenuTwoOn) {
  // Menu 0 is active at start, so this is the same-menu case, and the count of 0 shows that it
  // sends no notice for menu 0.
  EXPECT_TRUE(editor().switchToMenu(KMenuIdle, true));
  EXPECT_EQ(ui().count("onActiveMenuChanged"), 0) << "menu 0 is already active at start";
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  RecordingTool* removal = activeTool();
  ui().clearCalls();
  RecordingTool::clearCalls();

  // Switching to the active removal menu notifies the interface once, calls no tool and creates
  // none, so created stays 1.
  EXPECT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  EXPECT_EQ(ui().calls(), std::vector<std::string>{"onActiveMenuChanged"});
  EXPECT_TRUE(RecordingTool::takeCalls().empty());
  EXPECT_EQ(activeTool(), removal);
  EXPECT_EQ(tools.created, 1);
}

TEST_F(EditorMenus, GeneralSwitchDetachesAndDeletesTheOldToolThenAttachesTheNew) {
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  ui().clearCalls();
  RecordingTool::clearCalls();

  // The order matters: the old tool is detached with 0 and deleted before the new one is attached,
  // and then the new tool saves its state. The interface is asked about menu 4 first.
  ASSERT_TRUE(editor().switchToMenu(KMenuCloneStamp, false));
  EXPECT_THAT(RecordingTool::takeCalls(),
              ElementsAre("menu3 onDetachFromPhotoEditor 0", "menu3 destroyed", "menu4 onAttachToPhotoEditor",
                          "menu4 saveStateToSession"));
  EXPECT_THAT(ui().calls(), Contains("canSwitchToMenu 4"));
  EXPECT_THAT(ui().calls(), Contains("onActiveMenuChanged"));
  EXPECT_EQ(editor().getActiveMenu(), KMenuCloneStamp);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuRemoval);
}

TEST_F(EditorMenus, OverlayMenuAndBackKeepsTheActiveToolAndSendsIt119) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  RecordingTool* desktop = activeTool();
  // The start screen is the overlay menu: its tool is made beside the desktop tool, which stays
  // attached.
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  ASSERT_NE(overlayTool(), nullptr);
  EXPECT_EQ(activeTool(), desktop) << "the active tool stays attached underneath";
  EXPECT_EQ(editor().getActiveMenu(), KMenuStartScreen);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuDesktop);
  ui().clearCalls();
  RecordingTool::clearCalls();

  // On the way back the overlay tool (menu2) is detached and destroyed. The desktop tool receives
  // doAction 119 and updateToolControls instead of a new attach, so attachCount stays 1.
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  EXPECT_THAT(RecordingTool::takeCalls(),
              ElementsAre("menu2 onDetachFromPhotoEditor 0", "menu2 destroyed", "menu1 doAction 119 0 0",
                          "menu1 updateToolControls", "menu1 saveStateToSession"));
  EXPECT_THAT(ui().calls(), Not(Contains("canSwitchToMenu 1"))) << "the way back asks no permission";
  EXPECT_EQ(ui().count("onActiveMenuChanged"), 1);
  EXPECT_EQ(activeTool(), desktop);
  EXPECT_EQ(desktop->attachCount, 1);
  EXPECT_EQ(overlayTool(), nullptr);
  EXPECT_EQ(editor().getActiveMenu(), KMenuDesktop);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuStartScreen);
}

TEST_F(EditorMenus, OverlayMenuThenAThirdMenuRunsTheGeneralSwitchAndKeepsTheDesktopTool) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  RecordingTool* desktop = activeTool();
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  ui().clearCalls();
  RecordingTool::clearCalls();

  // Leaving the overlay for a third menu deletes the overlay tool and detaches the desktop tool
  // with 1, keeping it alive. The previous menu becomes the start screen, not the desktop.
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  EXPECT_THAT(ui().calls(), Contains("canSwitchToMenu 3"));
  EXPECT_THAT(RecordingTool::takeCalls(),
              ElementsAre("menu2 onDetachFromPhotoEditor 0", "menu2 destroyed", "menu1 onDetachFromPhotoEditor 1",
                          "menu3 onAttachToPhotoEditor", "menu3 saveStateToSession"));
  EXPECT_EQ(editor().getActiveMenu(), KMenuRemoval);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuStartScreen);
  EXPECT_EQ(editor().getDesktopTool(), desktop) << "left through the overlay menu, the desktop tool still lives";

  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  EXPECT_EQ(activeTool(), desktop);
  // Returning attaches the kept desktop tool a second time; created stays 3, counting only the
  // desktop, start screen and removal tools.
  EXPECT_EQ(desktop->attachCount, 2);
  EXPECT_EQ(tools.created, 3);
}

// Refused by the interface or for want of a tool, a switch from the overlay menu keeps the overlay
// tool, the tool underneath and both menus; the way back to the menu underneath still works.
TEST_F(EditorMenus, ARefusedSwitchFromTheOverlayMenuKeepsBothToolsAndMenus) {
  // Both passes start from the desktop. When byTheInterface is true the interface refuses removal;
  // when it is false the switch asks for crop, which the fixture's factory has no tool for.
  for (const bool byTheInterface : {true, false}) {
    SCOPED_TRACE(byTheInterface ? "refused by the interface" : "a menu without a tool");
    ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
    RecordingTool* desktop = activeTool();
    ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
    RecordingTool* overlay = overlayTool();
    ui().refuseMenuSwitch = byTheInterface;
    RecordingTool::clearCalls();

    // stderr is captured to keep the tool-creation error off the output; its text is not checked
    // here.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(editor().switchToMenu(byTheInterface ? KMenuRemoval : KMenuCrop, true));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(RecordingTool::takeCalls().empty()) << "no tool is detached or deleted";
    EXPECT_EQ(overlayTool(), overlay);
    EXPECT_EQ(activeTool(), desktop);
    EXPECT_EQ(editor().getActiveMenu(), KMenuStartScreen);
    EXPECT_EQ(editor().getPreviousMenu(), KMenuDesktop);

    ui().refuseMenuSwitch = false;
    // After the refusal, the way back still clears the overlay tool and keeps the desktop tool,
    // ready for the next pass.
    ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
    EXPECT_EQ(overlayTool(), nullptr);
    EXPECT_EQ(activeTool(), desktop);
  }
}

TEST_F(EditorMenus, TheDesktopToolIsReusedWhenMenuOneComesBack) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  RecordingTool* desktop = activeTool();
  // Leaving the desktop for removal detaches the desktop tool with 1 and keeps it alive.
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  EXPECT_EQ(editor().getDesktopTool(), desktop);
  RecordingTool::clearCalls();

  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  // The removal tool is detached with 1 and destroyed, and the kept desktop tool is attached
  // again; created stays 2, so no new desktop tool was made.
  EXPECT_THAT(RecordingTool::takeCalls(),
              ElementsAre("menu3 onDetachFromPhotoEditor 1", "menu3 destroyed", "menu1 onAttachToPhotoEditor",
                          "menu1 saveStateToSession"));
  EXPECT_EQ(activeTool(), desktop);
  EXPECT_EQ(tools.created, 2);
}

TEST_F(EditorMenus, MenuZeroMakesADesktopToolOfItsOwn) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  RecordingTool* desktop = activeTool();
  // Menu 0 gets its own tool, and the desktop tool is still the one the editor keeps as its
  // desktop tool.
  ASSERT_TRUE(editor().switchToMenu(KMenuIdle, true));
  EXPECT_NE(activeTool(), desktop);
  EXPECT_EQ(editor().getDesktopTool(), desktop);
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  // Leaving menu 0 destroys its tool (menu0) instead of keeping it the way the desktop tool is
  // kept.
  EXPECT_THAT(RecordingTool::takeCalls(), Contains("menu0 destroyed"));
}

// A menu the factory makes no tool for is refused before the current tool is touched.
TEST_F(EditorMenus, AMenuWithoutAToolKeepsTheToolTheMenusAndTurnsSavingBackOn) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  RecordingTool* removal = activeTool();
  RecordingTool::clearCalls();

  testing::internal::CaptureStderr();
  // Crop, menu 5, has no tool; the error names the menu by number.
  EXPECT_FALSE(editor().switchToMenu(KMenuCrop, true));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Error creating tool for 5 menu"));
  EXPECT_TRUE(RecordingTool::takeCalls().empty()) << "the removal tool is neither detached nor deleted";
  EXPECT_EQ(activeTool(), removal);
  EXPECT_EQ(editor().getActiveMenu(), KMenuRemoval);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuDesktop);

  // getNewHistoryId followed by saveStateToSession changes the main document only if saving was
  // turned back on after the refused switch.
  const std::string before = mainDocument();
  editor().getNewHistoryId();
  editor().saveStateToSession();
  EXPECT_NE(mainDocument(), before) << "saving is on again";
}

TEST_F(EditorMenus, ARefusalByTheInterfaceKeepsTheMenusAndTurnsSavingBackOn) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  RecordingTool* removal = activeTool();
  ui().refuseMenuSwitch = true;
  // The interface refuses clone stamp, so the menus and the removal tool stay as they were.
  EXPECT_FALSE(editor().switchToMenu(KMenuCloneStamp, true));
  EXPECT_EQ(editor().getActiveMenu(), KMenuRemoval);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuDesktop);
  EXPECT_EQ(activeTool(), removal);

  const std::string before = mainDocument();
  editor().getNewHistoryId();
  editor().saveStateToSession();
  EXPECT_NE(mainDocument(), before) << "saving is on again";
}

// A history revert switches to the menu it is in, then saves: that save must be stored.
TEST_F(EditorMenus, ASwitchToTheActiveMenuTurnsSavingBackOn) {
  // The second switch goes to the already active menu, and the save afterwards must still change
  // the document.
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  const std::string before = mainDocument();
  editor().getNewHistoryId();
  editor().saveStateToSession();
  EXPECT_NE(mainDocument(), before);
}

TEST_F(EditorMenus, TheOverlayMenuWithoutAToolIsRefused) {
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  // The factory built here lists only the desktop and removal menus, so the start screen, menu 2,
  // has no tool.
  RecordingToolFactory withoutStartScreen({KMenuDesktop, KMenuRemoval});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(editor().switchToMenu(KMenuStartScreen, true));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Error creating tool for 2 menu"));
  EXPECT_EQ(editor().getActiveMenu(), KMenuRemoval);
  EXPECT_EQ(overlayTool(), nullptr);
  // The refusal leaves the removal tool attached; it is not detached the way a switch would detach
  // it.
  EXPECT_THAT(RecordingTool::takeCalls(), Not(Contains("menu3 onDetachFromPhotoEditor 1")));
}

}  // namespace
}  // namespace mendora_test
