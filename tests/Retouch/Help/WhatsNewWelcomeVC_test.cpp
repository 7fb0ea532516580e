// The welcome and what's-new pager in a window: its views for phone and tablet, its buttons, and
// its videos played for real.
#include "WhatsNewWelcomeFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Frames pass through the layers' own arithmetic: equal to a millionth of a point.
::testing::AssertionResult whatsNewWelcomeRectNear(const ui::Rect& actual, const ui::Rect& expected) {
  // Each row pairs an actual coordinate with its expected one, so one loop checks minX, minY,
  // width and height alike.
  const double values[][2] = {{actual.minX(), expected.minX()},
                              {actual.minY(), expected.minY()},
                              {actual.size.width, expected.size.width},
                              {actual.size.height, expected.size.height}};
  // The first coordinate off by more than a millionth fails the whole rect, and the message then
  // prints all four values of both rects, not only the one that differed.
  for (const auto& pair : values)
    if (std::abs(pair[0] - pair[1]) > 1e-6)
      return ::testing::AssertionFailure() << "(" << actual.minX() << ", " << actual.minY() << ", " << actual.size.width
                                           << ", " << actual.size.height << ") instead of (" << expected.minX() << ", "
                                           << expected.minY() << ", " << expected.size.width << ", "
                                           << expected.size.height << ")";
  return ::testing::AssertionSuccess();
}

// Plain fixture over the shared base, for the tests that take no device parameter.
class WhatsNewWelcomeVCTest : public WhatsNewWelcomeTest {};

// One device of the parameterised suite: the name becomes the test's suffix, tablet chooses
// useTablet over usePhone, and height is read only for phones, so the tablet entry's 0 is never
// used.
struct WhatsNewWelcomeDevice {
  const char* name;
  bool tablet;
  double height;
};

class WhatsNewWelcomeOnDevices : public WhatsNewWelcomeTest, public ::testing::WithParamInterface<WhatsNewWelcomeDevice> {};

