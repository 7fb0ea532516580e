// The promotion banner on the virtual clock: its pages in order and round again, the flip and the
// fades, the landscape rules, its timer ending with it, and the taps that open the store page.
#include "PromotionLinksFixture.h"
#include "Retouch/Help/BannerView.h"
#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/AppAddresses.h"

#include <gtest/gtest.h>

namespace {

// Height of the banner in every test here: addBanner sets it that far above the page's bottom
// edge, and the tap test aims at half of it to hit the banner's vertical middle.
constexpr double kBannerTestHeight = 90;

// Templated on the base fixture so the same helpers serve the plain help-screen fixture and the
// promotion-links fixture; members of the dependent base are reached through `this->` because
// unqualified lookup does not search them.
template <typename Base>
class BannerViewFixture : public Base {
 protected:
  // A banner along the bottom of a plain page filling the window: away from the page's origin.
  BannerView& addBanner() {
    ui::View& page = this->presenter().view();
    page.setBackgroundColor(ui::Color::rgb(34, 39, 53));
    const ui::Size size = page.bounds().size;
    // On a 320×568 page this gives the frame {0, 478, 320, 90}, so the banner's own coordinates
    // differ from the page's.
    auto banner = std::make_unique<BannerView>(
        ui::Rect{0, size.height - kBannerTestHeight, size.width, kBannerTestHeight});
    // The page takes ownership through addSubview, so the returned reference stays usable only
    // while the page keeps the banner.
    return *static_cast<BannerView*>(page.addSubview(std::move(banner)));
  }

