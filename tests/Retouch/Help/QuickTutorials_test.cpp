// The quick tutorials pager: its pages and dots on a phone and a tablet, the dots after a swipe,
// the re-layout after a rotation, the description page, and the way back to the start screen.
#include "PromotionLinksFixture.h"
#include "Retouch/Help/TutorialsDescriptionViewControllerQuick.h"
#include "Retouch/Help/TutorialsViewControllerQuick.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "platform/AppAddresses.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Pager = TutorialsViewControllerQuick;

// One set of helpers serves both bases, WhatsNewWelcomeTest and PromotionLinksTest. Inherited
// members are reached through this-> because Base is a template parameter.
template <typename Base>
class QuickTutorialsFixture : public Base {
 protected:
  // The pager pushed, without animation, onto a navigation stack whose root is beneath.
  Pager& pushPager(std::unique_ptr<ui::ViewController> beneath = std::make_unique<ui::ViewController>(),
                   std::unique_ptr<ui::NavigationController> stack = nullptr) {
    // When a stack is passed in, beneath is not used; the back-button test passes nullptr for it.
    if (!stack) stack = std::make_unique<ui::NavigationController>(std::move(beneath));
    stack->setNavigationBarHidden(true);
    // navigation keeps a raw pointer to the stack; the presenter owns the stack once it is
    // presented.
    navigation = stack.get();
    auto pager = std::make_unique<Pager>();
    Pager* shown = pager.get();
    navigation->pushViewController(std::move(pager), false);
    this->presenter().presentViewController(std::move(stack), false);
    this->advance(0.1);
    return *shown;
  }

  // Reads the image of each dot in lightView, in order; each subview must be an ImageView.
  static std::vector<ui::ImagePtr> dotImages(const Pager& pager) {
    std::vector<ui::ImagePtr> images;
    for (const auto& dot : pager.lightView()->subviews())
      images.push_back(dynamic_cast<const ui::ImageView&>(*dot).image());
    return images;
  }
  static std::vector<ui::ImagePtr> dotsShowing(int page) {
    // There are four dots, one per page: all empty except the given page's dot.
    std::vector<ui::ImagePtr> images(4, ui::Image::imageNamed("empty_page_welcome"));
    images[size_t(page)] = ui::Image::imageNamed("current_page_welcome");
    return images;
  }

  ui::NavigationController* navigation = nullptr;
};

using QuickTutorialsTest = QuickTutorialsFixture<WhatsNewWelcomeTest>;
using QuickTutorialsLinksTest = QuickTutorialsFixture<PromotionLinksTest>;

struct QuickTutorialsDevice {
  const char* name;
  bool tablet;
  ui::Size screen;
  // dotStrip is the expected strip height; numberFont sets the lower bound for the page number's
  // height.
  double dotStrip;
  double numberFont;
};

class QuickTutorialsLayoutTest : public QuickTutorialsTest, public ::testing::WithParamInterface<QuickTutorialsDevice> {};

