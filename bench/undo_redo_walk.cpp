// A 20-step undo/redo walk through the history of a 24-megapixel image: time per step and peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kTileSize = 512;
constexpr int kSteps = 20, kPatch = 700;

// Where edit `step` paints, and with what.
std::pair<int, int> patchOrigin(int step) {
  return {step * 277 % (kWidth - kPatch), step * 193 % (kHeight - kPatch)};
}

// The photo in one image layer and a history of kSteps edits, each a kPatch square of new pixels.
struct Session {
  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> scope =
      context ? std::make_unique<platform::GLContext::CurrentScope>(*context) : nullptr;
  std::optional<mendora_test::TestPhotoEditor> editor;
  std::optional<UndoRedoQueue> queue;
  ImageSplit* image = nullptr;

  Session() {
    if (!scope || !scope->isCurrent()) return;
    platform::GLContext::setEngineContext(context.get());  // the editor checks that its context is current
    editor.emplace();
    auto* layer = new ImageSplitLayer(-1);
    image = layer->getImageSplit();
    ImageSplit photo(kWidth, kHeight, kTileSize);
    image->copyGeometry(photo);
    std::vector<uint8_t> pixels = mendora_test::patternPixels(kWidth, kHeight, 1);
    image->setPixelsInRect(pixels.data(), 0, 0, kWidth, kHeight, 0, false, nullptr, false);
    editor->editor.getLayerArray()->insertLayer(layer, 0);
    editor->editor.getLayerArray()->setCanvasSize(kWidth, kHeight);
    image->saveUndoFiles(0, 0);
    queue.emplace();
    queue->initUndoRedoQueue(nullptr);
    for (int step = 0; step < kSteps; ++step) {
      std::vector<uint8_t> patch = mendora_test::patternPixels(kPatch, kPatch, step + 2);
      const auto [x, y] = patchOrigin(step);
      image->setPixelsInRect(patch.data(), x, y, kPatch, kPatch, 0, false, nullptr, false);
      queue->addChangedLayerActions(0, 0, true);
    }
  }
  // The history goes first: it holds references in the editor's bookkeeping.
  ~Session() {
    queue.reset();
    editor.reset();
    platform::GLContext::setEngineContext(nullptr);
  }
};

Session& session() {
  static Session instance;
  return instance;
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Undoes every step back to the photo, then redoes them all; the tiles follow from the undo files.
void BM_UndoRedoWalk(benchmark::State& state) {
  Session& s = session();
  if (!s.image) {
    state.SkipWithError("no headless OpenGL ES context");
    return;
  }
  const vect2<int> tiles = s.image->getNumTextures();
  const int* undoFiles = s.image->texture_presave_index;
  const std::vector<int> edited(undoFiles, undoFiles + tiles.x * tiles.y);
  for (auto _ : state) {
    for (int step = 0; step < kSteps; ++step)
      if (!s.queue->doUndo()) state.SkipWithError("an undo was refused");
    for (int step = 0; step < kSteps; ++step)
      if (!s.queue->doRedo()) state.SkipWithError("a redo was refused");
  }
  const std::vector<int> after(undoFiles, undoFiles + tiles.x * tiles.y);
  std::vector<uint8_t> last(static_cast<size_t>(kPatch) * kPatch * 4);
  const auto [x, y] = patchOrigin(kSteps - 1);
  s.image->getPixelsInRect(last.data(), x, y, kPatch, kPatch, 0, false);
  if (after != edited || last != mendora_test::patternPixels(kPatch, kPatch, kSteps + 1))
    state.SkipWithError("the walk did not come back to the last edit");
  state.counters["steps/s"] = benchmark::Counter(2.0 * kSteps * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["history_MB"] = s.queue->getSizeOnDisk() / 1e6;
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_UndoRedoWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
