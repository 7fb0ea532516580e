// The makers the settings-and-help table pushes the about page and the retouching article with: each
// page, pushed above "Info", goes back to it with its back button and closes the stack with Done.
#include "AboutPagesFixture.h"
#include "Retouch/Help/AboutPages.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct AboutPagesMaker {
  const char* name;
  std::function<std::unique_ptr<ui::ViewController>()> make;
};

class AboutPagesMakers : public AboutPagesTest, public ::testing::WithParamInterface<AboutPagesMaker> {
 protected:
  static ui::Button& aboutPagesBarButton(const std::vector<std::shared_ptr<ui::BarButtonItem>>& items) {
    // The last item: the back button stands behind a fixed space, Done alone.
    return dynamic_cast<ui::Button&>(*items.back()->customView()->view());
  }
};

INSTANTIATE_TEST_SUITE_P(Pages, AboutPagesMakers,
                         ::testing::Values(AboutPagesMaker{"AboutTheApp", &AboutPages::aboutTheApp},
                                           AboutPagesMaker{"AboutRetouching", &AboutPages::aboutRetouching}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AboutPagesMakers, BackReturnsToInfoAndDoneClosesTheStack) {
  usePhone(667);
  ui::ViewController& page = pushAboveInfo(GetParam().make());
  EXPECT_TRUE(page.prefersStatusBarHidden());
  ui::Button& back = aboutPagesBarButton(page.navigationItem().leftBarButtonItems);
  EXPECT_EQ(back.currentTitle(), "info");
  tap(back);
  ASSERT_EQ(stack()->viewControllers().size(), 1u);
  EXPECT_EQ(stack()->topViewController()->title(), "Info");

  std::unique_ptr<ui::ViewController> pushedAgain = GetParam().make();
  ui::ViewController& again = *pushedAgain;
  stack()->pushViewController(std::move(pushedAgain), false);
  advance(0.1);
  ui::Button& done = aboutPagesBarButton(again.navigationItem().rightBarButtonItems);
  EXPECT_EQ(done.currentTitle(), "done");
  tap(done);
  EXPECT_FALSE(presenter().presentedViewController());
}

TEST_F(AboutPagesTest, TheArticleIsAGroupedTable) {
  usePhone(667);
  auto& article = dynamic_cast<AboutRetouching&>(pushAboveInfo(AboutPages::aboutRetouching()));
  EXPECT_EQ(article.tableView().style(), ui::TableViewStyle::Grouped);
}

}  // namespace
