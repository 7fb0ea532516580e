// The screen in front of the window: alerts from any layer are presented over it.
#include "ApplicationFixture.h"

#include "platform/ui/FrontMostScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

using FrontMostScreen = uitest::ApplicationTest;

// frontMostScreenOfWindow takes no window argument. It returns null both before any window exists
// and while the window has no root controller.
TEST_F(FrontMostScreen, IsTheLastScreenPresentedOverTheWindowsOwn) {
  EXPECT_EQ(ui::frontMostScreenOfWindow(), nullptr) << "no window";
  ui::Window& window = openWindow({200, 100});
  EXPECT_EQ(ui::frontMostScreenOfWindow(), nullptr) << "a window that shows no screen";

  ui::ViewController* root = window.setRootViewController(std::make_unique<ui::ViewController>());
  EXPECT_EQ(ui::frontMostScreenOfWindow(), root);
  root->presentViewController(std::make_unique<ui::ViewController>(), false);
  ui::ViewController* sheet = root->presentedViewController();
  ASSERT_NE(sheet, nullptr);
  // Each screen here is presented from the previous one, giving the chain root → sheet → over. Its
  // front is the end of the chain, whether the question starts at the window, at the sheet or at
  // over itself.
  sheet->presentViewController(std::make_unique<ui::ViewController>(), false);
  ui::ViewController* over = sheet->presentedViewController();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(ui::frontMostScreenOfWindow(), over);
  EXPECT_EQ(&ui::frontMostScreen(*sheet), over);
  EXPECT_EQ(&ui::frontMostScreen(*over), over);
}

// A stack's front screen: what is presented over the navigation, else over its top screen, however
// many levels deep.
TEST_F(FrontMostScreen, OfANavigationIsTheLastPresentedOverItOrOverItsTopScreen) {
  ui::Window& window = openWindow({200, 100});
  auto* navigation = static_cast<ui::NavigationController*>(
      window.setRootViewController(std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>())));
  ui::ViewController* top = navigation->topViewController();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(&ui::frontMostScreenOfNavigation(*navigation), top);

  top->presentViewController(std::make_unique<ui::ViewController>(), false);
  ui::ViewController* overTop = top->presentedViewController();
  // The chain over the top screen is two presentations deep, and its last presented screen is the
  // front.
  overTop->presentViewController(std::make_unique<ui::ViewController>(), false);
  EXPECT_EQ(&ui::frontMostScreenOfNavigation(*navigation), overTop->presentedViewController());
  // The second case presents from the navigation itself, and it runs only after the top screen's
  // presentation is dismissed.
  top->dismissViewController(false);

  navigation->presentViewController(std::make_unique<ui::ViewController>(), false);
  ui::ViewController* sheet = navigation->presentedViewController();
  sheet->presentViewController(std::make_unique<ui::ViewController>(), false);
  EXPECT_EQ(&ui::frontMostScreenOfNavigation(*navigation), sheet->presentedViewController());
}

}  // namespace
