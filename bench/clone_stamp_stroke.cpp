// One clone-stamp finger move on a 12-megapixel picture, by brush radius, in the layer and normal clone modes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/ClonestampPhotoEditorTool.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "platform/HeadlessGLContext.h"
#include "tests/common/OpenGL/PhotoEditor/PhotoEditorImplTestApi.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kTileSize = 512;
// The source sits this far left of the finger, so both stay inside the picture.
constexpr int kSourceOffset = 1200;
constexpr int kStep = 8;

// The headless context and the editor with the picture open in the clone stamp.
struct Session {
  Session() {
    if (!scope || !scope->isCurrent()) return;
    platform::GLContext::setEngineContext(context.get());
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);
    registerPhotoEditorSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    g_programs.init();
    editor.emplace();
    std::vector<uint8_t> pixels = mendora_test::opaquePatternPixels(kWidth, kHeight);
    ImageSplit split(kWidth, kHeight, kTileSize);
    split.setPixelsInRect(pixels.data(), 0, 0, kWidth, kHeight, 0, false, nullptr, false);
    editor->editor.onNewImageLoaded(&split, static_cast<PhotoEditorImageTransform::Transform>(0));
    if (!editor->editor.switchToMenu(KMenuCloneStamp, true)) return;
    tool = dynamic_cast<ClonestampPhotoEditorTool*>(PhotoEditorImplTestApi::activeTool(editor->editor));
    if (tool != nullptr) tool->doToolAction(21, 1, 1);
  }
  ~Session() {
    if (editor) editor->editor.getLayerArray()->clear();
    editor.reset();
    installPhotoEditorToolFactory(nullptr);
    platform::GLContext::setEngineContext(nullptr);
  }
  ImageSplit& image() { return *editor->editor.getCurrentLayer()->getImageSplit(); }

  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> scope =
      context ? std::make_unique<platform::GLContext::CurrentScope>(*context) : nullptr;
  std::optional<mendora_test::TestPhotoEditor> editor;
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
