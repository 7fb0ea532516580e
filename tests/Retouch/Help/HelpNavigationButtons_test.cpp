// The back and Done buttons of a pushed help page, in both language styles, clicked as a person does.
#include "Retouch/Help/HelpNavigationButtons.h"
#include "HelpScreenFixture.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"

#include <gtest/gtest.h>

namespace {

// A pushed page that installs the buttons when its view loads, as the help pages do.
class HelpNavigationButtonsPage : public ui::ViewController {
 public:
  explicit HelpNavigationButtonsPage(int& dismissals) : m_dismissals(dismissals) {}
  void viewDidLoad() override {
    addBackAndDoneBtn(*this, "Info", [this] { ++m_dismissals; });
  }

 private:
  int& m_dismissals;
};

class HelpNavigationButtonsTest : public HelpScreenTest {
 protected:
  // A root page titled by backKey's text, with a page pushed on it that installs both buttons.
  void pushHelpPage() {
    usePhone();
    auto root = std::make_unique<ui::ViewController>();
    auto navigation = std::make_unique<ui::NavigationController>(std::move(root));
    auto page = std::make_unique<HelpNavigationButtonsPage>(dismissals);
    pushed = page.get();
    nav = navigation.get();
    presenter().presentViewController(std::move(navigation), false);
    nav->pushViewController(std::move(page), false);
    advance(0.5);
  }

  static ui::Button& buttonOf(const std::vector<std::shared_ptr<ui::BarButtonItem>>& items) {
    return dynamic_cast<ui::Button&>(*items.at(1)->customView()->view());
  }
  ui::Button& doneButton() { return buttonOf(pushed->navigationItem().rightBarButtonItems); }
  ui::Button& backButton() { return buttonOf(pushed->navigationItem().leftBarButtonItems); }

  ui::NavigationController* nav = nullptr;
  ui::ViewController* pushed = nullptr;
  int dismissals = 0;
};

TEST_F(HelpNavigationButtonsTest, EachButtonStandsBehindAFixedSpaceThatPullsItToTheEdge) {
  pushHelpPage();
  for (const auto* items : {&pushed->navigationItem().leftBarButtonItems, &pushed->navigationItem().rightBarButtonItems}) {
    ASSERT_EQ(items->size(), 2u);
    EXPECT_TRUE(items->at(0)->isFixedSpace());
    EXPECT_EQ(items->at(0)->width(), -8);
    EXPECT_TRUE(items->at(1)->customView());
  }
}

TEST_F(HelpNavigationButtonsTest, TheButtonsAreTitledCasedAndColouredByTheLanguageStyle) {
  struct Case {
    const char* language;
    const char* done;
    const char* back;
    double inset;
  };
  for (const Case& c : {Case{"en", "done", "info", 2.0}, Case{"ru", "ГОТОВО", "ИНФО", 0.0}}) {
    SCOPED_TRACE(c.language);
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", c.language);
    const double barHeight = 44;
    auto done = HelpNavigationButtons::makeDoneButton(barHeight, [] {});
    auto back = HelpNavigationButtons::makeBackButton(barHeight, "Info", [] {});
    EXPECT_EQ(done->currentTitle(), c.done);
    EXPECT_EQ(back->currentTitle(), c.back);
    EXPECT_EQ(done->titleLabel().font().pointSize(), 13);
    EXPECT_EQ(done->frame().size.height, barHeight);
    EXPECT_EQ(back->frame().size.height, barHeight);
    EXPECT_EQ(done->titleColorForState(ui::kControlStateNormal), ui::Color::rgb(109, 120, 149));
    EXPECT_EQ(done->titleColorForState(ui::kControlStateHighlighted), ui::Color::rgb(175, 184, 210));
    EXPECT_EQ(back->titleColorForState(ui::kControlStateNormal), ui::Color::white());
    EXPECT_NEAR(back->frame().size.width, back->sizeThatFits({}).width + 20, 0.01);
    EXPECT_NEAR(done->frame().size.width, done->sizeThatFits({}).width, 0.01);
    EXPECT_TRUE(back->imageForState(ui::kControlStateNormal)) << "the back arrow";
    EXPECT_EQ(done->frame().minY(), c.inset);
  }
}

TEST_F(HelpNavigationButtonsTest, ALowBarStillGetsFullHeightButtons) {
  pushHelpPage();
  nav->navigationBar().setFrame({0, 0, 320, 32});
  EXPECT_EQ(HelpNavigationButtons::barHeight(*pushed), 44);
  nav->navigationBar().setFrame({0, 0, 320, 50});
  EXPECT_EQ(HelpNavigationButtons::barHeight(*pushed), 50);
  ui::ViewController alone;
  EXPECT_EQ(HelpNavigationButtons::barHeight(alone), 44) << "a page on no stack";
}

TEST_F(HelpNavigationButtonsTest, DoneDismissesAndBackPopsThePage) {
  pushHelpPage();
  tap(doneButton());
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  tap(backButton());
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(dismissals, 1);
}

}  // namespace
