// The editing screen's information button: the settings-and-help table the host gives, presented in
// a plain navigation stack titled "Settings & Help" with a black translucent bar, once at a time.
#include "EditingScreenTest.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace editing_screen_test {
namespace {

TEST_F(EditingScreenTest, TheInfoButtonPresentsTheHostsTableTitledSettingsAndHelp) {
  ui::ViewController* table = nullptr;
  host.infoScreen = [&table] {
    auto made = std::make_unique<ui::ViewController>();
    table = made.get();
    return made;
  };
  startScreen();
  screen->onInfoButton();
  auto* stack = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->viewControllers(), std::vector<ui::ViewController*>{table});
  EXPECT_EQ(table->title(), "Settings & Help");
  EXPECT_EQ(stack->navigationBar().barTintColor(), ui::Color::black());
  EXPECT_TRUE(stack->navigationBar().isTranslucent());

  screen->onInfoButton();
  EXPECT_EQ(screen->presentedViewController(), stack) << "one table at a time";
  const std::vector<std::string> calls = host.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "createInfoScreen"), 1);
}

TEST_F(EditingScreenTest, TheInfoButtonPresentsNothingWhereTheBuildHasNoTable) {
  startScreen();
  screen->onInfoButton();
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace editing_screen_test
