// The wait overlay drawn in a window over a coloured screen, compared with a reference a person
// has looked at.
#include "Retouch/Sources/Controls/ProgressView.h"

#include "platform/PlatformImage.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

class WaitOverlayPixels : public uitest::ApplicationTest {};

TEST_F(WaitOverlayPixels, TheOverlayDimsTheScreenUnderItsCaptionSpinnerAndBar) {
  ui::Window& window = openWindow({320, 480});
  ui::View& screen = window.rootView();
  // Bands of white, red and blue, so that the dimming shows on each.
  const ui::Color bands[] = {ui::Color::white(), ui::Color::rgb(220, 40, 40), ui::Color::rgb(40, 80, 220)};
  for (int i = 0; i < 3; ++i) {
    auto band = std::make_unique<ui::View>(ui::Rect(0, 160.0 * i, 320, 160));
    band->setBackgroundColor(bands[i]);
    screen.addSubview(std::move(band));
  }
  auto* overlay = static_cast<ProgressView*>(screen.addSubview(std::make_unique<ProgressView>(screen.bounds(), "")));
  overlay->setTitle("Saving the photo... Please wait, the picture is written at its full size");
  overlay->setProgress(0.35);

  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("wait_overlay.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "wait_overlay"));

  // The white band's corner is half covered by black.
  const double scale = window.scale();
  const std::array<uint8_t, 4> corner = frame->pixel(int(5 * scale), int(5 * scale));
  for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(corner[channel], 128, 3) << "channel " << channel;
}

}  // namespace
