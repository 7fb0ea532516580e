// The editing view's fixture: the real editor on a headless context, recording tools and the main run loop on a virtual clock.
#pragma once

#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/HeldScope.h"
#include "tests/support/RecordingTool.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/ToolUserInterface.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mendora_test {

using testsupport::HeldScope;

// A colour the editor never draws: what a job puts into the view's framebuffer.
constexpr Rgba kJobColour{255, 0, 255, 255};

// The RGBA bytes of a texture of the current context's share group, rows from the bottom up.
std::vector<uint8_t> readTexturePixels(unsigned texture, int width, int height);
// Fills the texture with colour through a framebuffer of its own, as a job's drawing would, and
// waits for the drawing to finish.
void fillTexture(unsigned texture, Rgba colour);

// A 160 x 120 point view at one pixel per point inside a root view, its GL started with the
// process's editor, whose desktop menu is a recording tool that wants a redraw on every tick.
class RetouchViewTest : public testing::Test {
 protected:
  static constexpr double kWidth = 160;
  static constexpr double kHeight = 120;

  void SetUp() override;
  void TearDown() override;

  // One tick of the render timer on the virtual clock.
  void tick() { loop.advance(1.0 / 60); }
  // The recorded calls of the desktop tool, without its label, that start with one of prefixes.
  static std::vector<std::string> takeCalls(const std::vector<std::string>& prefixes);

  testsupport::VirtualMainRunLoop loop{1000};
  SysInfoTestApi::ScopedProfile device{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 1)};
  RecordingToolFactory tools{{KMenuDesktop}};
  ui::View root{ui::Rect{0, 0, 320, 240}};
  OpenGLRetouchView* view = nullptr;
  std::optional<TestPhotoEditor> editor;
  std::optional<ToolUserInterface> answers;
  RecordingTool* desktop = nullptr;
};

}  // namespace mendora_test
