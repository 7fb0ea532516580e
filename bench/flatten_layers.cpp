// Flattening a 24-megapixel picture through the editor's draw buffer into an RGBA array.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorDrawBuffer.h"
#include "OpenGL/PhotoEditor/PhotoEditorDrawBufferOwner.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kTileSize = 512;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// One value of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unreadable.
long statusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  return 0;
}

// Starts the peak resident size over from the current one (Linux 4.0 and later).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The picture: one opaque layer over a 6000 x 4000 tiled image.
class Picture : public PhotoEditorDrawBufferOwner {
 public:
  Picture() {
    std::vector<uint8_t> pixels = mendora_test::opaquePatternPixels(kWidth, kHeight);
    image.setPixelsInRect(pixels.data(), 0, 0, kWidth, kHeight, 0, false, nullptr, false);
    image.getPixelsInRect(pixels.data(), 0, 0, kWidth, kHeight, 0, false);
    tilePixels = std::move(pixels);
    layers->insertLayer(ImageSplitLayer::createImageLayerFromTextures(&image), 0);
    layers->setCanvasSize(kWidth, kHeight);
  }
  ~Picture() override { layers->clear(); }

  PhotoEditorLayerArray* getLayerArray() override { return layers.get(); }
  int getImageWidth() override { return kWidth; }
  int getImageHeight() override { return kHeight; }

  ImageSplit image{kWidth, kHeight, kTileSize};
  std::unique_ptr<PhotoEditorLayerArray> layers{PhotoEditorLayerArray::createLayerArray()};
  std::vector<uint8_t> tilePixels;
};

// The headless context, the editor host, the programs and the draw buffer.
struct Session {
  Session() {
    if (!scope || !scope->isCurrent()) return;
    platform::GLContext::setEngineContext(context.get());  // the drawing calls draw only on the engine's context
    editor.emplace();
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);  // the build's bundle unless told otherwise
    g_programs.init();
    picture = std::make_unique<Picture>();
    buffer = std::make_unique<PhotoEditorDrawBuffer>(*picture);
    buffer->recreateGLResources();
    buffer->rememberDisplayFramebuffer();
  }
  ~Session() {
    buffer.reset();
    picture.reset();
    editor.reset();
    platform::GLContext::setEngineContext(nullptr);
  }

  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> scope =
      context ? std::make_unique<platform::GLContext::CurrentScope>(*context) : nullptr;
  std::optional<mendora_test::TestPhotoEditor> editor;
  std::unique_ptr<Picture> picture;
  std::unique_ptr<PhotoEditorDrawBuffer> buffer;
};

Session& session() {
  static Session instance;
  return instance;
}

// All layers at their own resolution, read in 1024-pixel bands and chunks through the one
// 1024 x 1024 buffer. On software GL the time is a regression figure only. peak_MB is how far
// the resident size rose above its level at the start, the output array already in place.
void BM_FlattenToRGBA(benchmark::State& state) {
  Session& s = session();
  if (!s.buffer) {
    state.SkipWithError("no headless OpenGL ES context");
    return;
  }
  std::vector<uint8_t> output(s.picture->tilePixels.size(), 0);
  const long startKilobytes = statusKilobytes("VmRSS");
  resetPeakMemory();
  bool flattened = true;
  for (auto _ : state)
    flattened = flattened && s.buffer->saveLayersToImage(0, 0, kWidth, kHeight, output.data(), -1, -1, 0);
  const long peakKilobytes = statusKilobytes("VmHWM");
  if (!flattened || output != s.picture->tilePixels) state.SkipWithError("the flattened pixels differ from the tiles");
  state.counters["MP/s"] =
      benchmark::Counter(kMegapixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = static_cast<double>(peakKilobytes - startKilobytes) / 1024.0;
}
BENCHMARK(BM_FlattenToRGBA)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
