// A sub-menu button pressed as the sub-menu container would press it: the chosen tool's work view
// slides up over the root view and, on a phone, the top bar swaps its bar for the work toolbar —
// faded in under the application's top edge, at once under the plug-in's host bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingRootMenuTest.h"
#include "RootMenuExtensionTest.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace editing_root_menu_test {
namespace {

// The bars in the top bar's container, in order.
std::vector<TopToolBarView*> rootMenuSubMenuBars(EditingRootMenu& rootMenu) {
  // Collected in subview order, so while a bar swaps on a phone the leaving bar comes first.
  // Without a toolbar container the list is empty.
  std::vector<TopToolBarView*> bars;
  if (ui::View* container = rootMenu.getToolbarView())
    for (const auto& subview : container->subviews())
      if (auto* bar = dynamic_cast<TopToolBarView*>(subview.get())) bars.push_back(bar);
  return bars;
}

// Presses the sub-menu button titled "Lines" with tag 1.
void rootMenuSubMenuPressLines(EditingRootMenu& rootMenu) {
  // The button is never added to a view. onSubMenuButtonPressed reads only its title and tag.
  ui::Button button;
  button.setTitle("Lines", ui::kControlStateNormal);
  button.setTag(1);
  rootMenu.onSubMenuButtonPressed(button);
}

// Unlike RootMenuExtensionDevice, which always uses scale 1, this device carries the screen scale,
// so the scale-3 layout can be tried.
struct RootMenuSubMenuDevice {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  double width;
  double height;
  double scale;
};

class RootMenuSubMenu : public EditingRootMenuTest, public testing::WithParamInterface<RootMenuSubMenuDevice> {
 protected:
  bool isPhone() const { return GetParam().idiom == platform::UserInterfaceIdiom::Phone; }

  // A member profile is installed after the base fixture's constructor and before SetUp, and it
  // lasts for the whole test.
  SysInfoTestApi::ScopedProfile device{
      SysInfoTestApi::profile(GetParam().idiom, GetParam().width, GetParam().height, GetParam().scale)};
};

TEST_P(RootMenuSubMenu, ABuiltWorkViewSlidesUpAndAPhoneFadesItsWorkToolbarIn) {
  choose(EditingRootMenu::KToolRemoval, 0);
  // The tool's own slides are allowed to finish first, so the animation count taken here is the
  // baseline for the sub-menu's slide.
  mainLoop.advance(1);
  const int counter = g_ui_animation_counter;
  EditingRootMenuToolLog::shared().take();
  const ui::Size root = screen->view().frame().size;
  TopToolBarView* mainBar = rootMenu.getTopToolBar();

  rootMenuSubMenuPressLines(rootMenu);
  std::vector<std::string> expectedCalls{"createWorkViewWithTitle Lines 1"};
  // A screen of scale 3 lays the tool menu out for the root view and starts the view below it.
  const bool largeScale = GetParam().scale > 2.9;
  if (largeScale)
    expectedCalls.push_back("fitScreenWithSize " + std::to_string(int(root.width)) + "x" +
                            std::to_string(int(root.height)));
  EXPECT_EQ(EditingRootMenuToolLog::shared().take(), expectedCalls);
  ui::View* workView = rootMenu.getWorkPanel();
  ASSERT_NE(workView, nullptr);
  EXPECT_EQ(workView->superview(), &screen->view());
  EXPECT_EQ(workView->autoresizingMask(), isPhone() ? 13u : 15u);
  if (largeScale) {
    // Reading the layer position as its centre, position.y minus half the bounds height is the
    // view's top edge, so the slide starts with the view just below the root.
    const ui::Layer::Presentation shown = workView->layer().presentation(mainLoop.clock.now());
    EXPECT_EQ(shown.position.y - shown.boundsSize.height / 2, root.height);
  }
  EXPECT_GT(g_ui_animation_counter, counter) << "the slide is counted";

  // Mid-swap on a phone the main bar and the still-transparent work toolbar sit side by side. A
  // tablet never adds a second bar.
  const std::vector<TopToolBarView*> swapping = rootMenuSubMenuBars(rootMenu);
  if (isPhone()) {
    ASSERT_EQ(swapping.size(), 2u) << "the main bar fades out while the work toolbar fades in";
    EXPECT_EQ(swapping[0], mainBar);
    EXPECT_EQ(swapping[1], rootMenu.getTopToolBar());
    EXPECT_EQ(swapping[1]->layer().presentation(mainLoop.clock.now()).opacity, 0);
  } else {
    EXPECT_EQ(swapping, std::vector<TopToolBarView*>{mainBar}) << "a tablet keeps its bar";
  }

  mainLoop.advance(0.5);
  ASSERT_TRUE(pumpUntilIdle());
  // After half a second the work view's bottom edge lies on the root's bottom edge and the
  // animation count is back at the baseline.
  EXPECT_EQ(workView->frame().origin.y, root.height - workView->frame().size.height);
  EXPECT_EQ(g_ui_animation_counter, counter);
  const std::vector<TopToolBarView*> bars = rootMenuSubMenuBars(rootMenu);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0], rootMenu.getTopToolBar()) << "undo and redo states go to the bar shown";
  if (!isPhone()) return;
  EXPECT_NE(bars[0], mainBar);
  EXPECT_EQ(bars[0]->toolbarType(), TopToolBarView::kTabletToolbarType);
  EXPECT_EQ(bars[0]->tag(), TopToolBarView::kTabletToolbarType);
  // The work toolbar is centred in the top bar with the offset truncated to an integer, so an odd
  // difference of 15 gives 7.
  const double centred = int((EditingRootMenu::topBarHeight() - EditingRootMenu::KWorkToolbarHeight) / 2);
  EXPECT_EQ(bars[0]->frame(), ui::Rect(0, centred, root.width, EditingRootMenu::KWorkToolbarHeight));
  EXPECT_EQ(bars[0]->alpha(), 1);
}

