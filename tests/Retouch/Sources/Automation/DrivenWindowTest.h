// An application on SDL's offscreen driver with one window, for the scripted driver's commands
// that look at the window.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/ScopedEnvironment.h"

namespace automation_test {

class DrivenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(application);
    window = application->setWindow(ui::Window::create("driven", {400, 300}));
    ASSERT_TRUE(window);
  }

  void TearDown() override {
    // The window's closing leaves events no run loop takes: later tests of the process would wait for them.
    application.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  const testsupport::ScopedEnvironment driver{"SDL_VIDEODRIVER", "offscreen"};
  const testsupport::ScopedEnvironment profile{"MENDORA_DEVICE_PROFILE", "tablet 400x300@1"};
  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  ui::Window* window = nullptr;
};

}  // namespace automation_test
