// The plug-in frees its root menu with each photo while the root view stays: freed while its
// countdowns, its settling step, its message hide or a counted slide are pending, its delayed
// steps are cancelled and nothing of it runs afterwards, its furniture leaves the root view, the animation count comes back, and the
// next root menu works.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "RootMenuExtensionTest.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/RunLoop.h"
#include "platform/ui/Button.h"

namespace editing_root_menu_test {
namespace {

// The bars or the information panel of a root menu on the root view.
bool rootMenuExtensionHoldsBars(ui::View& root) {
  for (const auto& view : root.subviews()) {
    if (dynamic_cast<const BottomContainerView*>(view.get()) || dynamic_cast<const InfoPanel*>(view.get()) ||
        view->viewWithTag(TopToolBarView::kPhoneToolbarType) || view->viewWithTag(TopToolBarView::kTabletToolbarType))
      return true;
  }
  return false;
}

std::set<const ui::View*> rootMenuExtensionSubviews(const ui::View& root) {
  std::set<const ui::View*> views;
  for (const auto& view : root.subviews()) views.insert(view.get());
  return views;
}

struct RootMenuExtensionFreeMoment {
  const char* name;
  std::function<void(EditingRootMenu&)> setUp;
  bool phoneOnly = false;
};

class RootMenuExtensionFree : public RootMenuExtensionTest {
 protected:
  // The removal of a dark square the photo's middle holds, as a person marks and starts it.
  void removeTheSquare() {
    const std::string path = temporaryFile("root-menu-extension.jpg");
    writeJpeg(path, 64, 48, 16, 12, 16);
    ASSERT_TRUE(screen->openImageFromURL(path));
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
    choose(EditingRootMenu::KToolRemoval, 0);
    screen->retouchView()->performInScope([] {
      getPhotoEditor()->doAction(retouch_codes::KActionSetEditTool, KEditToolBrush, 0);
      getPhotoEditor()->doAction(retouch_codes::KActionSetBrushSize, 40, 0);
    });
    ASSERT_TRUE(pumpUntilIdle());
    auto touch = [this](float x, float y, EGLTouchType type) {
      vect2<float> point;
      screen->retouchView()->performInScope([&] { point = getPhotoEditor()->imageToScreen(x, y); });
      screen->retouchView()->touchModel(1, static_cast<int>(point.x), static_cast<int>(point.y), type,
                                        mainLoop.clock.now());
      mainLoop.advance(1.0 / 60);
    };
    touch(12, 20, KTouchBegan);
    for (float x = 14; x <= 36; x += 2) touch(x, 20, KTouchMoved);
    touch(36, 20, KTouchEnded);
    ASSERT_TRUE(pumpUntilIdle());
    const int states = rootMenu().getHistoryItemsCount();
    rootMenu().processImage();
    EXPECT_TRUE(pumpUntil([&] { return rootMenu().getHistoryItemsCount() == states + 1; })) << "the removal ran";
    EXPECT_TRUE(pumpUntilIdle());
  }
};

TEST_P(RootMenuExtensionFree, NothingOfAFreedRootMenuRunsOrStaysAndTheNextOneWorks) {
  RootMenu::freeRootMenu();
  mainLoop.advance(1);
  const std::set<const ui::View*> bareRoot = rootMenuExtensionSubviews(rootView());
  const int counter = g_ui_animation_counter;

  const std::vector<RootMenuExtensionFreeMoment> moments{
      {"just made: the bottom container's return and the apply bar's hiding slide", [](EditingRootMenu&) {}},
      {"during both brush-settings countdowns",
       [this](EditingRootMenu& menu) {
         choose(EditingRootMenu::KToolRemoval, 0);
         menu.showBrushSettingsPanelWithParameters(3, 0, "Brush", true);
         mainLoop.advance(EditingRootMenu::KExtensionRadiusInfoCountdown / 2);
       }},
      {"between the countdowns",
       [this](EditingRootMenu& menu) {
         choose(EditingRootMenu::KToolRemoval, 0);
         menu.showBrushSettingsPanelWithParameters(3, 0, "Brush", true);
         mainLoop.advance(EditingRootMenu::KExtensionRadiusInfoCountdown + 0.1);
       }},
      {"during the settling step after a cancel",
       [this](EditingRootMenu& menu) {
         choose(EditingRootMenu::KToolRemoval, 0);
         menu.onCancelButtonPressed();
       }},
      {"during the apply bar's show", [](EditingRootMenu& menu) { RootMenuExtensionTestApi::applyBar(menu)->show(); }, true},
      {"during the top bar's counted slide", [](EditingRootMenu& menu) { menu.hideOrShowTopToolBarPanel(); }},
      {"with a message's hide pending", [](EditingRootMenu& menu) { menu.showInfoViewWithTitle("Zoom", "50%", 1); }},
      {"during a wait", [](EditingRootMenu& menu) { menu.showProgressViewWithTitle("Opening", "", 0, 0); }},
      {"during a sub-menu work view's slide and the work toolbar's swap",
       [this](EditingRootMenu& menu) {
         choose(EditingRootMenu::KToolRemoval, 0);
         ui::Button button;
         button.setTitle("Lines", ui::kControlStateNormal);
         button.setTag(1);
         menu.onSubMenuButtonPressed(button);
       }},
  };
  size_t pendingBeforeFree = 0;
  for (const RootMenuExtensionFreeMoment& moment : moments) {
    if (moment.phoneOnly && !isPhone()) continue;
    SCOPED_TRACE(moment.name);
    setUpRootMenu();
    moment.setUp(rootMenu());
    const void* freed = &rootMenu();
    pendingBeforeFree += platform::RunLoop::main().pendingPerformRequests(freed);
    RootMenu::freeRootMenu();
    EXPECT_EQ(RootMenu::installedRootMenu(), nullptr);
    // Left pending, a step would run on the freed menu, or on the next one made at its address.
    EXPECT_EQ(platform::RunLoop::main().pendingPerformRequests(freed), 0u) << "its delayed steps were cancelled";
    EXPECT_FALSE(rootMenuExtensionHoldsBars(rootView())) << "its bars left with it";
    // Under the address sanitizer any of its steps or completions running now would be a use
    // of the freed root menu.
    mainLoop.advance(EditingRootMenu::KExtensionSettingsPanelCountdown + 1);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(rootMenuExtensionSubviews(rootView()), bareRoot) << "the brush settings faded out";
    EXPECT_EQ(g_ui_animation_counter, counter) << "the editing view draws again";
    // The removal tool may have been left active: the next choice starts from the idle tool.
    screen->retouchView()->performInScope([] { getPhotoEditor()->switchToMenu(KMenuDesktop, true); });
    ASSERT_TRUE(pumpUntilIdle());
    RootMenu::freeRootMenu();
  }

  EXPECT_GT(pendingBeforeFree, 0u) << "some moment leaves delayed steps to cancel";

  setUpRootMenu();
  toolCalls({});
  removeTheSquare();
  EXPECT_EQ(toolCalls({"createWorkViewWithTitle"}), std::vector<std::string>{"createWorkViewWithTitle Objects 0"});
}

INSTANTIATE_TEST_SUITE_P(Devices, RootMenuExtensionFree, rootMenuExtensionDevices(), rootMenuExtensionDeviceName);

}  // namespace
}  // namespace editing_root_menu_test
