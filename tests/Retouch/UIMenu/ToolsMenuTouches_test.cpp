// The tools menu's buttons pressed with the mouse in an offscreen window: a phone picks the tool
// as the finger lands, a tablet when it lifts over the button.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/BottomContainer/MainMenuScrollView.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenuDelegate.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/SdlMouseEvent.h"
#include "tests/support/SysInfoTestApi.h"

namespace {

using platform::UserInterfaceIdiom;

// Records only the tool type and parameter of each press, dropping the third argument, so the
// tests can compare against plain ToolsMenu::Choice lists.
class ToolsMenuTouchesDelegate : public ToolsMenuDelegate {
 public:
  void mainMenuBtnPressedWithType(int type, int parameterId, bool) override { choices.push_back({type, parameterId}); }
  std::vector<ToolsMenu::Choice> choices;
};

class ToolsMenuTouchesTest : public uitest::ApplicationTest {
 protected:
  // A window of the screen's size with the menu in a 47-point strip at its bottom; the centre of
  // the button with the index, in the window.
  ui::Point openMenu(UserInterfaceIdiom idiom, ui::Size screen, size_t index) {
    // The device profile lives in the fixture, so it stays in force for the whole test, and
    // emplace puts it in place before the window and the menu are made.
    device.emplace(SysInfoTestApi::profile(idiom, screen.width, screen.height, 2));
    ui::Window& window = openWindow(screen);
    application->launch(std::nullopt);
    // The strip's top is the screen height less 47, for example 568 - 47 = 521 on the 320 x 568
    // phone.
    ui::View* strip =
        window.rootView().addSubview(std::make_unique<ui::View>(ui::Rect{0, screen.height - 47, screen.width, 47}));
    menu = std::make_unique<ToolsMenu>(strip, &delegate, ui::Rect{0, 0, screen.width, 47});
    menu->initControls();
    ui::View* button = nullptr;
    // A button is matched by its type and by a tag equal to the index; if several match, the last
    // one in subview order wins.
    for (const auto& subview : menu->scrollView()->subviews()) {
      if (dynamic_cast<CustomTitleIconButton*>(subview.get()) && subview->tag() == static_cast<int>(index))
        button = subview.get();
    }
    if (button == nullptr) ADD_FAILURE() << "no button " << index;
    // Passing nullptr converts the button's centre into window coordinates, which the mouse events
    // need.
    return button->convertPoint({button->bounds().size.width / 2, button->bounds().size.height / 2}, nullptr);
  }

  void mouse(uint32_t type, ui::Point at) {
    // The event goes into SDL's queue, and runPending dispatches it, so the menu has already
    // reacted when the next expectation runs.
    SDL_Event event = testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, int(at.x), int(at.y));
    SDL_PushEvent(&event);
    application->runLoop().runPending();
  }

  std::optional<SysInfoTestApi::ScopedProfile> device;
  ToolsMenuTouchesDelegate delegate;
  std::unique_ptr<ToolsMenu> menu;
};

TEST_F(ToolsMenuTouchesTest, APhonePicksTheToolAsTheFingerLands) {
  const ui::Point quickRepair = openMenu(UserInterfaceIdiom::Phone, {320, 568}, 1);
  mouse(SDL_MOUSEBUTTONDOWN, quickRepair);
  // On a phone the choice is reported on the button press alone; (3, 2) is the second button's
  // choice, which is not the order of the tags.
  EXPECT_EQ(delegate.choices, (std::vector<ToolsMenu::Choice>{{3, 2}}));
  mouse(SDL_MOUSEBUTTONUP, quickRepair);
  EXPECT_EQ(delegate.choices.size(), 1u) << "lifting the finger picks nothing more";
}

TEST_F(ToolsMenuTouchesTest, ATabletPicksTheToolWhenTheFingerLiftsOverTheButton) {
  const ui::Point lineRemoval = openMenu(UserInterfaceIdiom::Pad, {1024, 768}, 2);
  mouse(SDL_MOUSEBUTTONDOWN, lineRemoval);
  // On a tablet the press alone reports nothing.
  EXPECT_TRUE(delegate.choices.empty());
  mouse(SDL_MOUSEBUTTONUP, lineRemoval);
  EXPECT_EQ(delegate.choices, (std::vector<ToolsMenu::Choice>{{3, 1}}));
}

class ToolsMenuTouchesScreen : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// The whole chain a person's click takes: window, bottom container, menu, root menu.
TEST_F(ToolsMenuTouchesTest, AClickOnTheStripReachesTheRootMenu) {
  // This test builds its own window instead of calling openMenu, because the bottom container
  // makes the menu itself.
  device.emplace(SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 568, 2));
  ToolsMenuTouchesScreen screen;
  DefaultRootMenu rootMenu(screen);
  // The root menu is registered globally so that the bottom container's menu forwards to it.
  RootMenu::setRootMenu(&rootMenu);
  ui::Window& window = openWindow({320, 568});
  application->launch(std::nullopt);
  // The container fills the bottom 47 points of the 568-point screen. A click at (300, 540) is 19
  // points into it, and inside the last of four 80-point buttons, which spans 240 to 320. So the
  // root menu hears type 4 and the frame 240,521,80,47 in window coordinates.
  window.rootView().addSubview(std::make_unique<BottomContainerView>(ui::Rect{0, 521, 320, 47}));
  mouse(SDL_MOUSEBUTTONDOWN, {300, 540});
  mouse(SDL_MOUSEBUTTONUP, {300, 540});
  // The global pointer is cleared while rootMenu still exists, so it never points at the local
  // once it is destroyed.
  RootMenu::setRootMenu(nullptr);
  EXPECT_EQ(rootMenu.calls(), std::vector<std::string>{"mainMenuBtnPressedWithType:4,0,0,240,521,80,47"});
}

}  // namespace
