// The start screen drawn in a window once its animation has ended, upright and then turned
// sideways (where Continue has become available), each compared with a reference a person has
// looked at, with checks a reference alone would miss.
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"

#include "GoldenImage.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Application.h"
#include "tests/support/TemporaryFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Api = FirstScreenViewControllerTestApi;
using Screen = FirstScreenViewController;

class FirstScreenPixels : public ::testing::Test {
 protected:
  FirstScreenPixels() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The device's screen is the first window, upright.
    setenv("MENDORA_DEVICE_PROFILE", "tablet 768x1024@2", 1);
    application = ui::Application::create(delegate, clock);
  }

  // Runs the main run loop frame by frame for that long.
  void runFor(double seconds) {
    for (double elapsed = 0; elapsed < seconds; elapsed += 1.0 / 60) {
      clock.advance(1.0 / 60);
      application->runLoop().runPending();
    }
  }

  static void resize(ui::Window& window, ui::Size size) {
    SDL_SetWindowSize(SDL_GetWindowFromID(window.identifier()), int(size.width), int(size.height));
    window.windowDidResize();
  }

  std::shared_ptr<platform::PlatformImage> draw(ui::Window& window) {
    window.render();
    return window.readPixels();
  }

  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application;
};

// Whether a pixel has the colour (within a step of rounding).
bool isColour(const std::array<uint8_t, 4>& pixel, int r, int g, int b) {
  return std::abs(pixel[0] - r) <= 2 && std::abs(pixel[1] - g) <= 2 && std::abs(pixel[2] - b) <= 2;
}

TEST_F(FirstScreenPixels, UprightAfterTheAnimationThenSidewaysWithContinue) {
  ASSERT_TRUE(application);
  testsupport::TemporaryFolder folder;
  platform::UserDefaults defaults(folder.file("defaults"));
  defaults.setObject("firstTimeOpened_4_0", platform::PropertyList::string("NO"));  // not the first launch
  RecordingFirstScreenManager manager;
  RecordingHelpScreens help;
  // The offscreen driver keeps the drawable it was made with: one large enough for both shapes.
  ui::Window* window = application->setWindow(ui::Window::create("start", {1024, 1024}));
  ASSERT_TRUE(window);
  resize(*window, {768, 1024});
  auto* screen = static_cast<Screen*>(window->setRootViewController(std::make_unique<Screen>(manager, help, defaults)));
  Api api(*screen);
  draw(*window);
  // Half way through the split, for a person to look at: the drops joined by their bridge.
  runFor(1.25);
  draw(*window)->writePNG(uitest::testOutputFolder() + "/first_screen_splitting.png");
  runFor(1.2);
  ASSERT_FALSE(api.animationDue()) << "the animation has ended";
  EXPECT_EQ(help.welcomeCalls, 0) << "the welcome was shown at an earlier launch";

  const std::shared_ptr<platform::PlatformImage> upright = draw(*window);
  ASSERT_TRUE(upright);
  upright->writePNG(uitest::testOutputFolder() + "/first_screen_portrait.png");
  EXPECT_TRUE(uitest::matchesGoldenImage(*upright, "first_screen_portrait"));
  // The screen's colour away from everything, the bubbles' green in the middle of each bubble.
  EXPECT_TRUE(isColour(upright->pixel(400, 300), 1, 40, 55));
  for (int kind : {Screen::kAlbums, Screen::kTutorials}) {
    const ui::Point centre = api.bubble(kind)->convertPoint({10, 48}, nullptr);
    const auto pixel = upright->pixel(int(centre.x), int(centre.y));
    EXPECT_GT(pixel[1], 150) << "bubble " << kind << " is green";
    EXPECT_LT(pixel[0], 40);
  }
  // The labels' white glyphs under the bubbles.
  const ui::Rect albumsLabel = api.label(Screen::kAlbums)->frame();
  const ui::Point labelOrigin = api.label(Screen::kAlbums)->convertPoint({0, 0}, nullptr);
  int glyphPixels = 0;
  for (int y = int(labelOrigin.y); y < int(labelOrigin.y + albumsLabel.size.height); ++y) {
    for (int x = int(labelOrigin.x); x < int(labelOrigin.x + albumsLabel.size.width); ++x) glyphPixels += upright->pixel(x, y)[0] > 180;
  }
  EXPECT_GT(glyphPixels, 20);

  // Turned sideways after an image was opened: the row is laid out again, with Continue.
  manager.restorable = true;
  resize(*window, {1024, 768});
  screen->viewWillAppear(false);
  ASSERT_EQ(window->size(), (ui::Size{1024, 768}));
  const std::shared_ptr<platform::PlatformImage> sideways = draw(*window);
  ASSERT_TRUE(sideways);
  ASSERT_EQ(sideways->pixelWidth(), 1024);
  sideways->writePNG(uitest::testOutputFolder() + "/first_screen_landscape.png");
  EXPECT_TRUE(uitest::matchesGoldenImage(*sideways, "first_screen_landscape"));
  ASSERT_EQ(api.bubbles().size(), 3u);
  const ui::Point continueCentre = api.bubble(Screen::kContinue)->convertPoint({48, 10}, nullptr);
  EXPECT_GT(sideways->pixel(int(continueCentre.x), int(continueCentre.y))[1], 130) << "Continue is shown";
  EXPECT_EQ(api.row()->frame(), (ui::Rect{0, 384, 1024, 97}));
  EXPECT_TRUE(manager.waitForLoad());
}

}  // namespace