TEST_P(RootMenuSubMenu, ASecondPressSwapsTheWorkToolbarItShowedNotTheLeavingBar) {
  choose(EditingRootMenu::KToolRemoval, 0);
  rootMenuSubMenuPressLines(rootMenu);
  mainLoop.advance(0.1);
  // The second press comes 0.1 s into the first swap. Only the work toolbar shown remains, fully
  // opaque, and the bar that was already leaving is not swapped again.
  rootMenuSubMenuPressLines(rootMenu);
  mainLoop.advance(1);
  ASSERT_TRUE(pumpUntilIdle());
  const std::vector<TopToolBarView*> bars = rootMenuSubMenuBars(rootMenu);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0], rootMenu.getTopToolBar());
  EXPECT_EQ(bars[0]->alpha(), 1);
}

TEST_P(RootMenuSubMenu, AButtonOfTheExtrasGroupSwitchesTheEngineToItsTool) {
  // In the extras group the button's tag is taken as a tool type. The engine switches to that tool
  // and the top bar is left unswapped.
  rootMenu.setCurrentSubmenu(EditingRootMenu::KSubmenuExtras);
  ui::Button button;
  button.setTag(EditingRootMenu::KToolRemoval);
  rootMenu.onSubMenuButtonPressed(button);
  EXPECT_EQ(activeEngineMenu(), EditingRootMenu::KToolRemoval);
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolRemoval);
  EXPECT_EQ(rootMenuSubMenuBars(rootMenu), std::vector<TopToolBarView*>{rootMenu.getTopToolBar()});
}

TEST_P(RootMenuSubMenu, WithoutTheChosenToolsMenuAPressBuildsNothing) {
  TopToolBarView* mainBar = rootMenu.getTopToolBar();
  // No tool chosen, then a tool the engine switched to on its own.
  for (const int engineMenu : {0, EditingRootMenu::KToolCloneStamp}) {
    SCOPED_TRACE(engineMenu);
    if (engineMenu != 0) switchEngineTo(engineMenu);
    EditingRootMenuToolLog::shared().take();
    rootMenuSubMenuPressLines(rootMenu);
    mainLoop.advance(1);
    EXPECT_EQ(EditingRootMenuToolLog::shared().take(), std::vector<std::string>{});
    EXPECT_EQ(rootMenuSubMenuBars(rootMenu), std::vector<TopToolBarView*>{mainBar});
  }
}

// Phone at scale 2, phone at scale 3 and tablet at scale 2, with each test named after its device.
INSTANTIATE_TEST_SUITE_P(Devices, RootMenuSubMenu,
                         testing::Values(RootMenuSubMenuDevice{"Phone", platform::UserInterfaceIdiom::Phone, 240, 320, 2},
                                         RootMenuSubMenuDevice{"LargeScalePhone", platform::UserInterfaceIdiom::Phone,
                                                               414, 736, 3},
                                         RootMenuSubMenuDevice{"Tablet", platform::UserInterfaceIdiom::Pad, 1024, 768, 2}),
                         [](const testing::TestParamInfo<RootMenuSubMenuDevice>& info) {
                           return std::string(info.param.name);
                         });

using RootMenuExtensionSubMenu = RootMenuExtensionTest;

// Under the plug-in the phone's work toolbar skips the fade. It is opaque at once, its origin sits
// at y 44 in root-view coordinates, it spans the root width, and no animation stays counted once
// things settle.
TEST_P(RootMenuExtensionSubMenu, APhoneShowsTheWorkToolbarAtOnceRightUnderTheHostBar) {
  choose(EditingRootMenu::KToolRemoval, 0);
  mainLoop.advance(1);
  const int counter = g_ui_animation_counter;
  TopToolBarView* mainBar = rootMenu().getTopToolBar();
  rootMenuSubMenuPressLines(rootMenu());
  ASSERT_NE(rootMenu().getWorkPanel(), nullptr);
  if (!isPhone()) {
    mainLoop.advance(1);
    EXPECT_EQ(rootMenuSubMenuBars(rootMenu()), std::vector<TopToolBarView*>{mainBar}) << "a tablet keeps its bar";
    return;
  }
  TopToolBarView* workBar = rootMenu().getTopToolBar();
  ASSERT_NE(workBar, mainBar);
  EXPECT_EQ(workBar->layer().presentation(mainLoop.clock.now()).opacity, 1) << "opaque from the start";
  EXPECT_EQ(workBar->convertPoint({0, 0}, &rootView()), ui::Point(0, RootMenuExtensionHostScreen::KHostBarHeight));
  EXPECT_EQ(workBar->frame().size, ui::Size(rootView().frame().size.width, EditingRootMenu::KWorkToolbarHeight));
  mainLoop.advance(1);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(rootMenuSubMenuBars(rootMenu()), std::vector<TopToolBarView*>{workBar});
  EXPECT_EQ(workBar->alpha(), 1);
  EXPECT_EQ(g_ui_animation_counter, counter);
}

// The extension fixture's phone and tablet, as the other plug-in suites use.
INSTANTIATE_TEST_SUITE_P(Devices, RootMenuExtensionSubMenu, rootMenuExtensionDevices(), rootMenuExtensionDeviceName);

}  // namespace
}  // namespace editing_root_menu_test
