// A removal through the real editor and removal tool on a 12-megapixel photo: latency from the run to its completion, its region read, the cancel, and the frames skipped meanwhile.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"
#include "algotest/algorithms/retouch/RetouchRegion.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/ToolUserInterface.h"
#include "editor_bench_session.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kTileSize = 512;
// Lasso points along the mark's outline are this far apart in image pixels.
constexpr int kOutlineStep = 20;

// The editor with the photo open in the removal tool; the tools' user interface plays the editing
// screen: its removal sequence and its render loop meanwhile.
struct Session {
  Session()
      : bench(kWidth, kHeight, kTileSize, mendora_test::opaquePatternPixels(kWidth, kHeight), KMenuRemoval,
              [this](mendora_test::TestPhotoEditor& opened) {
          // The screen's answers are needed from the tool's attachment on.
          tools.emplace(opened.ui, bench.context());
          opened.editor.setMargins(0, 0, 0, 0);
        }) {
    tool = bench.tool<RetouchPhotoEditorTool>();
    if (tool == nullptr) return;
    editor = &bench.editor->editor;
    ui = &bench.editor->ui;
    screen.emplace(mendora_test::TestPhotoEditor::kDisplayWidth, mendora_test::TestPhotoEditor::kDisplayHeight);
    editor->redraw();
    tools->drawFrame = [this] { editor->redraw(); };
    tools->frameListener = [this](bool drawn) {
      if (!drawn) ++skipped;
      if (onFrame) onFrame(drawn);
    };
  }
  ~Session() {
    tools.reset();
    screen.reset();
  }

  // Lassoes a side x side square at the photo's centre with one finger, once the previous
  // removal's cross-fade is over (touches are ignored while it runs).
  void markSquare(int side) {
    for (int frame = 0; frame < 2; ++frame) {
      clock += 1;
      editor->updateCanvasTimer(clock);
      editor->redraw();
    }
    const int x0 = (kWidth - side) / 2, y0 = (kHeight - side) / 2;
    std::vector<vect2<float>> outline;
    for (int t = 0; t < side; t += kOutlineStep) outline.push_back({float(x0 + t), float(y0)});
    for (int t = 0; t < side; t += kOutlineStep) outline.push_back({float(x0 + side), float(y0 + t)});
    for (int t = 0; t < side; t += kOutlineStep) outline.push_back({float(x0 + side - t), float(y0 + side)});
    for (int t = 0; t <= side; t += kOutlineStep) outline.push_back({float(x0), float(y0 + side - t)});
    auto touch = [&](vect2<float> p, EGLTouchType type) {
      clock += 0.05;
      editor->updateCanvasTimer(clock);
      const vect2<float> s = editor->imageToScreen(p.x, p.y);
      editor->onTouch(int(s.x + 0.5f), int(s.y + 0.5f), type, 1, clock);
    };
    touch(outline.front(), KTouchBegan);
    for (size_t i = 1; i < outline.size(); ++i) touch(outline[i], KTouchMoved);
    touch(outline.back(), KTouchEnded);
    clock += 1;
    editor->updateCanvasTimer(clock);
  }

  // Made while the session opens the photo (before bench's constructor ends), reset first.
  std::optional<mendora_test::ToolUserInterface> tools;
  EditorBenchSession bench;
  PhotoEditorImpl* editor = nullptr;
  mendora_test::RecordingUserInterface* ui = nullptr;
  std::optional<mendora_test::RenderTarget> screen;
  RetouchPhotoEditorTool* tool = nullptr;
  double clock = 1000;
  int skipped = 0;
  std::function<void(bool drawn)> onFrame;
};

Session& session() {
  static Session instance;
  return instance;
}

// The session, or null with the benchmark marked failed.
Session* sessionFor(benchmark::State& state) {
  Session& s = session();
  if (s.tool != nullptr) return &s;
  state.SkipWithError("no headless OpenGL ES context or no removal tool");
  return nullptr;
}

