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
  // The counter belongs to the fixture, so the page must not outlive it.
  explicit HelpNavigationButtonsPage(int& dismissals) : m_dismissals(dismissals) {}
  void viewDidLoad() override {
    // The closure is the Done action, so each dismissal shows up as one more count.
    addBackAndDoneBtn(*this, "Info", [this] { ++m_dismissals; });
  }

 private:
  int& m_dismissals;
};

class HelpNavigationButtonsTest : public HelpScreenTest {
 protected:
  // A root page titled by backKey's text, with a page pushed on it that installs both buttons.
  void pushHelpPage() {
    // The navigation is presented before the page is pushed, so the page loads on a stack that is
    // already in the window.
    usePhone();
    auto root = std::make_unique<ui::ViewController>();
    auto navigation = std::make_unique<ui::NavigationController>(std::move(root));
    auto page = std::make_unique<HelpNavigationButtonsPage>(dismissals);
    // The raw pointers are taken before std::move hands ownership to the navigation and the
    // presenter.
    pushed = page.get();
    nav = navigation.get();
    presenter().presentViewController(std::move(navigation), false);
    nav->pushViewController(std::move(page), false);
    advance(0.5);
  }

  // A reference dynamic_cast throws std::bad_cast when the custom view holds something other than
  // a button, which fails the test rather than crashing on a null.
  static ui::Button& buttonOf(const std::shared_ptr<ui::BarButtonItem>& item) {
    return dynamic_cast<ui::Button&>(*item->customView()->view());
  }
  ui::Button& doneButton() { return buttonOf(pushed->navigationItem().rightBarButtonItems.back()); }
  // Index 1, because index 0 on the left is the fixed space.
  ui::Button& backButton() { return buttonOf(pushed->navigationItem().leftBarButtonItems.at(1)); }

  ui::NavigationController* nav = nullptr;
  ui::ViewController* pushed = nullptr;
  int dismissals = 0;
};

TEST_F(HelpNavigationButtonsTest, TheBackButtonStandsBehindAFixedSpaceThatPullsItToTheEdgeAndDoneAlone) {
  pushHelpPage();
  const auto& left = pushed->navigationItem().leftBarButtonItems;
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(left.at(0)->isFixedSpace());
  // A negative width pulls the back button 8 points toward the bar's edge.
  EXPECT_EQ(left.at(0)->width(), -8);
  EXPECT_TRUE(left.at(1)->customView());
  const auto& right = pushed->navigationItem().rightBarButtonItems;
  ASSERT_EQ(right.size(), 1u);
  EXPECT_TRUE(right.at(0)->customView());
}

// Done is exactly as wide as its title: in either language it ends the bar's side margin short of
// the bar's right edge, where a sheet cuts what passes it.
TEST_F(HelpNavigationButtonsTest, DoneEndsInsideTheBarInEitherLanguage) {
  pushHelpPage();
  // Each language pushes a fresh page onto the same stack and repoints pushed, so doneButton reads
  // that page's button.
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    // A page pushed in the language makes its buttons in it.
    testsupport::ScopedEnvironment inLanguage("LANGUAGE", language);
    auto page = std::make_unique<HelpNavigationButtonsPage>(dismissals);
    pushed = page.get();
    nav->pushViewController(std::move(page), false);
    advance(0.5);
    ui::NavigationBar& bar = nav->navigationBar();
    // Laying out the bar places the buttons before their edges are measured in bar coordinates.
    bar.layoutIfNeeded();
    ui::Button& done = doneButton();
    EXPECT_EQ(done.currentTitle(), std::string(language) == "ru" ? "ГОТОВО" : "done");
    const ui::Point end = done.convertPoint({done.bounds().maxX(), 0}, &bar);
    EXPECT_LE(end.x, bar.bounds().maxX() - ui::NavigationBar::kSideMargin) << done.currentTitle();
    // sizeThatFits with an empty size gives the title's natural width, which must not exceed the
    // button's width.
    EXPECT_LE(done.titleLabel().sizeThatFits({}).width, done.bounds().size.width) << "the title fits its button";
  }
}

TEST_F(HelpNavigationButtonsTest, TheButtonsAreTitledCasedAndColouredByTheLanguageStyle) {
  struct Case {
    const char* language;
    const char* done;
    const char* back;
    double inset;
  };
  // The buttons are built directly at a bar height of 44, with no window; the en style sits 2
  // points down and the ru style at 0.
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
    // Back is 20 points wider than its content's fit, while Done is exactly its fit.
    EXPECT_NEAR(back->frame().size.width, back->sizeThatFits({}).width + 20, 0.01);
    EXPECT_NEAR(done->frame().size.width, done->sizeThatFits({}).width, 0.01);
    EXPECT_TRUE(back->imageForState(ui::kControlStateNormal)) << "the back arrow";
    EXPECT_EQ(done->frame().minY(), c.inset);
  }
}

// The height is raised to at least 44: a 32-point bar gives 44, a 50-point bar gives 50, and a
// page on no stack gives 44.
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
  // Done only runs the closure: the count becomes 1 and the stack keeps its root and the page.
  tap(doneButton());
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  // Back pops to the root without counting a dismissal.
  tap(backButton());
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(dismissals, 1);
}

}  // namespace
