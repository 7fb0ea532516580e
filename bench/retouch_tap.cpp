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

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/DeviceTables.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"
#include "platform/HeadlessGLContext.h"
#include "tests/common/OpenGL/PhotoEditor/PhotoEditorImplTestApi.h"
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
  Session() {
    if (!scope || !scope->isCurrent()) return;
    platform::GLContext::setEngineContext(context.get());
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);
    registerPhotoEditorSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    g_programs.init();
    editor.emplace();
    editor->editor.setMargins(0, 0, 0, 0);
    editor->editor.updateCanvasTimer(clock);
    editor->ui.textureLoader = [](const std::string& name, int* width, int* height, int) {
      return mendora_test::loadBundleTexture(name, width, height);
    };
    editor->ui.commandAnswer = [](int code, double x, double) {
      const int index = static_cast<int>(x);
      if (code == 6 && index >= 0 && index <= 4) return device_tables::deviceMetricRow(0).metrics[index];
      if (code == 155) return 64.0;  // the history thumbnail's width
      if (code == 156) return static_cast<double>(device_tables::KHistoryThumbnails);
      if (device_tables::isDeviceTableCode(code)) return device_tables::deviceTableValue(code, 0);
      return PhotoEditorAction::KNoValue;
    };
    auto queue = [this](int action, int endAction, double x, double y, double endX, double endY) {
      jobs.push_back([=, this] {
        editor->editor.doAction(action, x, y);
        editor->editor.doAction(endAction, endX, endY);
      });
    };
    editor->ui.backgroundRunner = queue;
    editor->ui.glBackgroundRunner = queue;
    std::vector<uint8_t> pixels = dottedPhoto();
    ImageSplit split(kWidth, kHeight, kTileSize);
    split.setPixelsInRect(pixels.data(), 0, 0, kWidth, kHeight, 0, false, nullptr, false);
    editor->editor.onNewImageLoaded(&split, static_cast<PhotoEditorImageTransform::Transform>(0));
    if (!editor->editor.switchToMenu(KMenuRemoval, true)) return;
    tool = dynamic_cast<RetouchPhotoEditorTool*>(PhotoEditorImplTestApi::activeTool(editor->editor));
    // The display's surface for the editor's frames.
    screen.emplace(mendora_test::TestPhotoEditor::kDisplayWidth, mendora_test::TestPhotoEditor::kDisplayHeight);
    editor->editor.redraw();
  }
  ~Session() {
    if (editor) editor->editor.getLayerArray()->clear();
    editor.reset();
    screen.reset();
    installPhotoEditorToolFactory(nullptr);
    platform::GLContext::setEngineContext(nullptr);
  }
  ImageSplit& image() { return *editor->editor.getCurrentLayer()->getImageSplit(); }
  void drain() {
    while (!jobs.empty()) {
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
  }
  void touch(float x, float y, EGLTouchType type) {
    const vect2<float> s = editor->editor.imageToScreen(x, y);
    editor->editor.onTouch(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)), type, 1, clock);
  }
  void advance(double seconds) {
    clock += seconds;
    editor->editor.updateCanvasTimer(clock);
  }
  uint8_t red(int x, int y) {
    uint8_t pixel[4] = {0, 0, 0, 0};
    image().getPixelsInRect(pixel, x, y, 1, 1, 0, false);
    return pixel[0];
  }

  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> scope =
      context ? std::make_unique<platform::GLContext::CurrentScope>(*context) : nullptr;
  std::optional<mendora_test::TestPhotoEditor> editor;
  std::optional<mendora_test::RenderTarget> screen;
  RetouchPhotoEditorTool* tool = nullptr;
  std::deque<std::function<void()>> jobs;
  double clock = 1000;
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
  s.editor->editor.doAction(15, KEditToolSpotTap, 0);
  s.editor->editor.doAction(19, 21 * s.editor->editor.getImageScale() + 0.5, 0);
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
    s.editor->editor.needsRedraw();
    s.drain();
  }
  if (x > 0 && s.red(x, y) < 100) state.SkipWithError("the last dot was not removed");
}
BENCHMARK(BM_SpotTap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace
