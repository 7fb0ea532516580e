// Latency of the removal tool's spot tap on a 12-megapixel photo: from the tap's confirmation to its completion.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/Tools/DeviceTables.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"
#include "editor_bench_session.h"
#include "tests/support/BundleTextureLoader.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kTileSize = 512;
constexpr int kGrid = 100;
constexpr int kDotRadius = 4;
constexpr uint8_t kDot = 30;

// A smooth grey photo with a dark dot in the middle of every kGrid x kGrid cell.
std::vector<uint8_t> dottedPhoto() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int dx = x % kGrid - kGrid / 2;
      const int dy = y % kGrid - kGrid / 2;
      const bool dot = dx * dx + dy * dy <= kDotRadius * kDotRadius;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = p[1] = p[2] = dot ? kDot : static_cast<uint8_t>(150 + (x + y) * 50 / (kWidth + kHeight));
      p[3] = 255;
    }
  return pixels;
}

// The headless context and the editor with the photo open in the removal tool. Background steps
// run on the calling thread when the queue is drained, which measures their work, not a thread switch.
struct Session {
  Session()
      : bench(kWidth, kHeight, kTileSize, dottedPhoto(), KMenuRemoval, [this](mendora_test::TestPhotoEditor& e) {
          e.editor.setMargins(0, 0, 0, 0);
          e.editor.updateCanvasTimer(clock);
          e.ui.textureLoader = [](const std::string& name, int* width, int* height, int) {
            return mendora_test::loadBundleTexture(name, width, height);
          };
          e.ui.commandAnswer = [](int code, double x, double) {
            const int index = static_cast<int>(x);
            if (code == 6 && index >= 0 && index <= 4) return device_tables::deviceMetricRow(0).metrics[index];
            if (code == 155) return 64.0;  // the history thumbnail's width
            if (code == 156) return static_cast<double>(device_tables::KHistoryThumbnails);
            if (device_tables::isDeviceTableCode(code)) return device_tables::deviceTableValue(code, 0);
            return PhotoEditorAction::KNoValue;
          };
          auto queue = [this](int action, int endAction, double x, double y, double endX, double endY) {
            jobs.push_back([=, this] {
              editor().doAction(action, x, y);
              editor().doAction(endAction, endX, endY);
            });
          };
          e.ui.backgroundRunner = queue;
          e.ui.glBackgroundRunner = queue;
        }) {
    tool = bench.tool<RetouchPhotoEditorTool>();
    if (tool == nullptr) return;
    // The display's surface for the editor's frames.
    screen.emplace(mendora_test::TestPhotoEditor::kDisplayWidth, mendora_test::TestPhotoEditor::kDisplayHeight);
    editor().redraw();
  }
  ~Session() { screen.reset(); }
  PhotoEditorImpl& editor() { return bench.editor->editor; }
  ImageSplit& image() { return bench.image(); }
  void drain() {
    while (!jobs.empty()) {
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
  }
  void touch(float x, float y, EGLTouchType type) {
    const vect2<float> s = editor().imageToScreen(x, y);
    editor().onTouch(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)), type, 1, clock);
  }
  void advance(double seconds) {
    clock += seconds;
    editor().updateCanvasTimer(clock);
  }
  uint8_t red(int x, int y) {
    uint8_t pixel[4] = {0, 0, 0, 0};
    image().getPixelsInRect(pixel, x, y, 1, 1, 0, false);
    return pixel[0];
  }

  double clock = 1000;
  std::deque<std::function<void()>> jobs;
  EditorBenchSession bench;
  std::optional<mendora_test::RenderTarget> screen;
  RetouchPhotoEditorTool* tool = nullptr;
  int nextDot = 0;
};

Session& session() {
  static Session instance;
  return instance;
}

// One spot tap on a dot not tapped before: the confirmation commits it, the step and its
// completion remove it and record "Remove spots".
void BM_SpotTap(benchmark::State& state) {
  Session& s = session();
  if (s.tool == nullptr) {
    state.SkipWithError("no headless OpenGL ES context or no removal tool");
    return;
  }
  s.editor().doAction(15, KEditToolSpotTap, 0);
  s.editor().doAction(19, 21 * s.editor().getImageScale() + 0.5, 0);
  const int columns = kWidth / kGrid;
  const int dots = columns * (kHeight / kGrid);
  int x = 0;
  int y = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (s.nextDot >= dots) {
      state.SkipWithError("every dot was tapped");
      break;
    }
    x = s.nextDot % columns * kGrid + kGrid / 2;
    y = s.nextDot / columns * kGrid + kGrid / 2;
    ++s.nextDot;
    s.touch(static_cast<float>(x), static_cast<float>(y), KTouchBegan);
    s.advance(0.05);
    s.touch(static_cast<float>(x), static_cast<float>(y), KTouchEnded);
    s.advance(0.3);
    state.ResumeTiming();
    s.editor().needsRedraw();
    s.drain();
  }
  if (x > 0 && s.red(x, y) < 100) state.SkipWithError("the last dot was not removed");
}
BENCHMARK(BM_SpotTap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace
