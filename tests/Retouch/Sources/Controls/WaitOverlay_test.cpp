// The full-area wait overlay: its first look, the bar that shows only for a progress, a long
// caption that wraps and pushes the spinner down, and centring after a turn or a resize.
#include "Retouch/Sources/Controls/ProgressView.h"

#include "platform/Bundle.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "tests/Retouch/Sources/Controls/WaitOverlayTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Each test gets its own virtual main run loop for as long as the test lasts.
class WaitOverlayTest : public ::testing::Test {
 protected:
  testsupport::VirtualMainRunLoop runLoop;
};

TEST_F(WaitOverlayTest, ANewOverlayDimsWithASpinningSpinnerAndItsCaptionAndShowsTheBarOnlyForAProgress) {
  ProgressView overlay({0, 0, 320, 480}, "Please wait");
  EXPECT_EQ(overlay.backgroundColor(), ui::Color::black());
  EXPECT_DOUBLE_EQ(overlay.alpha(), ProgressView::KAlpha);
  // The 35-point spinner is centred: (320 − 35) / 2 = 142.5 across and (480 − 35) / 2 = 222.5
  // down.
  EXPECT_EQ(overlay.activity().frame(), ui::Rect(142.5, 222.5, 35, 35));
  EXPECT_TRUE(overlay.activity().isAnimating());
  EXPECT_FALSE(overlay.activity().isHidden());

  const ui::Label& caption = overlay.imageLabel();
  EXPECT_EQ(overlay.getTitle(), "Please wait");
  // The 210-wide caption is centred across, (320 − 210) / 2 = 55, and its top is 75 above the
  // middle, 240 − 75 = 165.
  EXPECT_EQ(caption.frame().origin, ui::Point(55, 165));
  EXPECT_EQ(caption.frame().size.width, 210);
  EXPECT_GT(caption.frame().size.height, 0) << "a caption with no height would not show";
  EXPECT_EQ(caption.font(), ui::Font::boldSystemFont(15));
  EXPECT_EQ(caption.textColor(), ui::Color::white());
  EXPECT_EQ(caption.textAlignment(), ui::TextAlignment::Center);

  const ui::ProgressView& bar = WaitOverlayTestApi(overlay).bar();
  EXPECT_EQ(bar.frame().origin, ui::Point(32, 257)) << "just below the spinner";
  // The bar is 256 wide and centred across, (320 − 256) / 2 = 32.
  EXPECT_EQ(bar.frame().size.width, 256);
  struct Step {
    double progress;
    bool barShown;
    double barProgress;
  };
  // Progress 0 hides the bar but keeps the stored value: after 1 then 0, getProgress still gives
  // 1.
  for (const Step& step : {Step{0, false, 0}, Step{0.4, true, 0.4}, Step{1, true, 1}, Step{0, false, 1}}) {
    overlay.setProgress(step.progress);
    EXPECT_EQ(!bar.isHidden(), step.barShown) << step.progress;
    EXPECT_FLOAT_EQ(overlay.getProgress(), step.barProgress) << step.progress;
  }
}

TEST_F(WaitOverlayTest, ALongCaptionWrapsWithinItsWidthAndTheSpinnerStaysTwentyPointsBelowIt) {
  // Odd sides of 321 by 481 show that the halves are cut to whole numbers, 160 and 240 rather than
  // 160.5 and 240.5.
  ProgressView overlay({0, 0, 321, 481}, "Please wait");
  const double oneLine = overlay.imageLabel().frame().size.height;
  overlay.setTitle("Preparing the photo for sharing: the picture is rendered at its full size, then written out");

  const ui::Rect caption = overlay.imageLabel().frame();
  EXPECT_EQ(caption, ui::Rect(160 - 130, 240 - 75, ProgressView::KWrappedCaptionWidth, caption.size.height))
      << "placed from whole halves";
  EXPECT_GT(caption.size.height, 2 * oneLine) << "wrapped over three lines";
  EXPECT_LE(overlay.imageLabel().sizeThatFits(caption.size).width, ProgressView::KWrappedCaptionWidth);
  // The spinner's x is (321 − 35) / 2 = 143, and its top sits 20 points below the wrapped
  // caption's bottom.
  EXPECT_EQ(overlay.activity().frame(), ui::Rect(143, caption.maxY() + 20, 35, 35));

  overlay.layoutIfNeeded();
  EXPECT_EQ(overlay.activity().frame().minY(), caption.maxY() + 20) << "a layout pass keeps the wrapped caption's place";
}

TEST_F(WaitOverlayTest, SpinnerAndCaptionAreCentredAgainAfterAQuarterTurnOrAResize) {
  ui::View screen({0, 0, 320, 480});
  auto* overlay = static_cast<ProgressView*>(screen.addSubview(std::make_unique<ProgressView>(screen.bounds(), "Please wait")));
  // Lays out the screen, then checks three things: the spinner is at the overlay's middle, the
  // caption is 60 points above it, and the spinner's own centre, (17.5, 17.5) in its 35-point
  // frame, converts to the screen's middle.
  const auto expectCentred = [&](const char* after) {
    screen.layoutIfNeeded();
    const ui::Point middle{overlay->bounds().midX(), overlay->bounds().midY()};
    EXPECT_EQ(overlay->activity().center(), middle) << after;
    EXPECT_EQ(overlay->imageLabel().center(), ui::Point(middle.x, middle.y - 60)) << after;
    const ui::Point seen = overlay->activity().convertPoint({17.5, 17.5}, &screen);
    EXPECT_NEAR(seen.x, screen.bounds().midX(), 1e-9) << after;
    EXPECT_NEAR(seen.y, screen.bounds().midY(), 1e-9) << after;
  };

  // Turned a quarter over the same screen: its own sides are swapped.
  overlay->setTransform(platform::AffineTransform::rotation(std::numbers::pi / 2));
  // A frame of 480 by 320 at (−80, 80) has the same centre, (160, 240), as the upright screen.
  overlay->setFrame({-80, 80, 480, 320});
  expectCentred("a quarter turn");

  // Upright again, its parent turned to landscape and the overlay resized with it.
  overlay->setTransform(platform::AffineTransform::identity());
  overlay->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  overlay->setFrame(screen.bounds());
  // With flexible width and height the overlay follows its parent to 480 by 320, so its spinner
  // and caption must be centred again.
  screen.setFrame({0, 0, 480, 320});
  expectCentred("the parent's resize");
}

TEST(WaitOverlayCaption, PleaseWaitIsTranslatedInEachLanguage) {
  // Each language's strings are read from the same resource folder through a bundle made for that
  // language.
  const std::string folder = platform::Bundle::mainBundle().resourcePath();
  EXPECT_EQ(platform::Bundle(folder, "en").localizedString("Please wait"), "Please wait");
  EXPECT_EQ(platform::Bundle(folder, "ru").localizedString("Please wait"), "Пожалуйста, подождите");
  EXPECT_EQ(platform::Bundle(folder, "uk").localizedString("Please wait"), "Будь ласка, зачекайте");
}

}  // namespace
