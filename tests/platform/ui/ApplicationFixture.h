// A fixture with the application on SDL's offscreen driver, a virtual clock and, on request, a window.
#pragma once

#include "platform/ui/Application.h"

#include "GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace uitest {

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A fixed device, so that no test reads the user's own settings for it.
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@2", 1);
    application = ui::Application::create(delegate, clock);
  }

  void SetUp() override { ASSERT_TRUE(application); }

  ui::Window& openWindow(ui::Size size) {
    ui::Window* window = application->setWindow(ui::Window::create("test", size));
    if (!window) ADD_FAILURE() << "no window";
    return *window;
  }

  // Where tests leave pictures for a person to look at.
  static std::string outputPath(const std::string& name) { return testOutputFolder() + "/" + name; }

  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application;
};

}  // namespace uitest
