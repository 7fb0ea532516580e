// The plug-in's root menu and its tools: what it leaves out when tools change, a new photo, the
// tools brought back after init, the shorter countdowns, the bars the settings bring back, and
// the history, export and help entry points that do nothing while the queries answer fixed values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "RootMenuExtensionTest.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/NavigationController.h"

namespace editing_root_menu_test {
namespace {

using RootMenuExtensionCalls = std::vector<std::string>;

// A tablet-only fixture that adds a helper opening the phone-style brush settings container.
class RootMenuExtensionTools : public RootMenuExtensionTest {
 protected:
  void openSettings() { rootMenu().showBrushSettingsPanelWithParameters(3, 0, "Brush", true); }
};

TEST_P(RootMenuExtensionTools, ChangingToolsLeavesTheRemovalsMarkingAndItsPanelsAlone) {
  choose(EditingRootMenu::KToolRemoval, 0);
  // Choosing the removal tool logs its work view as "Objects" with parameter 0.
  EXPECT_EQ(toolCalls({"createWorkViewWithTitle"}), RootMenuExtensionCalls{"createWorkViewWithTitle Objects 0"});
  // Neither the engine's coming switch to the idle menu nor a photo opened elsewhere closes the
  // tool's panels.
  rootMenu().handleActiveMenuChangingTo(KMenuDesktop);
  // Posted straight to the default center, as a photo opened elsewhere would post it.
  platform::NotificationCenter::defaultCenter().post(EditingRootMenu::KOpenedNewImageFromCameraGalleryNotification);
  choose(EditingRootMenu::KToolCloneStamp, 0);
  // Neither clearSelection nor hideAdditionalPanels shows up in the log, only the new Clone Stamp
  // work view.
  EXPECT_EQ(toolCalls({"clearSelection", "hideAdditionalPanels", "createWorkViewWithTitle"}),
            RootMenuExtensionCalls{"createWorkViewWithTitle Clone Stamp 0"});
}

TEST_P(RootMenuExtensionTools, AToolTheEngineSwitchesToOnItsOwnGetsNoPanel) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  // Even with a last-opened menu and sub-menu stored in the defaults, a switch made on the engine
  // side builds no work view and no panel-less tool.
  defaults.setInteger(EditingRootMenu::KLastOpenedMenuKey, 3);
  defaults.setInteger(EditingRootMenu::KLastOpenedSubMenuKey, 1);
  screen->retouchView()->performInScope([] { getPhotoEditor()->switchToMenu(KMenuRemoval, true); });
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(toolCalls({"createWorkViewWithTitle", "createToolWithoughtPanelWithParam"}), RootMenuExtensionCalls{});
  EXPECT_NE(rootMenu().getToolMenu(), nullptr) << "the menu registered all the same";
}

TEST_P(RootMenuExtensionTools, ANewPhotoAndAHistoryStepGiveTheToolMenuItsEndOfDrawing) {
  choose(EditingRootMenu::KToolRemoval, 0);
  toolCalls({});
  // A new photo gives the tool menu handleFinishDrawAction and does not hide its extra panels.
  rootMenu().onNewImageLoaded();
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(toolCalls({"handleFinishDrawAction", "hideAdditionalPanels"}),
            RootMenuExtensionCalls{"handleFinishDrawAction"});
  // As the plug-in's controller asks it when the screen appears.
  RootMenu::rootMenu().showAdditionalControlsIfNeeded();
  EXPECT_EQ(toolCalls({"handleFinishDrawAction"}), RootMenuExtensionCalls{"handleFinishDrawAction"});
}

TEST_P(RootMenuExtensionTools, TheBottomContainerGoesBackToTheToolsWhenAsked) {
  choose(EditingRootMenu::KToolRemoval, 0);
  mainLoop.advance(1);
  BottomContainerView* container = rootMenu().getBottomContainer();
  ASSERT_NE(container->getWorkView(), nullptr);
  ASSERT_EQ(container->getWorkView()->alpha(), 1);
  // After the work view is fully shown (alpha 1), asking for the bottom container again slides the
  // tools view back to (0, 0) and fades the work view to 0 within two seconds.
  rootMenu().updateBottomContainerView();
  mainLoop.advance(2);
  EXPECT_EQ(container->getToolsView()->frame().origin, ui::Point(0, 0));
  EXPECT_EQ(container->getToolsView()->alpha(), 1);
  EXPECT_EQ(container->getWorkView()->alpha(), 0);
}

TEST_P(RootMenuExtensionTools, TheRadiusPreviewFadesAfterHalfASecondAndTheSettingsCloseAfterTwo) {
  choose(EditingRootMenu::KToolRemoval, 0);
  openSettings();
  const double openedAt = mainLoop.clock.now();
  EditingRootMenuTransientTestApi transient(rootMenu());
  struct Moment {
    double at;
    double previewAlpha;
    bool open;
  };
  // The clock only moves forward by a difference, so each moment is reached from the opening time.
  // The first step advances 0.4 s and the next 0.2 s. The preview is opaque at 0.4 s and gone at
  // 0.6 s, and the settings stay open at 1.9 s and are closed at 2.1 s.
  for (const Moment& moment : {Moment{0.4, 1, true}, {0.6, 0, true}, {1.9, 0, true}, {2.1, 0, false}}) {
    mainLoop.advance(openedAt + moment.at - mainLoop.clock.now());
    EXPECT_EQ(rootMenu().isBrushSettingsPanelVisible(), moment.open) << moment.at;
    if (moment.open) {
      const SettingsContainerView* container = transient.settingsContainer();
      ASSERT_NE(container, nullptr) << "the settings closed before " << moment.at;
      EXPECT_EQ(container->previewView()->alpha(), moment.previewAlpha) << moment.at;
    }
  }
}

TEST_P(RootMenuExtensionTools, AMessageClosesOnlyTheTabletCardAndClosedSettingsBringTheBarsBack) {
  choose(EditingRootMenu::KToolRemoval, 0);
  openSettings();
  // The tablet card and the container are both open when the message arrives, so the checks below
  // can tell which one it closes.
  rootMenu().showiPadBrushSettingsPanelWithCount(3, "Brush", false);
  rootMenu().showInfoViewWithTitle("Zoom", "100%", 0);
  mainLoop.advance(0.5);
  EXPECT_FALSE(rootMenu().isIPadSettingsPanelVisible());
  EXPECT_TRUE(rootMenu().isBrushSettingsPanelVisible()) << "the container is not the message's to close";

  ui::View* topBar = rootMenu().getToolbarView();
  // The top bar slides up by its own height to y -44. Closing the settings brings it back to y 44
  // under the host bar, and the later toggles move it between those two places.
  rootMenu().hideOrShowTopToolBarPanel();
  EXPECT_GT(g_ui_animation_counter, 0) << "the slide is counted";
  mainLoop.advance(0.5);
  EXPECT_EQ(topBar->frame().origin.y, -44);
  SettingsContainerView* settings = EditingRootMenuTransientTestApi(rootMenu()).settingsContainer();
  ASSERT_NE(settings, nullptr) << "the settings closed";
  settings->hidePanels();
  mainLoop.advance(0.5);
  EXPECT_EQ(topBar->frame().origin.y, 44) << "back under the host bar";
  rootMenu().hideOrShowTopToolBarPanel();
  mainLoop.advance(0.5);
  EXPECT_EQ(topBar->frame().origin.y, -44);
  rootMenu().hideOrShowTopToolBarPanel();
  mainLoop.advance(0.5);
  EXPECT_EQ(topBar->frame().origin.y, 44);
}

TEST_P(RootMenuExtensionTools, HistoryExportAndHelpDoNothingAndTheQueriesAnswerFixedValues) {
  const ui::ViewController* shown = host.navigation.topViewController();
  ui::View exportButton;
  exportButton.setTag(TopToolBarView::kExportTag);
  rootMenu().onTopMainToolbarBtnPressed(exportButton);
  // Export, pressed both through the main toolbar and as the tablet tags, together with changes,
  // help, history saving and sharing, must push or present nothing, open no side panel, record no
  // help text and leave no animation counted.
  for (const int tag : {TopToolBarView::kChangesTag, TopToolBarView::kExportTag}) rootMenu().onTopToolbarBtnsPressediPad(tag);
  rootMenu().showHelpViewWithText("Tool help");
  rootMenu().saveWithHistory();
  rootMenu().shareProcessImageToOtherAppsWithFilePath("/share.jpg");
  mainLoop.advance(1);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(host.navigation.topViewController(), shown);
  EXPECT_EQ(host.navigation.presentedViewController(), nullptr);
  EXPECT_EQ(rootMenu().getSidePanel(), nullptr);
  EXPECT_EQ(makers.helpTexts, RootMenuExtensionCalls{});
  EXPECT_EQ(g_ui_animation_counter, 0);

  // The sharing calls still reach the screen, whose own do nothing in the plug-in.
  rootMenu().saveToLibrary();
  rootMenu().sendEmail();
  rootMenu().openInOtherApps();
  // openInOtherApps reaches the host screen as postToSocialNetwork with option 7.
  EXPECT_EQ(hostScreen.calls, (RootMenuExtensionCalls{"saveToLibrary", "sendEmail", "postToSocialNetwork 7"}));

  // The host screen answers "JPG" and non-empty paths, so the fixed "PNG" and empty answers show
  // that these queries do not ask the delegate.
  EXPECT_EQ(rootMenu().getExportBtnFrame(), ui::Rect());
  EXPECT_TRUE(rootMenu().canShowOpenInMenuForInstagram());
  EXPECT_EQ(rootMenu().getExportImageFilePath(), "");
  EXPECT_EQ(rootMenu().getFilePathToShare(), "");
  EXPECT_EQ(rootMenu().getCurrentImageProvider(), "PNG");
}

// The tools behave alike on both devices.
INSTANTIATE_TEST_SUITE_P(Devices, RootMenuExtensionTools,
                         testing::Values(RootMenuExtensionDevice{"Tablet", platform::UserInterfaceIdiom::Pad, 480, 360}),
                         rootMenuExtensionDeviceName);

}  // namespace
}  // namespace editing_root_menu_test
