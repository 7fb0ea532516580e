// The settings container in an offscreen window, driven by SDL's mouse as a person drives it.
#include "ApplicationFixture.h"
#include "BrushRadiusCirclePanelTestApi.h"
#include "BrushSettingsTestSupport.h"

#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "platform/ui/Window.h"
#include "tests/support/SdlMouseEvent.h"

#include <SDL2/SDL.h>

namespace {

// Counts disappear notifications and records each slider report as a (value, parameter) pair.
class SettingsContainerWindowDelegate : public SettingsContainerViewDelegate {
 public:
  void handleSettingsPanelDisappear() override { ++disappearances; }
  void settingsSliderValueChanged(float value, int parameter) override { values.emplace_back(value, parameter); }
  int disappearances = 0;
  std::vector<std::pair<float, int>> values;
};

class SettingsContainerViewWindowTest : public uitest::ApplicationTest {
 protected:
  // Opens a 375 by 667 window, launches the application, and shows three sliders of kind 1 in the
  // area below a 64-point top. It then waits 0.35 s, so every test starts with the fades finished.
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    window = &openWindow({375, 667});
    application->launch(std::nullopt);
    container = std::make_unique<SettingsContainerView>(ui::Rect{0, 64, 375, 523});
    container->setDelegate(&delegate);
    container->showBrushSettingsView(3, 1, "Brush Settings", true, &window->rootView());
    advance(0.35);
  }

  // Advances the virtual clock in 1/60 s frames and runs pending run-loop work after each one.
  // Because the frames are summed as doubles, 0.35 s takes 21 or 22 frames.
  void advance(double seconds) {
    for (double run = 0; run < seconds; run += 1.0 / 60) {
      clock.advance(1.0 / 60);
      application->runLoop().runPending();
    }
  }
  // A mouse event at a point of the window, delivered as the run loop delivers SDL's queue.
  void mouse(uint32_t type, ui::Point at) {
    // The coordinates are truncated to whole pixels for SDL. An ASSERT failure here ends only this
    // helper, not the calling test.
    SDL_Event event = testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    application->runLoop().runPending();
  }

  const testsupport::ScopedEnvironment language{"LANGUAGE", "en"};
  const SysInfoTestApi::ScopedProfile device{brushsettingstest::phone375()};
  // Read at construction, before SetUp shows any panel, so the tests can check that every
  // animation has ended.
  const int counterBefore = g_ui_animation_counter;
  ui::Window* window = nullptr;
  SettingsContainerWindowDelegate delegate;
  std::unique_ptr<SettingsContainerView> container;
};

TEST_F(SettingsContainerViewWindowTest, DraggingAThumbReportsEachChangeOnceWithTheSlidersIdAndThePreviewFollows) {
  CustomSliderView* size = container->panel()->slider(kBrushParameterSize);
  const ui::Rect thumb = size->thumbRect();
  // Converts the thumb's centre out of the slider's coordinates, so the press lands on the thumb.
  const ui::Point start = size->convertPoint({thumb.midX(), thumb.midY()}, nullptr);
  mouse(SDL_MOUSEBUTTONDOWN, start);
  // Six 10-pixel moves to the left, each followed by one frame of time.
  for (int step = 1; step <= 6; ++step) {
    mouse(SDL_MOUSEMOTION, {start.x - 10 * step, start.y});
    clock.advance(1.0 / 60);
  }
  mouse(SDL_MOUSEBUTTONUP, {start.x - 60, start.y});

  ASSERT_EQ(delegate.values.size(), 6u);
  // Starting from 50, the first report must already be below 50, and each later report must be
  // smaller than the one before.
  float previous = 50;
  for (const auto& [value, id] : delegate.values) {
    EXPECT_EQ(id, kBrushParameterSize);
    EXPECT_LT(value, previous);
    previous = value;
  }
  BrushRadiusCirclePanelTestApi preview(*container->previewView()->radiusPanel());
  // The preview ring's width is the last reported size truncated.
  EXPECT_EQ(preview.ring().frame().size.width, std::trunc(delegate.values.back().first));
  EXPECT_EQ(container->panel()->valueLabel(kBrushParameterSize)->text(), brushSizeValueText(delegate.values.back().first));
}

TEST_F(SettingsContainerViewWindowTest, AClickOnThePreviewClosesAllLayersWithFadesAndTellsTheDelegateOnce) {
  const ui::Rect preview = container->previewView()->frame();
  const size_t before = window->rootView().subviews().size();
  mouse(SDL_MOUSEBUTTONDOWN, {preview.midX(), preview.midY()});
  mouse(SDL_MOUSEBUTTONUP, {preview.midX(), preview.midY()});
  EXPECT_EQ(delegate.disappearances, 1);
  // The layers stay in the root view until their 0.2 s fades end.
  EXPECT_EQ(window->rootView().subviews().size(), before) << "fading for 0.2 s";
  // A second click during the fade must not notify the delegate again.
  mouse(SDL_MOUSEBUTTONDOWN, {preview.midX(), preview.midY()});
  mouse(SDL_MOUSEBUTTONUP, {preview.midX(), preview.midY()});
  advance(0.25);
  EXPECT_EQ(delegate.disappearances, 1);
  // The fades remove three views: the preview, the panel and the strip.
  EXPECT_EQ(window->rootView().subviews().size(), before - 3);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(SettingsContainerViewWindowTest, ADownwardSwipeOnThePreviewClosesAllLayers) {
  const ui::Rect preview = container->previewView()->frame();
  const size_t before = window->rootView().subviews().size();
  mouse(SDL_MOUSEBUTTONDOWN, {preview.midX(), preview.minY() + 10});
  // Four 30-pixel steps down, 0.02 s apart, make a 120-pixel downward swipe.
  for (int step = 1; step <= 4; ++step) {
    clock.advance(0.02);
    mouse(SDL_MOUSEMOTION, {preview.midX(), preview.minY() + 10 + 30 * step});
  }
  mouse(SDL_MOUSEBUTTONUP, {preview.midX(), preview.minY() + 130});
  EXPECT_EQ(delegate.disappearances, 1);
  advance(0.25);
  EXPECT_EQ(window->rootView().subviews().size(), before - 3);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

}  // namespace
