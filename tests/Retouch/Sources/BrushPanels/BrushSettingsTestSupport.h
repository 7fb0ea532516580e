// What the brush settings panels' tests share: a device, a virtual run loop and a recording
// delegate of the panels.
#pragma once

#include "Retouch/Sources/Controls/BrushSettingsPanel.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brushsettingstest {

inline platform::DeviceProfile phone375() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2);
}
inline platform::DeviceProfile phone414() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3);
}
inline platform::DeviceProfile tablet768() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 768, 1024, 2);
}

// Records what a panel reports, in order.
class RecordingBrushSettingsDelegate : public BrushSettingsDelegate {
 public:
  void brushSettingsSliderValueChanged(float value, int parameter) override { values.emplace_back(value, parameter); }
  void onBrushSettingsApplyCancelBtnPressed(ui::View*) override { ++applyCancelPresses; }
  void hideiPadBrushSettingsPanel() override { ++hideRequests; }

  std::vector<std::pair<float, int>> values;
  int applyCancelPresses = 0;
  int hideRequests = 0;
};

// A phone in English on a virtual clock, with a root view to put panels on.
class BrushPanelsTest : public ::testing::Test {
 protected:
  explicit BrushPanelsTest(const platform::DeviceProfile& profile = phone375()) : device(profile) {}

  // Whatever a test left running ends, and every animation it started lowered the counter again.
  void TearDown() override {
    advance(1);
    EXPECT_EQ(g_ui_animation_counter, counterBefore);
  }

  // Runs the run loop until the animations and delayed steps due within seconds have run.
  void advance(double seconds) { runLoop.advanceByFrames(seconds); }

  testsupport::ScopedEnvironment language{"LANGUAGE", "en"};
  SysInfoTestApi::ScopedProfile device;
  testsupport::VirtualMainRunLoop runLoop;
  ui::View root{ui::Rect{0, 0, 375, 667}};
  int counterBefore = g_ui_animation_counter;
};

// A slider moved the way a finger moves it: the value, then the control's change event.
inline void moveBrushSlider(CustomSliderView& slider, float value) {
  slider.slider()->setValue(value);
  slider.slider()->sendActionsForControlEvents(ui::kControlEventValueChanged);
}

// A finger put down on the view at from and lifted at to, seconds later, as the recogniser sees it.
inline void strokeBrushRecognizer(ui::GestureRecognizer& recognizer, ui::View& view, ui::Point from, ui::Point to,
                                  double seconds) {
  ui::Touch finger;
  finger.view = &view;
  finger.viewLifetime = view.lifetime();
  finger.windowLocation = finger.beganWindowLocation = finger.previousWindowLocation = view.convertPoint(from, nullptr);
  finger.timestamp = platform::RunLoop::main().now();
  recognizer.touchBegan(finger);
  finger.phase = ui::TouchPhase::Ended;
  finger.windowLocation = view.convertPoint(to, nullptr);
  finger.timestamp += seconds;
  recognizer.touchEnded(finger);
  recognizer.resetIfFinished();
}

}  // namespace brushsettingstest
