// One clone-stamp finger move on a 12-megapixel picture, by brush radius, in the layer and normal clone modes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/Tools/ClonestampPhotoEditorTool.h"
#include "editor_bench_session.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kTileSize = 512;
// The source sits this far left of the finger, so both stay inside the picture.
constexpr int kSourceOffset = 1200;
constexpr int kStep = 8;

// The editor with the picture open in the clone stamp.
struct Session {
  Session() : bench(kWidth, kHeight, kTileSize, mendora_test::opaquePatternPixels(kWidth, kHeight), KMenuCloneStamp) {
    tool = bench.tool<ClonestampPhotoEditorTool>();
    if (tool != nullptr) tool->doToolAction(21, 1, 1);
  }
  ImageSplit& image() { return bench.image(); }

  EditorBenchSession bench;
  ClonestampPhotoEditorTool* tool = nullptr;
};

Session& session() {
  static Session instance;
  return instance;
}

// Each iteration is one move event of kStep pixels along a row, painted as the finger move
// paints it (the source follows the finger). Software GL: a regression figure only.
void BM_CloneStampMove(benchmark::State& state) {
  Session& s = session();
  if (s.tool == nullptr) {
    state.SkipWithError("no headless OpenGL ES context or no clone stamp");
    return;
  }
  const int radius = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  s.tool->doToolAction(28, mode, 0);
  const int y = kHeight / 2, firstX = kSourceOffset + radius + kStep, lastX = kWidth - radius - kStep;
  int x = firstX;
  for (auto _ : state) {
    if (x + kStep > lastX) x = firstX;
    s.tool->cloneStamp(x + kStep, y, x, y, &s.image(), x + kStep - kSourceOffset, y, radius);
    x += kStep;
  }
  glFinish();
  if (mode == 0) {
    // The move's end now shows its source (earlier moves may have painted the source itself; the
    // last one did not, being far from it).
    std::vector<uint8_t> got(4), expected(4);
    s.image().getPixelsInRect(got.data(), x, y, 1, 1, 0, false);
    s.image().getPixelsInRect(expected.data(), x - kSourceOffset, y, 1, 1, 0, false);
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(got[c]) - int(expected[c])) > 1) state.SkipWithError("the stroke did not copy the source");
  } else if (!s.tool->hasTemporaryChanges()) {
    state.SkipWithError("the layer stroke left no change");
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CloneStampMove)
    ->ArgNames({"radius", "mode"})
    ->ArgsProduct({{20, 100, 300}, {3, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