  // The value a running animation of the layer shows that many seconds from now.
  std::optional<ui::AnimatedValue> shownIn(const ui::View& view, ui::LayerProperty property, double seconds) {
    // Asks the layer for its animated value at an absolute time on the virtual clock; an empty
    // result means no running animation of that property covers that moment.
    return view.layer().animatedValue(property, this->clock.now() + seconds);
  }
  double opacityIn(const ui::View& view, double seconds) {
    const std::optional<ui::AnimatedValue> value = shownIn(view, ui::LayerProperty::Opacity, seconds);
    // -1 is not a valid opacity, so any expectation of 0 or 0.5 fails plainly when no fade is
    // running.
    return value ? std::get<double>(*value) : -1;
  }
};

using BannerViewTest = BannerViewFixture<HelpScreenTest>;
using BannerViewLinksTest = BannerViewFixture<PromotionLinksTest>;

// Expected caption for a page index from 0 to 11; page 0 is the logo page and has no text.
std::string bannerCaption(int page) {
  static const char* const kCaptions[] = {"",
                                          "From the creators of Mendora",
                                          "Vellicor is a full-featured photo editor",
                                          "Remove unwanted objects from your photos",
                                          "Add stylish frames to your photos",
                                          "Bring parts of your photos to life with motion",
                                          "Dozens of filters for every mood",
                                          "Two ways of cloning: copy or move anything",
                                          "Correct colours in a few taps",
                                          "Lay textures over your photos",
                                          "Straighten tilted horizons",
                                          "Uncrop: extend your photo beyond its edges"};
  // Only the captions of pages 3 and 4 are expected to pass through helpLocalized; every other
  // caption is compared exactly as written in the table.
  return page == 3 || page == 4 ? helpLocalized(kCaptions[page]) : kCaptions[page];
}

TEST_F(BannerViewTest, ShowsTheLogoAtOnceThenAPageEveryTenSecondsAndRoundAgain) {
  usePhone();
  BannerView& banner = addBanner();
  EXPECT_EQ(banner.currentElement(), 0);
  EXPECT_EQ(banner.textLabel()->text(), "");
  EXPECT_FALSE(banner.logoImageView()->isHidden());
  EXPECT_NEAR(opacityIn(*banner.logoImageView(), 0), 0, 1e-9) << "the logo fades in";
  EXPECT_NEAR(opacityIn(*banner.logoImageView(), 0.25), 0.5, 0.01) << "over half a second";
  EXPECT_TRUE(banner.toolButton()->isHidden());
  ASSERT_TRUE(banner.timer());
  EXPECT_EQ(banner.timer()->interval(), 10);
  EXPECT_TRUE(banner.timer()->repeats());

  // 9.9 s and then 0.1 s land exactly on the ten-second tick, which checks that the first page
  // change does not come early.
  advance(9.9);
  EXPECT_EQ(banner.currentElement(), 0) << "not before ten seconds";
  advance(0.1);
  for (int tick = 1; tick <= 12; ++tick) {
    // Tick 12 maps to page 0, so the last pass checks the wrap from page 11 back to the logo.
    const int page = tick % 12;
    SCOPED_TRACE(page);
    EXPECT_EQ(banner.currentElement(), page);
    EXPECT_EQ(banner.textLabel()->text(), bannerCaption(page));
    EXPECT_EQ(banner.logoImageView()->isHidden(), page != 0);
    EXPECT_EQ(banner.toolButton()->isHidden(), page < 3) << "the first picture is page 3's";
    if (page >= 3) {
      ASSERT_TRUE(banner.items()[size_t(page)]);
      EXPECT_EQ(banner.toolButton()->backgroundImageForState(ui::kControlStateNormal),
                ui::Image::imageNamed(*banner.items()[size_t(page)]));
      // At 0.2 s, halfway through the 0.4 s flip, the transform's x scale `a` is 0, which means
      // the picture is edge-on.
      const std::optional<ui::AnimatedValue> edgeOn = shownIn(*banner.toolButton(), ui::LayerProperty::Transform, 0.2);
      ASSERT_TRUE(edgeOn) << "the picture flips in";
      EXPECT_NEAR(std::get<ui::AffineTransform>(*edgeOn).a, 0, 1e-9) << "edge-on halfway through 0.4 s";
    }
    if (page != 0) {
      EXPECT_TRUE(banner.textLabel()->layer().hasAnimation(BannerView::kCaptionTransitionKey));
      EXPECT_NEAR(opacityIn(*banner.textLabel(), 0), 0, 1e-9);
      // Opacity 0.5 at 0.7 s matches a linear fade from 0 to 1 over 1.4 s.
      EXPECT_NEAR(opacityIn(*banner.textLabel(), 0.7), 0.5, 0.01) << "the caption fades in over 1.4 s";
    } else {
      EXPECT_NEAR(opacityIn(*banner.logoImageView(), 0), 0, 1e-9) << "the logo fades in again";
    }
    advance(10);
  }
}

TEST_F(BannerViewTest, InLandscapePicturesAreSetButHiddenAndShowWhenTheHostSaysItTurnedUpright) {
  usePhone();
  // The window is turned before the banner exists, and the 0.1 s advance lets the resize settle
  // before addBanner reads the page size.
  window->setSize({568, 320});
  advance(0.1);
  BannerView& banner = addBanner();
  EXPECT_EQ(banner.backgroundButton()->backgroundImageForState(ui::kControlStateNormal),
            ui::Image::imageNamed(BannerView::kLandscapeBackground));
  // On a 568-wide banner the caption keeps a 20-point inset on each side: x = 20, width = 568 − 40
  // = 528.
  EXPECT_EQ(banner.textLabel()->frame(), (ui::Rect{20, 0, 568 - 40, kBannerTestHeight})) << "centred in the banner";
  // Three ten-second ticks bring the banner to page 3, the first page that has a picture.
  for (int tick = 0; tick < 3; ++tick) advance(10);
  ASSERT_EQ(banner.currentElement(), 3);
  EXPECT_TRUE(banner.toolButton()->isHidden());
  EXPECT_EQ(banner.toolButton()->backgroundImageForState(ui::kControlStateNormal),
            ui::Image::imageNamed(*banner.items()[3]));
  EXPECT_FALSE(shownIn(*banner.toolButton(), ui::LayerProperty::Transform, 0.2)) << "no flip in landscape";

  // Turned upright, the banner keeps its landscape look until its host tells it.
  window->setSize({320, 568});
  // Only the window changed here, and without the host's updateForOrientation call the landscape
  // background stays.
  advance(0.1);
  EXPECT_EQ(banner.backgroundButton()->backgroundImageForState(ui::kControlStateNormal),
            ui::Image::imageNamed(BannerView::kLandscapeBackground));
  EXPECT_TRUE(banner.toolButton()->isHidden());
  banner.updateForOrientation();
  EXPECT_EQ(banner.backgroundButton()->backgroundImageForState(ui::kControlStateNormal),
            ui::Image::imageNamed(BannerView::kPortraitBackground));
  EXPECT_FALSE(banner.toolButton()->isHidden()) << "the current page's picture, set while hidden";
  EXPECT_FALSE(shownIn(*banner.toolButton(), ui::LayerProperty::Transform, 0.2)) << "without a flip";
  const ui::Size picture = banner.toolButton()->frame().size;
  // The caption frame follows the picture's width w: x = w − 18 and width = bannerWidth − 2w + 14.
  // For example, w = 90 on a 320-wide banner gives x = 72 and width = 154.
  EXPECT_EQ(banner.textLabel()->frame(),
            (ui::Rect{picture.width - 18, 0, banner.bounds().size.width - 2 * picture.width + 14, picture.height}));
}

TEST_F(BannerViewTest, TheNextTickFollowsARotationTheHostDidNotReport) {
  usePhone();
  BannerView& banner = addBanner();
  for (int tick = 0; tick < 3; ++tick) advance(10);
  ASSERT_FALSE(banner.toolButton()->isHidden());
  window->setSize({568, 320});
  // Tick 4 arrives after the unreported rotation: the picture is hidden and replaced, but the
  // background is not.
  advance(10);
  EXPECT_EQ(banner.currentElement(), 4);
  EXPECT_TRUE(banner.toolButton()->isHidden()) << "landscape now hides the pictures";
  EXPECT_EQ(banner.toolButton()->backgroundImageForState(ui::kControlStateNormal),
            ui::Image::imageNamed(*banner.items()[4]));
  EXPECT_EQ(banner.backgroundButton()->backgroundImageForState(ui::kControlStateNormal),
            ui::Image::imageNamed(BannerView::kPortraitBackground))
      << "the background waits for the host";
}

TEST_F(BannerViewTest, ItsTimerStopsWhenTheBannerGoes) {
  usePhone();
  BannerView& banner = addBanner();
  // The shared_ptr keeps the timer object alive past the banner, so isValid can still be asked
  // afterwards.
  const std::shared_ptr<platform::Timer> timer = banner.timer();
  std::unique_ptr<ui::View> gone = banner.removeFromSuperview();
  gone.reset();
  EXPECT_FALSE(timer->isValid());
  // Two more intervals pass with the banner gone; any tick that still fired would reach a
  // destroyed banner.
  advance(10);
  advance(10);
}

TEST_F(BannerViewTest, LooksRightOnACaptionPage) {
  usePhone();
  addBanner();
  for (int tick = 0; tick < 3; ++tick) advance(10);
  // Reaches page 3, then waits 1.5 s, which covers both the 1.4 s caption fade and the 0.4 s flip
  // before the screenshot is taken.
  advance(1.5);
  expectWindowMatches("banner_caption_page_phone");
}

TEST_F(BannerViewLinksTest, TapsAnywhereOnTheBannerOpenTheStorePage) {
  usePhone();
  BannerView& banner = addBanner();
  EXPECT_EQ(banner.backgroundButton()->frame(), banner.bounds()) << "the whole banner, wherever it sits";
  advance(10);
  // The background beside the caption, then the caption itself, which takes no touches.
  const ui::Point left = banner.convertPoint({5, kBannerTestHeight / 2}, nullptr);
  window->touchDispatcher().touchBegan(0, left, clock.now());
  window->touchDispatcher().touchEnded(0, left, clock.now() + 0.05);
  // The label takes no touches, so this tap falls through to the background button underneath it.
  tap(*banner.textLabel());
  // Two more ticks move the banner from page 1 to page 3, whose picture button is shown in
  // portrait.
  advance(10);
  advance(10);
  ASSERT_FALSE(banner.toolButton()->isHidden());
  tap(*banner.toolButton());
  // Each of the three taps opens the store page once, so three identical addresses are recorded.
  EXPECT_EQ(openedAddresses(3),
            std::vector<std::string>(3, platform::appAddress(platform::AppAddress::OtherProductStorePage)));
}

}  // namespace
