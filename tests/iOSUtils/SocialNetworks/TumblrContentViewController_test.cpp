// The blog chooser on a navigation stack in a window: its rows, and what choosing or going back
// tells the panel.
#include "iOSUtils/SocialNetworks/TumblrContentViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/SdlMouseEvent.h"

#include "ApplicationFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each delegate call appends one entry to the log, so a test can compare both which calls arrived
// and their order.
class TumblrContentRecordingPanel : public TumblrBlogsDelegate {
 public:
  void tumblrSetBlog(int index) override { log.push_back("set " + std::to_string(index)); }
  void tumblrScrollTableContentToTop() override { log.push_back("to top"); }
  std::vector<std::string> log;
};

class TumblrContentTest : public uitest::ApplicationTest {
 protected:
  // The window's navigation stack starts with a plain root controller. The chooser, listing
  // "first" and "second", is pushed without animation only after launch, and settle lets the push
  // complete before any test looks at the stack.
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    ui::Window& window = openWindow({1024, 768});
    auto root = std::make_unique<ui::ViewController>();
    rootController = root.get();
    auto stack = std::make_unique<ui::NavigationController>(std::move(root));
    navigation = stack.get();
    window.setRootViewController(std::move(stack));
    application->launch(std::nullopt);
    auto chooser = std::make_unique<TumblrContentViewController>(std::vector<std::string>{"first", "second"}, &panel);
    this->chooser = chooser.get();
    navigation->pushViewController(std::move(chooser), false);
    settle();
  }

  // Advances the virtual clock by 0.1 s twenty times, two seconds in all, and runs pending loop
  // work after each step, so animations and deferred callbacks finish.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      clock.advance(0.1);
      application->runLoop().runPending();
    }
  }
  void click(ui::View& view) {
    // Aims at the view's centre in window coordinates (convertPoint with nullptr), which is where
    // the SDL events must land.
    const ui::Point at = view.convertPoint({view.bounds().size.width / 2, view.bounds().size.height / 2}, nullptr);
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event = testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, int(at.x), int(at.y));
      SDL_PushEvent(&event);
    }
    // One run delivers both pushed events; settle then lets any transition they start finish.
    application->runLoop().runPending();
    settle();
  }

  TumblrContentRecordingPanel panel;
  ui::ViewController* rootController = nullptr;
  ui::NavigationController* navigation = nullptr;
  TumblrContentViewController* chooser = nullptr;
};

TEST_F(TumblrContentTest, ListsTheBlogsByNameUnderItsTitle) {
  EXPECT_EQ(chooser->title(), "Blogs");
  ui::TableView& table = *chooser->blogsTableView();
  ASSERT_EQ(table.numberOfRows(0), 2);
  EXPECT_EQ(table.cellForRow({0, 0})->textLabel().text(), "first");
  EXPECT_EQ(table.cellForRow({0, 1})->textLabel().text(), "second");
  // Every row is 44 points high.
  EXPECT_EQ(table.rectForRow({0, 1}).size.height, 44);
}

TEST_F(TumblrContentTest, ChoosingABlogTellsThePanelThenGoesBack) {
  click(*chooser->blogsTableView()->cellForRow({0, 1}));
  // Choosing row 1 sets the blog first and only then asks for the table to scroll to the top.
  EXPECT_EQ(panel.log, (std::vector<std::string>{"set 1", "to top"}));
  EXPECT_EQ(navigation->topViewController(), rootController);
}

TEST_F(TumblrContentTest, BackOnlyPutsTheTableBackAndGoesBack) {
  click(*navigation->navigationBar().leftButton());
  // Going back without choosing sends only the scroll request and never a blog index.
  EXPECT_EQ(panel.log, std::vector<std::string>{"to top"});
  EXPECT_EQ(navigation->topViewController(), rootController);
}

}  // namespace
