// Tool switching with the real engine: choices, registrations and work views, a restore, apply
// and cancel, and what the root menu passes on to the active tool menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingRootMenuTest.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/View.h"

namespace editing_root_menu_test {
namespace {

using Lines = std::vector<std::string>;

// Taking empties the shared log, so tests call this and ignore the result to drop earlier calls.
Lines editingRootMenuToolCalls() { return EditingRootMenuToolLog::shared().take(); }

// The calls that build or clear a tool's panel, taken; the others are dropped.
Lines editingRootMenuPanelCalls() {
  Lines kept;
  // rfind at position 0 is a prefix test: "createWorkViewWithTitle Spots 2" and
  // "createToolWithoughtPanelWithParam 1" are kept, "onAction 32" is dropped; the whole log is
  // taken either way.
  for (const std::string& call : editingRootMenuToolCalls())
    if (call.rfind("createWorkView", 0) == 0 || call.rfind("createTool", 0) == 0 || call == "clearSelection")
      kept.push_back(call);
  return kept;
}

// Starts at view itself, so a view counts as inside itself; a null view gives false.
bool editingRootMenuViewIsInside(const ui::View* view, const ui::View* ancestor) {
  for (; view != nullptr; view = view->superview())
    if (view == ancestor) return true;
  return false;
}

TEST_F(EditingRootMenuTest, EachToolChoiceSwitchesTheEngineAndBuildsItsTitledWorkView) {
  struct Case {
    int tool, parameter;
    int engineMenu;
    std::string workView;
  };
  // The removal's three parameters give three titles, so the title follows the parameter, not the
  // tool alone.
  const Case cases[] = {
      {3, 0, 3, "createWorkViewWithTitle Objects 0"},
      {3, 1, 3, "createWorkViewWithTitle Lines 1"},
      {3, 2, 3, "createWorkViewWithTitle Spots 2"},
      {4, 0, 4, "createWorkViewWithTitle Clone Stamp 0"},
  };
  for (const Case& chosen : cases) {
    SCOPED_TRACE(chosen.workView);
    // Returning to idle and emptying the log first makes each case start with no tool, so the
    // chosen tool's work view is the only panel call left.
    choose(EditingRootMenu::KToolIdle, 0);
    editingRootMenuToolCalls();
    choose(chosen.tool, chosen.parameter);
    EXPECT_EQ(activeEngineMenu(), chosen.engineMenu);
    EXPECT_EQ(editingRootMenuPanelCalls(), Lines{chosen.workView});
    EXPECT_EQ(rootMenu.getCurrentToolType(), chosen.tool);
    EXPECT_EQ(rootMenu.getNewTool(), chosen.tool);
    ASSERT_NE(rootMenu.getToolMenu(), nullptr);
    ASSERT_NE(rootMenu.getWorkPanel(), nullptr);
    EXPECT_TRUE(editingRootMenuViewIsInside(rootMenu.getWorkPanel(), rootMenu.getParentView()))
        << "the work view is in the bottom container on the screen";
  }
}

TEST_F(EditingRootMenuTest, BrushesSwitchToMenu15WhichTheEngineRefusesAndBuildNoWorkView) {
  choose(EditingRootMenu::KToolRemoval, 0);
  // Kept to show that the brushes choice registers no new menu in its place.
  CustomMenu* removalMenu = rootMenu.getToolMenu();
  editingRootMenuToolCalls();
  choose(EditingRootMenu::KToolBrushes, 0);
  // The still registered removal menu is asked to clear its selection before the switch is
  // attempted.
  EXPECT_EQ(editingRootMenuPanelCalls(), Lines{"clearSelection"}) << "the removal's selection goes first";
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolBrushes);
  EXPECT_EQ(activeEngineMenu(), 3) << "the engine has no tool for menu 15 and keeps the removal";
  EXPECT_EQ(rootMenu.getToolMenu(), removalMenu) << "nothing registered";
}

TEST_F(EditingRootMenuTest, AnEngineSwitchOfItsOwnBuildsTheWorkViewOnlyForTheLastOpenedMenu) {
  struct Case {
    int lastOpenedMenu, lastOpenedSubMenu;
    Lines expected;
  };
  const Case cases[] = {
      {3, 1, {"createWorkViewWithTitle Lines 1"}},
      {3, 2, {"createWorkViewWithTitle Spots 2"}},
      {4, 0, {}},
  };
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  for (const Case& restored : cases) {
    // Labels a case with one number, such as 31 for menu 3 and submenu 1.
    SCOPED_TRACE(restored.lastOpenedMenu * 10 + restored.lastOpenedSubMenu);
    // The image load and the remembered menu are set while the engine is on menu 1, so the switch
    // to 3 is the engine's own, not a choice.
    switchEngineTo(1);
    // A restore follows the loading of its image.
    rootMenu.onNewImageLoaded();
    defaults.setInteger(EditingRootMenu::KLastOpenedMenuKey, restored.lastOpenedMenu);
    defaults.setInteger(EditingRootMenu::KLastOpenedSubMenuKey, restored.lastOpenedSubMenu);
    editingRootMenuToolCalls();
    switchEngineTo(3);
    EXPECT_EQ(editingRootMenuPanelCalls(), restored.expected);
    EXPECT_NE(rootMenu.getToolMenu(), nullptr);
    // With menu 4 remembered, a tool menu still registers but no work view is built and the
    // current tool type stays 0.
    EXPECT_EQ(rootMenu.getCurrentToolType(), restored.expected.empty() ? 0 : 3);
    if (!restored.expected.empty()) {
      EXPECT_EQ(rootMenu.getParamId(), restored.lastOpenedSubMenu);
    }
  }
}

TEST_F(EditingRootMenuTest, ApplyReturnsToTheIdleMenuAndTheToolsMenuThenSettles) {
  choose(EditingRootMenu::KToolRemoval, 0);
  ui::View* workView = rootMenu.getWorkPanel();
  ASSERT_NE(workView, nullptr);
  BottomContainerView* container = rootMenu.getBottomContainer();
  ASSERT_NE(container, nullptr);
  rootMenu.onApplyButtonPressed();
  EXPECT_EQ(activeEngineMenu(), 1);
  EXPECT_EQ(rootMenu.getToolMenu(), nullptr) << "the removal tool went with its menu";
  // After apply the new tool still reports the removal, because the removal unregisters with its
  // own id.
  EXPECT_EQ(rootMenu.getNewTool(), EditingRootMenu::KToolRemoval) << "the removal unregisters with its own id";
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
  EXPECT_TRUE(rootMenu.isApplyCancelSettling());
  // 0.01 past the settle delay, so the delayed step has surely run.
  mainLoop.advance(EditingRootMenu::KApplyCancelSettleDelay + 0.01);
  EXPECT_FALSE(rootMenu.isApplyCancelSettling()) << "the settling step ran 0.15 s later";
  // Lets the tools view's return and the work view's fade finish before their alpha and position
  // are read.
  mainLoop.advanceByFrames(1.5);
  EXPECT_EQ(container->getToolsView()->alpha(), 1) << "the tools menu is back";
  EXPECT_EQ(container->getToolsView()->frame().origin.y, 0);
  EXPECT_EQ(workView->alpha(), 0);

  editingRootMenuToolCalls();
  choose(EditingRootMenu::KToolCloneStamp, 0);
  // Only a work view is built; no clearSelection, since apply left no registered menu.
  EXPECT_EQ(editingRootMenuPanelCalls(), Lines{"createWorkViewWithTitle Clone Stamp 0"})
      << "no menu left to clear before the clone stamp";
}

TEST_F(EditingRootMenuTest, CancelKeepsTheToolAndItsMenu) {
  choose(EditingRootMenu::KToolRemoval, 0);
  CustomMenu* removalMenu = rootMenu.getToolMenu();
  rootMenu.onCancelButtonPressed();
  // The engine stays on the removal, unlike after apply.
  EXPECT_EQ(activeEngineMenu(), 3);
  EXPECT_EQ(rootMenu.getToolMenu(), removalMenu);
  EXPECT_TRUE(rootMenu.isApplyCancelSettling());
  mainLoop.advance(EditingRootMenu::KApplyCancelSettleDelay + 0.01);
  EXPECT_FALSE(rootMenu.isApplyCancelSettling());
}

TEST_F(EditingRootMenuTest, EngineAndTouchEventsReachTheActiveToolMenuAndActionsAnswerNoValue) {
  // With no tool chosen, onAction still answers KNoValue and handleFinishDrawing records nothing.
  EXPECT_EQ(rootMenu.onAction(32, 0, 0), PhotoEditorAction::KNoValue) << "without a tool menu";
  rootMenu.handleFinishDrawing();
  EXPECT_TRUE(editingRootMenuToolCalls().empty());

  choose(EditingRootMenu::KToolRemoval, 0);
  editingRootMenuToolCalls();
  // The recording menu answers 5, yet the root menu returns KNoValue.
  EXPECT_EQ(rootMenu.onAction(32, 0, 0), PhotoEditorAction::KNoValue) << "whatever the menu answers";
  rootMenu.handleOneFingerMove();
  rootMenu.handleFinishDrawing();
  rootMenu.onEditToolChanged(2, 40);
  rootMenu.handleActiveMenuChangingTo(4);
  rootMenu.handleActiveMenuChangingTo(1);
  rootMenu.handleActiveMenuChanged();
  rootMenu.handleRetouchFinished();
  rootMenu.showAdditionalControlsIfNeeded();
  // Nine calls give eight lines, in the order made; onAction is the only line that carries an
  // argument besides the edit tool change.
  EXPECT_EQ(editingRootMenuToolCalls(),
            (Lines{"onAction 32", "handleStartDrawAction", "handleFinishDrawAction", "handleOnEditToolChanged 2 40",
                   "hideAdditionalPanels", "setDefaultToolParameters", "afterProcessRetouch",
                   "handleFinishDrawAction"}));
}

TEST_F(EditingRootMenuOverRecordingTools, ANewImageResetsTheRememberedValuesAndFlagsTheIdleTool) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  const std::vector<std::pair<std::string, float>> remembered = {
      {"RemovalBrushRadius", 30},   {"RemovalEraserRadius", 30}, {"RemovalQuickBrushRadius", 30},
      {"RemovalSpotRadius", 50},    {"CloneBrushRadius", 50},    {"CloneEraserRadius", 50},
      {"CloneHardnessValue", 0.2f}, {"CloneFlowValue", 0.3f},    {"CloneOpacityValue", 0.8f},
  };
  // Every key is first set to 7, so a reset shows as the listed value.
  for (const auto& [key, value] : remembered) defaults.setFloat(key, 7);
  choose(EditingRootMenu::KToolRemoval, 0);
  ASSERT_EQ(rootMenu.getToolMenu(), nullptr) << "the recording removal tool has no menu";
  takeToolCalls({});

  rootMenu.onNewImageLoaded();
  ASSERT_TRUE(pumpUntilIdle());
  for (const auto& [key, value] : remembered) EXPECT_FLOAT_EQ(defaults.floatForKey(key), value) << key;
  EXPECT_EQ(takeToolCalls({"doAction 187"}), Lines{"doAction 187 1 0 (main)"});
  // A new image leaves the idle tool as the new tool and 0 as the current type.
  EXPECT_EQ(rootMenu.getNewTool(), EditingRootMenu::KToolIdle);
  EXPECT_EQ(rootMenu.getCurrentToolType(), 0);
}

}  // namespace
}  // namespace editing_root_menu_test