// Three runs, two phone heights and one tablet; the lambda names each run after its device, as in
// PhonesAndTablet/WhatsNewWelcomeOnDevices.TheWelcomeFillsTheView/phone568.
INSTANTIATE_TEST_SUITE_P(PhonesAndTablet, WhatsNewWelcomeOnDevices,
                         ::testing::Values(WhatsNewWelcomeDevice{"phone568", false, 568},
                                           WhatsNewWelcomeDevice{"phone667", false, 667},
                                           WhatsNewWelcomeDevice{"tablet", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WhatsNewWelcomeOnDevices, TheWelcomeFillsTheView) {
  {
    const WhatsNewWelcomeDevice& c = GetParam();
    c.tablet ? useTablet() : usePhone(c.height);
    WhatsNewWelcomeVC& pager = presentPager(EWelcomeViewTypeWelcome);
    // Expectations come from the view's real bounds rather than the device height, so one set of
    // checks holds on every device.
    const ui::Size size = pager.view().bounds().size;
    const auto layout = WhatsNewWelcomeLayout::forSize(size, EWelcomeViewTypeWelcome, c.tablet);
    EXPECT_TRUE(whatsNewWelcomeRectNear(pager.scrollView()->frame(), layout.scrollFrame()));
    // Get Started is a 44-point strip flush with the bottom edge and as wide as the view: in a
    // view 568 high it spans y 524 to 568.
    EXPECT_EQ(pager.getStartedButton()->frame(), (ui::Rect{0, size.height - 44, size.width, 44}));
    // The scroll view ends exactly where the button starts, so nothing is left between them.
    EXPECT_NEAR(pager.scrollView()->frame().maxY(), pager.getStartedButton()->frame().minY(), 1e-6);
    // The content holds three pages side by side, each one view width wide, at the scroll frame's
    // height.
    EXPECT_EQ(pager.scrollView()->contentSize(), (ui::Size{3 * size.width, layout.scrollFrame().size.height}));
    EXPECT_EQ(pager.getStartedButton()->currentTitle(), "get started");
    EXPECT_EQ(pager.welcomeTitleLabel()->font().pointSize(), layout.titleFontSize());
    EXPECT_EQ(pager.subTitleLabel()->font().pointSize(), layout.subTitleFontSize());
    // The title must sit strictly above the subtitle, and the subtitle must end within the
    // layout's header height.
    EXPECT_LT(pager.welcomeTitleLabel()->frame().maxY(), pager.subTitleLabel()->frame().minY());
    EXPECT_LE(pager.subTitleLabel()->frame().maxY(), layout.headerHeight());
    for (int page = 0; page < 3; ++page) {
      SCOPED_TRACE(page);
      // Page containers carry tags 100 to 102, while the players' own views are tagged with the
      // bare page number 0 to 2.
      ui::View* container = pager.scrollView()->viewWithTag(100 + page);
      ASSERT_TRUE(container);
      EXPECT_TRUE(whatsNewWelcomeRectNear(container->frame(), layout.pageFrame(page)));
      // The first-frame view and the player view share the video frame, so the still picture
      // covers exactly the rect the video plays in.
      EXPECT_TRUE(whatsNewWelcomeRectNear(pager.firstFrameViews()[page]->frame(), layout.videoFrame(page)));
      EXPECT_TRUE(whatsNewWelcomeRectNear(pager.players()[page]->view()->frame(), layout.videoFrame(page)));
      EXPECT_EQ(pager.players()[page]->view()->tag(), page);
      // Each page holds a view tagged 200, centred across the width, whose bottom lies one point
      // above the layout's video height.
      ui::View* marker = container->viewWithTag(200);
      ASSERT_TRUE(marker);
      EXPECT_NEAR(marker->frame().midX(), size.width / 2, 1e-6);
      EXPECT_NEAR(marker->frame().maxY(), layout.videoHeight - 1, 1e-6);
    }
    const ui::View& dots = *pager.pagerView();
    EXPECT_NEAR(dots.frame().midX(), size.width / 2, 1e-6);
    EXPECT_NEAR(dots.frame().midY(), layout.dotsY(), 1e-6);
    // One subview per page; the expected width 3 × 8 + 2 × 20 works out to 64.
    ASSERT_EQ(dots.subviews().size(), 3u);
    EXPECT_EQ(dots.frame().size.width, 3 * 8 + 2 * 20);
  }
}

TEST_F(WhatsNewWelcomeVCTest, TheWhatsNewPageHasATallerHeaderTheHelpButtonsAndNoGetStarted) {
  usePhone(568 + 44);
  WhatsNewWelcomeVC& pager = presentPager(EWelcomeViewTypeWhatsNew);
  const ui::Size size = pager.view().bounds().size;
  const auto layout = WhatsNewWelcomeLayout::forSize(size, EWelcomeViewTypeWhatsNew, false);
  // In what's-new mode the scroll view starts at a fifth of layout.height plus 22 points, below
  // the taller header.
  EXPECT_NEAR(pager.scrollView()->frame().minY(), 0.2 * layout.height + 22, 1e-6);
  // The Get Started button still exists here but is collapsed to zero height.
  EXPECT_EQ(pager.getStartedButton()->frame().size.height, 0);
  ASSERT_EQ(pager.navigationItem().leftBarButtonItems.size(), 2u);
  ASSERT_EQ(pager.navigationItem().rightBarButtonItems.size(), 1u);
  // dynamic_cast to a reference throws std::bad_cast if the second left item's view is not a
  // ui::Button, and the test then fails on the exception.
  auto& back = dynamic_cast<ui::Button&>(*pager.navigationItem().leftBarButtonItems[1]->customView()->view());
  EXPECT_EQ(back.currentTitle(), "info");
}

TEST_F(WhatsNewWelcomeVCTest, TheLanguageStyleCasesTitlesButNotDescriptions) {
  // The variable holds only for this scope, so tests run later keep their own language.
  testsupport::ScopedEnvironment russian("LANGUAGE", "ru");
  usePhone();
  WhatsNewWelcomeVC& pager = presentPager(EWelcomeViewTypeWelcome);
  // The button and welcome titles come out in capitals, while the subtitle below keeps its
  // sentence case.
  EXPECT_EQ(pager.getStartedButton()->currentTitle(), "НАЧАТЬ");
  EXPECT_EQ(pager.welcomeTitleLabel()->text(), "ДОБРО ПОЖАЛОВАТЬ В НОВУЮ\nMENDORA");
  EXPECT_EQ(pager.welcomeTitleLabel()->font().fontName(), "Roboto-Regular");
  EXPECT_EQ(pager.subTitleLabel()->text(), "Это большое обновление, в которое мы вложили душу.");
  auto* page0 = pager.scrollView()->viewWithTag(100);
  std::vector<std::string> texts;
  // Only labels are kept, in subview order, so the page's title comes before its description; any
  // other subviews are skipped.
  for (const auto& subview : page0->subviews())
    if (auto* label = dynamic_cast<ui::Label*>(subview.get())) texts.push_back(label->text());
  EXPECT_EQ(texts, (std::vector<std::string>{"БЫСТРАЯ ПРАВКА", "Удаляйте объекты, просто отмечая их."}));
}

TEST_F(WhatsNewWelcomeVCTest, GetStartedEndsTheWelcome) {
  usePhone();
  presentPager(EWelcomeViewTypeWelcome);
  // The static_casts take the pager to be the top controller of a navigation controller that the
  // presenter has presented.
  tap(*static_cast<WhatsNewWelcomeVC*>(
           static_cast<ui::NavigationController*>(presenter().presentedViewController())->topViewController())
           ->getStartedButton());
  // Tapping dismisses the whole navigation controller, leaving the presenter with nothing
  // presented.
  EXPECT_FALSE(presenter().presentedViewController());
}

}  // namespace

namespace {

// A turned tablet: the pages, videos, dots and Get Started follow the new size, on the page shown.
TEST_F(WhatsNewWelcomeVCTest, ANewSizeMovesThePagesAndKeepsThePageShown) {
  useBundleWithVideos({}, true);
  // Starting in landscape at 1024 × 768 means the later resize to 768 × 1024 swaps the two sides.
  useDevice(platform::UserInterfaceIdiom::Pad, {1024, 768});
  WhatsNewWelcomeVC& pager = presentPager(EWelcomeViewTypeWelcome);
  swipe(*pager.scrollView(), true);
  // The page is checked before the resize, so the offset check afterwards shows that the page was
  // kept and not reset.
  ASSERT_EQ(pager.indexOfPage(), 1);
  window->setSize({768, 1024});
  // Lets the resized layout run before any frame is read.
  advance(1.0);
  const ui::Size size = pager.view().bounds().size;
  const auto layout = WhatsNewWelcomeLayout::forSize(size, EWelcomeViewTypeWelcome, true);
  EXPECT_TRUE(whatsNewWelcomeRectNear(pager.scrollView()->frame(), layout.scrollFrame()));
  // Staying on page 1 at the new width means an offset of one width, here 768.
  EXPECT_NEAR(pager.scrollView()->contentOffset().x, size.width, 1e-6) << "still on page 1";
  EXPECT_NEAR(pager.scrollView()->contentSize().width, 3 * size.width, 1e-6);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(whatsNewWelcomeRectNear(pager.scrollView()->viewWithTag(100 + page)->frame(), layout.pageFrame(page)));
    EXPECT_TRUE(whatsNewWelcomeRectNear(pager.players()[page]->view()->frame(), layout.videoFrame(page)));
    EXPECT_TRUE(whatsNewWelcomeRectNear(pager.firstFrameViews()[page]->frame(), layout.videoFrame(page)));
  }
  EXPECT_NEAR(pager.pagerView()->frame().midY(), layout.dotsY(), 1e-6);
  EXPECT_NEAR(pager.pagerView()->frame().midX(), size.width / 2, 1e-6);
  EXPECT_TRUE(whatsNewWelcomeRectNear(pager.getStartedButton()->frame(), layout.getStartedFrame(size.height)));
}

}  // namespace