TEST_P(QuickTutorialsLayoutTest, FourPagesOfPictureNumberAndChoiceOverTheDotStrip) {
  const QuickTutorialsDevice& device = GetParam();
  useDevice(device.tablet ? platform::UserInterfaceIdiom::Pad : platform::UserInterfaceIdiom::Phone, device.screen);
  Pager& pager = pushPager();
  const double W = device.screen.width, H = device.screen.height;
  EXPECT_EQ(pager.switchHighlightsHight(), device.dotStrip);
  // The page takes the height that the header and the dot strip leave. For example, the phone
  // gives 568 - kHeaderHeight - 90.
  const double pageHeight = H - Pager::kHeaderHeight - device.dotStrip;
  EXPECT_EQ(pager.scrollViewTut()->frame(), (ui::Rect{0, 0, W, pageHeight}));
  EXPECT_EQ(pager.scrollViewTut()->contentSize(), (ui::Size{4 * W, pageHeight}));
  EXPECT_EQ(pager.lightView()->frame(), (ui::Rect{0, pageHeight, W, device.dotStrip}));
  ASSERT_EQ(pager.pageViews().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pager.pageViews()[i]->frame(), (ui::Rect{double(i) * W, 0, W, pageHeight}));
    const ui::Rect picture = pager.pageImageViews()[i]->frame();
    ASSERT_TRUE(pager.pageImageViews()[i]->image()) << "the bundle has the page's picture";
    EXPECT_EQ(picture.size, pager.pageImageViews()[i]->image()->size()) << "at its natural size";
    // The picture is centred across the page with its top at the page's middle. The number is
    // centred at a quarter of the page height, and the play/read row ends kRowMargin above the
    // page's bottom.
    EXPECT_DOUBLE_EQ(picture.midX(), W / 2);
    EXPECT_DOUBLE_EQ(picture.minY(), pageHeight / 2);
    const ui::Rect number = pager.pageNumberViews()[i]->frame();
    EXPECT_DOUBLE_EQ(number.midY(), pageHeight / 4);
    EXPECT_EQ(number.size.width, W);
    EXPECT_GT(number.size.height, device.numberFont * 0.8) << "as high as the large number";
    EXPECT_DOUBLE_EQ(pager.pagePlayReadViews()[i]->frame().maxY(), pageHeight - Pager::kRowMargin);
  }

  // The dots: centred on the view's middle less two dot widths and 30, 20 apart, the first filled.
  EXPECT_EQ(dotImages(pager), dotsShowing(0));
  const ui::Size dot = ui::Image::imageNamed("empty_page_welcome")->size();
  // Four dots and three gaps of 20 span 4d + 60, so starting at W/2 - 2d - 30 centres the row on
  // the view's middle.
  double x = std::floor(W / 2 - 2 * dot.width - 30);
  for (const auto& view : pager.lightView()->subviews()) {
    EXPECT_EQ(view->frame(), (ui::Rect{x, (device.dotStrip - dot.height) / 2, dot.width, dot.height}));
    x += dot.width + 20;
  }
}

