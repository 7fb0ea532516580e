// A real X window (SDL's x11 driver on a private Xvfb) changing size: once the frames a size change
// asks for are drawn, the window shows the whole of it, though the driver had looked at the window
// (a read of its pixels) since the last swap.
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/XvfbDisplay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// The suite runs in a process of its own (see the README): SDL's video starts here on x11.
class WindowOnXDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
    displayName.emplace("DISPLAY", display.display().c_str());
    driver.emplace("SDL_VIDEODRIVER", "x11");
    profile.emplace("MENDORA_DEVICE_PROFILE", "tablet 400x300@1");
    application = ui::Application::create(delegate, clock);
    ASSERT_TRUE(application);
    const char* running = SDL_GetCurrentVideoDriver();
    if (running == nullptr || std::string(running) != "x11")
      GTEST_SKIP() << "SDL's video already runs on another driver in this process";
  }

  void TearDown() override { application.reset(); }

  testsupport::XvfbDisplay display;
  std::optional<testsupport::ScopedEnvironment> displayName, driver, profile;
  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application;
};

// The pixels of the frame that differ from the colour, and the first of them.
struct WindowOnXDisplayStrays {
  long count = 0;
  int x = -1, y = -1;
};

WindowOnXDisplayStrays windowOnXDisplayStrays(const platform::PlatformImage& frame, uint8_t r, uint8_t g, uint8_t b) {
  WindowOnXDisplayStrays strays;
  for (int y = 0; y < frame.pixelHeight(); ++y)
    for (int x = 0; x < frame.pixelWidth(); ++x) {
      const auto pixel = frame.pixel(x, y);
      if (std::abs(pixel[0] - r) <= 2 && std::abs(pixel[1] - g) <= 2 && std::abs(pixel[2] - b) <= 2) continue;
      if (strays.count++ == 0) strays.x = x, strays.y = y;
    }
  return strays;
}

TEST_F(WindowOnXDisplay, TheFramesAfterEachSizeChangePaintTheWholeWindow) {
  ui::Window* window = application->setWindow(ui::Window::create("resized", {400, 300}));
  ASSERT_TRUE(window);
  window->rootView().setBackgroundColor(ui::Color::rgb(20, 140, 120));
  window->render();
  window->present();
  struct Case {
    int width, height;
  };
  // Wider and taller, taller only, smaller, then back to where it began.
  for (const Case size : {Case{640, 480}, Case{640, 700}, Case{300, 200}, Case{400, 300}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    // Something reads the shown frame before the change (a screenshot does).
    ASSERT_TRUE(window->readPixels());
    window->setSize({double(size.width), double(size.height)});
    ASSERT_EQ(window->size().width, size.width) << "the window took its new size";
    // Frames as the application draws them: until the window needs none without a change.
    std::shared_ptr<platform::PlatformImage> frame;
    do {
      window->render();
      frame = window->readPixels();
      window->present();
    } while (window->needsComposite());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->pixelWidth(), size.width);
    const WindowOnXDisplayStrays strays = windowOnXDisplayStrays(*frame, 20, 140, 120);
    EXPECT_EQ(strays.count, 0) << "first at " << strays.x << "," << strays.y;
    if (strays.count != 0) frame->writePNG(::testing::TempDir() + "/window_on_x_display_" + name + ".png");
  }
}

}  // namespace