// One removal of a square mark: the editing screen's request (action 32, 37 on a background
// thread, the render loop meanwhile, 41 on the main thread). Each iteration marks anew.
void BM_RemovalLatency(benchmark::State& state) {
  Session* found = sessionFor(state);
  if (found == nullptr) return;
  Session& s = *found;
  const int side = static_cast<int>(state.range(0));
  int skipped = 0;
  for (auto _ : state) {
    s.markSquare(side);
    if (s.editor->doAction(32, 0, 0) != 1) {
      state.SkipWithError("the lasso marked nothing");
      return;
    }
    const int historyBefore = s.editor->getNumHistoryItems();
    s.skipped = 0;
    const auto start = std::chrono::steady_clock::now();
    s.ui->doUICommand(37, 1, 0);
    s.tools->finishBackgroundWork();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    skipped += s.skipped;
    if (s.editor->getNumHistoryItems() != historyBefore + 1) {
      state.SkipWithError("the removal recorded no history step");
      return;
    }
  }
  state.counters["frames skipped"] = benchmark::Counter(skipped, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RemovalLatency)->ArgName("mark")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The run's region read (its third step, under the GL lock while the render loop skips its
// frames): the removal region around a side x side mark read from the photo's tiles.
void BM_RegionRead(benchmark::State& state) {
  Session* found = sessionFor(state);
  if (found == nullptr) return;
  Session& s = *found;
  const int side = static_cast<int>(state.range(0));
  const int x0 = (kWidth - side) / 2, y0 = (kHeight - side) / 2;
  const algotest::ImageRect region = retouch::computeRetouchRegion(x0, y0, x0 + side, y0 + side, kWidth, kHeight);
  std::vector<unsigned char> pixels(static_cast<size_t>(region.width) * region.height * 4);
  for (auto _ : state) {
    s.bench.image().getPixelsInRect(pixels.data(), region.x, region.y, region.width, region.height, 0, false);
    benchmark::DoNotOptimize(pixels.data());
  }
  // The photo is opaque and a removal keeps it so: a transparent pixel is a tile the read missed.
  for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
    if (pixels[alpha] != 255) {
      state.SkipWithError("the region read gave transparent pixels");
      return;
    }
  state.counters["region pixels"] = static_cast<double>(region.width) * region.height;
}
BENCHMARK(BM_RegionRead)->ArgName("mark")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The cancel (action 40) sent from another thread once the algorithm reports progress, while the
// render loop goes on: the time until it returns, which is when the run has stopped, and the
// frames skipped meanwhile.
void BM_CancelLatency(benchmark::State& state) {
  Session* found = sessionFor(state);
  if (found == nullptr) return;
  Session& s = *found;
  const int side = static_cast<int>(state.range(0));
  int skipped = 0;
  for (auto _ : state) {
    s.markSquare(side);
    std::atomic<bool> cancelling{false};
    std::atomic<bool> first{true};
    double seconds = 0;
    std::thread canceller;
    s.ui->progressListener = [&](double) {
      if (!first.exchange(false)) return;
      canceller = std::thread([&] {
        cancelling = true;
        const auto start = std::chrono::steady_clock::now();
        s.editor->doAction(40, 0, 0);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cancelling = false;
      });
    };
    s.onFrame = [&](bool drawn) {
      if (!drawn && cancelling.load()) ++skipped;
    };
    s.ui->doUICommand(37, 1, 0);
    s.tools->finishBackgroundWork();
    s.onFrame = nullptr;
    s.ui->progressListener = nullptr;
    if (!canceller.joinable()) {
      state.SkipWithError("the run reported no progress to cancel at");
      return;
    }
    canceller.join();
    state.SetIterationTime(seconds);
    // The cancelled marking stays; clear it for the next iteration.
    s.editor->doAction(31, 0, 0);
  }
  state.counters["frames skipped"] = benchmark::Counter(skipped, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CancelLatency)->ArgName("mark")->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