// The phone strip is 90 points and the tablet strip 276.
INSTANTIATE_TEST_SUITE_P(Devices, QuickTutorialsLayoutTest,
                         ::testing::Values(QuickTutorialsDevice{"phone", false, {320, 568}, 90, 80},
                                           QuickTutorialsDevice{"tablet", true, {768, 1024}, 276, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickTutorialsTest, TheDotsFollowASwipeThatComesToRest) {
  usePhone();
  Pager& pager = pushPager();
  swipe(*pager.scrollViewTut(), true);
  swipe(*pager.scrollViewTut(), true);
  // Two forward swipes on the 320-wide phone rest at offset 640, which is page 2; one swipe back
  // shows page 1.
  EXPECT_EQ(pager.scrollViewTut()->contentOffset().x, 640);
  EXPECT_EQ(dotImages(pager), dotsShowing(2));
  swipe(*pager.scrollViewTut(), false);
  EXPECT_EQ(dotImages(pager), dotsShowing(1));
}

// A finger that carries the content exactly one page and rests before lifting throws nothing: the
// content never decelerates, so the dots stay where they were (only a swipe coming to rest moves them).
TEST_F(QuickTutorialsTest, ADragReleasedWithoutMomentumLeavesTheDots) {
  usePhone();
  Pager& pager = pushPager();
  const double y = pager.scrollViewTut()->convertPoint({0, 100}, nullptr).y;
  // The drag starts 2 points past the scroll view's drag threshold, so the touch is taken as a
  // drag from its first move.
  const double start = 300, dragFrom = start - ui::ScrollView::kDragThreshold - 2;
  ui::TouchDispatcher& touches = window->touchDispatcher();
  touches.touchBegan(0, {start, y}, clock.now());
  clock.advance(1.0 / 60);
  touches.touchMoved(0, {dragFrom, y}, clock.now());
  // Thirty moves of 320/30 at 60 per second carry the content exactly one page. The half-second
  // rest before lifting leaves no speed to decelerate with.
  for (int step = 1; step <= 30; ++step) {
    clock.advance(1.0 / 60);
    touches.touchMoved(0, {dragFrom - 320.0 * step / 30, y}, clock.now());
  }
  clock.advance(0.5);
  touches.touchEnded(0, {dragFrom - 320, y}, clock.now());
  advance(1.0);
  // The content rests on the second page, but the dots still show page 0.
  ASSERT_EQ(pager.scrollViewTut()->contentOffset().x, 320) << "on the second page";
  EXPECT_EQ(dotImages(pager), dotsShowing(0));
}

struct QuickTutorialsRotation {
  const char* name;
  bool tablet;
  ui::Size portrait;
  ui::InterfaceOrientation to;
  // W and H are the window's size after the turn; stripAfter is the expected strip height then.
  double W, H;
  double stripAfter;
};

class QuickTutorialsRotationTest : public QuickTutorialsTest,
                                   public ::testing::WithParamInterface<QuickTutorialsRotation> {};

// A rotation keeps the page shown and moves the dot strip by a share of the new height, the strip
// keeping its size (on a phone its 90 points whatever the height).
TEST_P(QuickTutorialsRotationTest, KeepsThePageAndMovesTheDotStrip) {
  const QuickTutorialsRotation& c = GetParam();
  useDevice(c.tablet ? platform::UserInterfaceIdiom::Pad : platform::UserInterfaceIdiom::Phone, c.portrait);
  Pager& pager = pushPager();
  // Shows the third page (an offset of two widths). The strip's size and a row's size are recorded
  // here to check that they survive the turn.
  pager.scrollViewTut()->setContentOffset({2 * c.portrait.width, 0});
  const ui::Size strip = pager.lightView()->frame().size;
  const ui::Size row = pager.pagePlayReadViews()[1]->frame().size;

  // The rotation is applied directly, with zero duration, so the frames can be read at once.
  pager.willRotateToInterfaceOrientation(c.to, 0);
  EXPECT_EQ(pager.switchHighlightsHight(), c.stripAfter);
  const double pageHeight = c.H - Pager::kHeaderHeight - c.stripAfter;
  EXPECT_EQ(pager.scrollViewTut()->frame(), (ui::Rect{0, 0, c.W, pageHeight}));
  EXPECT_EQ(pager.scrollViewTut()->contentSize(), (ui::Size{4 * c.W, pageHeight}));
  EXPECT_EQ(pager.scrollViewTut()->contentOffset(), (ui::Point{2 * c.W, 0})) << "the same page";
  EXPECT_EQ(pager.pageViews()[3]->frame(), (ui::Rect{3 * c.W, 0, c.W, pageHeight}));
  EXPECT_DOUBLE_EQ(pager.pageImageViews()[1]->frame().midX(), c.W / 2);
  EXPECT_DOUBLE_EQ(pager.pageImageViews()[1]->frame().minY(), pageHeight / 2);
  EXPECT_DOUBLE_EQ(pager.pageNumberViews()[1]->frame().midY(), pageHeight / 4);
  EXPECT_EQ(pager.pagePlayReadViews()[1]->frame(),
            (ui::Rect{(c.W - row.width) / 2, pageHeight - row.height, row.width, row.height}))
      << "at the page's bottom, no margin";
  // The strip keeps its size, is centred on floor(W/2), and its middle sits at (H - 50) - 0.135 *
  // H. For example, the phone in landscape gives 270 - 43.2 = 226.8.
  EXPECT_EQ(pager.lightView()->frame(),
            (ui::Rect{std::floor(c.W / 2) - strip.width / 2, (c.H - 50) - 0.135 * c.H - strip.height / 2, strip.width,
                      strip.height}));
}

// The tablet strip keeps its share of the height: 276 of 1024 before the turn and 207 of 768 after
// it (both about 0.27). The phone strip stays at 90.
INSTANTIATE_TEST_SUITE_P(
    Turns, QuickTutorialsRotationTest,
    ::testing::Values(
        QuickTutorialsRotation{"phoneToLandscape", false, {320, 568}, ui::InterfaceOrientation::LandscapeRight, 568, 320, 90},
        QuickTutorialsRotation{"tabletToLandscape", true, {768, 1024}, ui::InterfaceOrientation::LandscapeLeft, 1024, 768, 207},
        QuickTutorialsRotation{"phoneUpright", false, {320, 568}, ui::InterfaceOrientation::Portrait, 320, 568, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickTutorialsTest, AWindowTurnedWiderLaysThePagerOutForItsNewSize) {
  usePhone();
  Pager& pager = pushPager();
  window->setSize({568, 320});
  advance(0.5);
  // At 568x320 the pager keeps 320 - 50 - 90 = 180 points of height. The strip is 320x90 with its
  // middle at 226.8.
  EXPECT_EQ(pager.scrollViewTut()->frame(), (ui::Rect{0, 0, 568, 320 - 50 - 90}));
  EXPECT_EQ(pager.lightView()->frame().size, (ui::Size{320, 90}));
  EXPECT_DOUBLE_EQ(pager.lightView()->frame().midY(), 270 - 0.135 * 320);
}

TEST_F(QuickTutorialsTest, EveryReadPresentsTheDescriptionPageWhoseBackDismissesIt) {
  usePhone();
  Pager& pager = pushPager();
  for (ui::View* row : pager.pagePlayReadViews()) {
    // Each play/read row holds play as its first subview and read as its second; the page holding
    // the row is scrolled into view before the tap.
    auto& read = dynamic_cast<ui::Button&>(*row->subviews().at(1));
    ASSERT_EQ(read.currentTitle(), "read");
    pager.scrollViewTut()->setContentOffset({row->superview()->frame().minX(), 0});
    advance(0.1);
    tap(read);
    auto* description = dynamic_cast<TutorialsDescriptionViewControllerQuick*>(navigation->presentedViewController());
    ASSERT_NE(description, nullptr);
    // The description fills the phone below a 50-point header and starts out with no content.
    EXPECT_EQ(description->contentArea()->frame(), (ui::Rect{0, 50, 320, 568 - 50}));
    EXPECT_TRUE(description->contentArea()->subviews().empty()) << "nothing described yet";
    tap(*description->backButton());
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
  }
}

// A navigation controller that answers the portrait switch by name and records it with the depth of
// its stack at the time.
class QuickTutorialsPortraitNavigation : public ui::NavigationController, public OrientationSelectorResponder {
 public:
  using ui::NavigationController::NavigationController;
  // Answers only the portrait selector. Each performance records the selector's name and how many
  // controllers were on the stack at that moment.
  bool respondsToOrientationSelector(const std::string& name) const override {
    return name == KSetSupportedVCOrientationPortrait;
  }
  void performOrientationSelector(const std::string& name) override {
    performed.emplace_back(name, viewControllers().size());
  }
  std::vector<std::pair<std::string, size_t>> performed;
};

TEST_F(QuickTutorialsTest, BackAsksForPortraitPopsAndTellsTheStartScreenTheOrientation) {
  usePhone();
  testsupport::TemporaryFolder folder;
  platform::UserDefaults defaults{folder.file("defaults")};
  RecordingFirstScreenManager manager;
  RecordingHelpScreens help;
  auto start = std::make_unique<FirstScreenViewController>(manager, help, defaults);
  FirstScreenViewControllerTestApi api(*start);
  auto stack = std::make_unique<QuickTutorialsPortraitNavigation>(std::move(start));
  QuickTutorialsPortraitNavigation& portrait = *stack;
  // beneath is ignored because a stack is passed. Calls recorded while the start screen appeared
  // are cleared, so only those made by the back tap remain.
  Pager& pager = pushPager(nullptr, std::move(stack));
  portrait.performed.clear();

  tap(*pager.backButton());
  // The start screen asks for portrait again itself when it appears.
  ASSERT_FALSE(portrait.performed.empty());
  // A depth of 2 shows that portrait was requested while the pager was still on the stack, before
  // it was popped.
  EXPECT_EQ(portrait.performed.front(), std::make_pair(std::string(KSetSupportedVCOrientationPortrait), size_t(2)))
      << "asked before the pager popped";
  EXPECT_EQ(portrait.viewControllers().size(), 1u);
  EXPECT_FALSE(api.animationDue()) << "the start screen heard the orientation";
  EXPECT_TRUE(api.animationDisrupted());
  EXPECT_TRUE(manager.waitForLoad());
  // The start screen goes before the manager and the help screens it was made with.
  presenter().dismissViewController(false);
  advance(0.5);
}

TEST_F(QuickTutorialsTest, BackWithoutANavigationControllerThatAnswersStillPops) {
  usePhone();
  pushPager();
  // A plain navigation controller does not answer the orientation selector, yet the back tap must
  // still pop the pager.
  Pager& pager = dynamic_cast<Pager&>(*navigation->topViewController());
  tap(*pager.backButton());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(QuickTutorialsLinksTest, EveryPlayOpensTheMakersSiteOverHttps) {
  usePhone();
  Pager& pager = pushPager();
  for (ui::View* row : pager.pagePlayReadViews()) {
    // The first subview of each row is its play button; each tap should ask the portal to open one
    // address.
    auto& play = dynamic_cast<ui::Button&>(*row->subviews().at(0));
    ASSERT_EQ(play.currentTitle(), "play");
    pager.scrollViewTut()->setContentOffset({row->superview()->frame().minX(), 0});
    advance(0.1);
    tap(play);
  }
  const std::string site = platform::appAddress(platform::AppAddress::MakerSite);
  ASSERT_EQ(site.rfind("https://", 0), 0u);
  // Four taps should open the maker's site four times, in https form.
  EXPECT_EQ(openedAddresses(4), std::vector<std::string>(4, site));
}

}  // namespace
