// Splitting a 24-megapixel RGBA photo into the editor's 512-pixel tiles and reading it back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kTileSize = 512;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// The headless context and the editor host every benchmark here draws through.
struct Session {
  Session() {
    if (!scope || !scope->isCurrent()) return;
    platform::GLContext::setEngineContext(context.get());  // the editor checks that its context is current
    editor.emplace();
  }
  ~Session() {
    editor.reset();
    platform::GLContext::setEngineContext(nullptr);
  }

  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> scope =
      context ? std::make_unique<platform::GLContext::CurrentScope>(*context) : nullptr;
  std::optional<mendora_test::TestPhotoEditor> editor;
  std::vector<uint8_t> photo = mendora_test::opaquePatternPixels(kWidth, kHeight);
};

Session& session() {
  static Session instance;
  return instance;
}

bool ready(benchmark::State& state) {
  if (session().scope && session().scope->isCurrent()) return true;
  state.SkipWithError("no headless OpenGL ES context");
  return false;
}

void setRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(kMegapixels * state.iterations(), benchmark::Counter::kIsRate);
}

// Upload of the whole photo into new tiles, as an image source fills the editor's image.
void BM_SplitIntoTiles(benchmark::State& state) {
  if (!ready(state)) return;
  std::vector<uint8_t>& photo = session().photo;
  std::unique_ptr<ImageSplit> image;
  for (auto _ : state) {
    state.PauseTiming();
    image = std::make_unique<ImageSplit>(kWidth, kHeight, kTileSize);
    state.ResumeTiming();
    image->setPixelsInRect(photo.data(), 0, 0, kWidth, kHeight, 0, false, nullptr, false);
  }
  std::vector<uint8_t> back(photo.size());
  image->getPixelsInRect(back.data(), 0, 0, kWidth, kHeight, 0, false);
  if (back != photo) state.SkipWithError("the tiles do not hold the photo's pixels");
  setRate(state);
}
BENCHMARK(BM_SplitIntoTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read-back of the whole photo from the tile textures (arg 0) or from the tiles' undo files (1).
void BM_ReadBack(benchmark::State& state) {
  if (!ready(state)) return;
  const bool fromUndoFiles = state.range(0) != 0;
  std::vector<uint8_t>& photo = session().photo;
  ImageSplit image(kWidth, kHeight, kTileSize);
  image.setPixelsInRect(photo.data(), 0, 0, kWidth, kHeight, 0, false, nullptr, false);
  if (fromUndoFiles) image.saveUndoFiles(0, 0);
  std::vector<uint8_t> back(photo.size());
  for (auto _ : state) image.getPixelsInRect(back.data(), 0, 0, kWidth, kHeight, 0, fromUndoFiles);
  if (back != photo) state.SkipWithError("the pixels read back differ from the photo");
  setRate(state);
}
BENCHMARK(BM_ReadBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
