// The compositor's frame time with 1,000 views in a window under SDL's offscreen driver: every
// layer changed, nothing changed, one view moved, one label's text changed, the first frame of a
// scroll view with 20 and 2,000 rows, and one scroll step. Prints one JSON line of medians in ms.
#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kWindowWidth = 1024, kWindowHeight = 768;
constexpr int kColumns = 40, kRows = 25;  // 1,000 views
constexpr double kRowHeight = 25;
constexpr int kVisibleRows = 30;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds of one frame: the change, then the window drawn and shown, the GL work finished.
double timeFrame(ui::Window& window, const std::function<void()>& change) {
  const auto start = std::chrono::steady_clock::now();
  change();
  window.render();
  window.present();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianFrame(ui::Window& window, int frames, const std::function<void(int frame)>& change) {
  std::vector<double> times;
  for (int frame = 0; frame < frames; ++frame) times.push_back(timeFrame(window, [&] { change(frame); }));
  return median(times);
}

// Half rounded coloured tiles (every tenth with a shadow), half labels, in a grid.
ui::View* addScene(ui::View& root, std::vector<ui::View*>& views, std::vector<ui::Label*>& labels) {
  ui::View* scene = root.addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, kWindowWidth, kWindowHeight}));
  const double cellWidth = kWindowWidth / kColumns, cellHeight = kWindowHeight / kRows;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const ui::Rect cell{(i % kColumns) * cellWidth + 2, (i / kColumns) * cellHeight + 4, cellWidth - 4, cellHeight - 8};
    if (i % 2 == 0) {
      auto tile = std::make_unique<ui::View>(cell);
      tile->setBackgroundColor(ui::Color::rgb(40 + i % 200, 120, 200 - i % 150));
      tile->layer().setCornerRadius(5);
      if (i % 20 == 0) {
        tile->layer().setShadowOpacity(0.5);
        tile->layer().setShadowOffset({0, 2});
      }
      views.push_back(scene->addSubview(std::move(tile)));
    } else {
      auto label = std::make_unique<ui::Label>(cell);
      label->setFont(ui::Font::systemFont(10));
      label->setText(std::to_string(i));
      labels.push_back(static_cast<ui::Label*>(scene->addSubview(std::move(label))));
      views.push_back(labels.back());
    }
  }
  return scene;
}

std::unique_ptr<ui::ScrollView> makeRows(int count) {
  auto scroll = std::make_unique<ui::ScrollView>(ui::Rect{0, 0, kWindowWidth, kRowHeight * kVisibleRows});
  scroll->setContentSize({kWindowWidth, kRowHeight * count});
  for (int row = 0; row < count; ++row) {
    auto label = std::make_unique<ui::Label>(ui::Rect{10, row * kRowHeight, kWindowWidth - 20, kRowHeight});
    label->setText("Row " + std::to_string(row) + " of the list");
    scroll->addSubview(std::move(label));
  }
  return scroll;
}

// The first frame of a new scroll view holding the rows (the views made beforehand, untimed).
double firstFrameOfRows(ui::Window& window, int count, int repeats) {
  std::vector<double> times;
  for (int repeat = 0; repeat < repeats; ++repeat) {
    std::unique_ptr<ui::ScrollView> rows = makeRows(count);
    ui::View* shown = nullptr;
    times.push_back(timeFrame(window, [&] { shown = window.rootView().addSubview(std::move(rows)); }));
    shown->removeFromSuperview();
    window.render();
  }
  return median(times);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--frames N]\n", argv[0]);
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  ui::Window* window = application->setWindow(ui::Window::create("compositor frames", {kWindowWidth, kWindowHeight}));
  if (!window) return 1;

  std::vector<ui::View*> views;
  std::vector<ui::Label*> labels;
  ui::View* scene = addScene(window->rootView(), views, labels);
  window->render();
  window->present();

  // Every view moved by a point and back: the whole tree composited again, nothing redrawn.
  const double full = medianFrame(*window, frames, [&](int frame) {
    const double step = frame % 2 == 0 ? 1 : -1;
    for (ui::View* view : views) view->setCenter({view->center().x + step, view->center().y});
  });
  const double unchanged = medianFrame(*window, frames, [](int) {});
  ui::View* small = views[kColumns * 10 + 10];
  const double moved = medianFrame(*window, frames, [&](int frame) {
    small->setCenter({small->center().x + (frame % 2 == 0 ? 3 : -3), small->center().y});
  });
  ui::Label* label = labels[labels.size() / 2];
  const double text = medianFrame(*window, frames, [&](int frame) { label->setText(std::to_string(frame)); });

  scene->setHidden(true);
  window->render();
  const int repeats = std::max(3, frames / 10);
  // Untimed: the rows' font is loaded and its glyphs cached once, by whichever case came first.
  firstFrameOfRows(*window, 20, 1);
  const double rows20 = firstFrameOfRows(*window, 20, repeats);
  const double rows2000 = firstFrameOfRows(*window, 2000, repeats);
  ui::ScrollView* rows = static_cast<ui::ScrollView*>(window->rootView().addSubview(makeRows(2000)));
  window->render();
  const double scroll = medianFrame(*window, frames, [&](int frame) {
    rows->setContentOffset({0, (frame % 2 == 0 ? 1 : 0) * kRowHeight * 3});
  });

  std::printf(
      "{\"views\": %zu, \"frames\": %d, \"full_ms\": %.3f, \"unchanged_ms\": %.3f, \"moved_ms\": %.3f, \"label_ms\": %.3f, "
      "\"rows20_first_ms\": %.3f, \"rows2000_first_ms\": %.3f, \"scroll_ms\": %.3f}\n",
      views.size(), frames, full, unchanged, moved, text, rows20, rows2000, scroll);
  return 0;
}
