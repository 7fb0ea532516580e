// How fast the brush settings open and follow a finger, in a window under SDL's offscreen driver:
// the time from the settings container's show request to the first composited frame that shows
// the panel, for each kind on a phone and a tablet profile (the font fitting lays out many sizes
// per title), and the compositor's frame time while a mouse drags the size slider across its
// range in 60 steps with the preview following. Animations run on a virtual clock advanced one
// display frame per frame; times are wall-clock. Prints one JSON line, times in ms.
#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/SysInfoTestApi.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

struct BrushBenchKind {
  const char* name;
  int count, type;
};
const BrushBenchKind kBrushBenchKinds[] = {{"adjust", 3, 1}, {"remove", 1, 0}, {"lines", 0, 2}, {"mirroring", 0, 3}};

struct BrushBenchProfile {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  double width, height;
};
const BrushBenchProfile kBrushBenchProfiles[] = {{"phone", platform::UserInterfaceIdiom::Phone, 375, 667},
                                                 {"tablet", platform::UserInterfaceIdiom::Pad, 768, 1024}};

// Counts the values reported, to show that the drag reached the container's delegate.
class BrushBenchDelegate : public SettingsContainerViewDelegate {
 public:
  void handleSettingsPanelDisappear() override {}
  void settingsSliderValueChanged(float, int) override { ++reports; }
  int reports = 0;
};

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  return values[index];
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class BrushBench {
 public:
  BrushBench(platform::VirtualClock& clock, ui::Application& application) : m_clock(clock), m_application(application) {}

  // One display frame: the clock moves, due work runs, the window is composited and shown.
  void frame() {
    m_clock.advance(kFrame);
    m_application.runLoop().runPending();
    ui::Window& window = *m_application.window();
    window.render();
    window.present();
    glFinish();
  }

  // The free area between a 44-point top bar and a 60-point bottom bar.
  std::unique_ptr<SettingsContainerView> show(const ui::Size& screen, int count, int type) {
    auto container = std::make_unique<SettingsContainerView>(ui::Rect{0, 44, screen.width, screen.height - 104});
    container->setDelegate(&m_delegate);
    container->showBrushSettingsView(count, type, "Brush Settings", true, &m_application.window()->rootView());
    return container;
  }

  void close(std::unique_ptr<SettingsContainerView> container) {
    container->hidePanels();
    container.reset();
    for (int i = 0; i < 20; ++i) frame();
  }

  double medianOpening(const ui::Size& screen, const BrushBenchKind& kind, int repeats) {
    std::vector<double> times;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<SettingsContainerView> container = show(screen, kind.count, kind.type);
      frame();
      times.push_back(millisecondsSince(start));
      close(std::move(container));
    }
    return percentile(times, 0.5);
  }

  void mouse(uint32_t type, double x, double y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<int>(x), event.motion.y = static_cast<int>(y);
    } else {
      event.button.button = SDL_BUTTON_LEFT, event.button.x = static_cast<int>(x), event.button.y = static_cast<int>(y);
    }
    SDL_PushEvent(&event);
  }

  // Frame times of sweeps of the size slider's thumb from one end of its track to the other and
  // back, 60 steps each way.
  std::vector<double> dragFrames(SettingsContainerView& container, int sweeps) {
    CustomSliderView* slider = container.panel()->slider(kBrushParameterSize);
    const ui::Point left = slider->convertPoint({0, slider->bounds().size.height / 2}, nullptr);
    const double width = slider->bounds().size.width;
    std::vector<double> times;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
      const ui::Rect thumb = slider->thumbRect();
      const ui::Point grab = slider->convertPoint({thumb.midX(), thumb.midY()}, nullptr);
      mouse(SDL_MOUSEBUTTONDOWN, grab.x, grab.y);
      frame();
      const double target = sweep % 2 == 0 ? left.x + width : left.x;
      for (int step = 1; step <= 60; ++step) {
        const auto start = std::chrono::steady_clock::now();
        mouse(SDL_MOUSEMOTION, grab.x + (target - grab.x) * step / 60.0, grab.y);
        frame();
        times.push_back(millisecondsSince(start));
      }
      mouse(SDL_MOUSEBUTTONUP, target, grab.y);
      frame();
    }
    return times;
  }

 private:
  platform::VirtualClock& m_clock;
  ui::Application& m_application;
  BrushBenchDelegate m_delegate;

 public:
  int reports() const { return m_delegate.reports; }
};

}  // namespace

int main(int argc, char** argv) {
  int repeats = 20;
  int sweeps = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--sweeps") == 0 && i + 1 < argc) {
      sweeps = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--repeats N] [--sweeps N]\n", argv[0]);
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  BrushBench bench(clock, *application);

  std::string opening;
  std::vector<double> drag;
  for (const BrushBenchProfile& profile : kBrushBenchProfiles) {
    const SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(profile.idiom, profile.width, profile.height, 2));
    const ui::Size screen{profile.width, profile.height};
    if (!application->setWindow(ui::Window::create("brush settings", screen))) return 1;
    application->launch(std::nullopt);
    bench.frame();
    // Untimed: fonts and pictures loaded once, by whichever kind came first.
    bench.close(bench.show(screen, 3, 1));
    for (const BrushBenchKind& kind : kBrushBenchKinds) {
      char entry[96];
      std::snprintf(entry, sizeof entry, "%s\"open_%s_%s_ms\": %.3f", opening.empty() ? "" : ", ", profile.name, kind.name,
                    bench.medianOpening(screen, kind, repeats));
      opening += entry;
    }
    if (profile.idiom == platform::UserInterfaceIdiom::Phone) {
      std::unique_ptr<SettingsContainerView> container = bench.show(screen, 3, 1);
      for (int i = 0; i < 20; ++i) bench.frame();
      drag = bench.dragFrames(*container, sweeps);
      bench.close(std::move(container));
    }
  }
  std::printf(
      "{\"repeats\": %d, %s, \"drag_frames\": %zu, \"drag_reports\": %d, \"drag_median_ms\": %.3f, "
      "\"drag_p99_ms\": %.3f}\n",
      repeats, opening.c_str(), drag.size(), bench.reports(), percentile(drag, 0.5), percentile(drag, 0.99));
  // The figures mean something only if the drag moved the slider.
  if (bench.reports() == 0) {
    std::fprintf(stderr, "the drag reached no slider\n");
    return 1;
  }
  return 0;
}
