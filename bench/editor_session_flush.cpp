// Flushing a full 512-tile editing session through the editor and the file store: the editor
// loads a 512-tile image, saving each tile's texture as an undo file (read back, handed to the
// store), writes the session documents, and the store's cache is flushed to disk. Reports the time
// to have it all on disk, the longest time one blob save kept the main thread in the store (past
// 301 MiB the store writes synchronously, after its 300 ms switch-off pause) and the load's time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "Sessions/SessionManagerImpl.h"
#include "platform/GLContext.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/FileStore.h"
#include "tests/support/RecordingUserInterface.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int KTileSide = 512;
constexpr int KColumns = 32;
constexpr int KRows = 16;
// Neighbouring tiles share one pixel.
constexpr int KWidth = KColumns * (KTileSide - 1) + 1;
constexpr int KHeight = KRows * (KTileSide - 1) + 1;
constexpr int64_t KTileBytes = int64_t{KTileSide} * KTileSide * 4;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Smooth photo-like pixels of the rows [top, top + rows) of the whole image.
std::vector<uint8_t> band(int top, int rows) {
  std::vector<uint8_t> pixels(static_cast<size_t>(KWidth) * rows * 4);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < KWidth; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * KWidth + x) * 4];
      const double shade = 0.5 + 0.25 * std::sin(x * 0.013) * std::cos((top + y) * 0.009);
      for (int channel = 0; channel < 3; ++channel) p[channel] = static_cast<uint8_t>(200 * shade + channel * 10);
      p[3] = 255;
    }
  return pixels;
}

// The file store, timing how long each blob save keeps its caller.
class TimingFileStore : public mendora_test::FileStore {
 public:
  using FileStore::FileStore;
  int saveUndoData(const void* data, int length) override {
    const auto before = Clock::now();
    const int id = FileStore::saveUndoData(data, length);
    longestSave = std::max(longestSave, Clock::now() - before);
    return id;
  }
  Clock::duration longestSave{};
};

// A temporary folder for the store and the user defaults, removed at the end.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "mendora-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// The headless context, the process's editor over a file store, and a 512-tile image to load.
struct EditorOverFileStore {
  EditorOverFileStore() {
    if (!scope || !scope->isCurrent()) return;
    platform::GLContext::setEngineContext(context.get());
    setenv("XDG_CONFIG_HOME", (folder.path / "config").c_str(), 1);
    display->setSize(1024, 768);
    editor = static_cast<PhotoEditorImpl*>(getPhotoEditor());
    editor->setUserInterface(new mendora_test::RecordingUserInterface(&files));
    editor->setDisplay(display.get());
    getSessionManager();
    split = std::make_unique<ImageSplit>(KWidth, KHeight, KTileSide);
    for (int top = 0; top < KHeight; top += KTileSide) {
      const int rows = std::min(KTileSide, KHeight - top);
      std::vector<uint8_t> pixels = band(top, rows);
      split->setPixelsInRect(pixels.data(), 0, top, KWidth, rows, 0, true, nullptr, false);
    }
  }
  ~EditorOverFileStore() {
    split.reset();
    if (editor) {
      editor->getLayerArray()->clear();
      destroyPhotoEditor();
    }
    platform::GLContext::setEngineContext(nullptr);
  }

  Folder folder;
  UndoStore store{(folder.path / "tmp").string(), std::make_unique<PosixUndoFileWriter>()};
  TimingFileStore files{store};
  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  std::unique_ptr<platform::GLContext::CurrentScope> scope =
      context ? std::make_unique<platform::GLContext::CurrentScope>(*context) : nullptr;
  std::unique_ptr<GLDisplay> display = createGLDisplay(1);
  PhotoEditorImpl* editor = nullptr;
  std::unique_ptr<ImageSplit> split;
};

void BM_FlushFullSessionThroughTheEditor(benchmark::State& state) {
  EditorOverFileStore session;
  if (!session.split || session.split->num_w * session.split->num_h != ImageSplit::KMaxTextures) {
    state.SkipWithError("no headless OpenGL ES context or no 512-tile image");
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    session.editor->onNewImageLoaded(session.split.get(), PhotoEditorImageTransform::KNone);
    const auto load = Clock::now() - start;
    session.editor->saveStateToSession();
    const bool flushed = session.store.flushCache(true);
    const auto elapsed = Clock::now() - start;

    state.PauseTiming();
    ImageSplit& image = *session.editor->getCurrentLayer()->getImageSplit();
    bool exact = flushed;
    std::vector<uint8_t> fromUndoFiles(static_cast<size_t>(KWidth) * KTileSide * 4);
    std::vector<uint8_t> fromTextures(fromUndoFiles.size());
    for (int top : {0, KHeight - KTileSide}) {
      image.getPixelsInRect(fromUndoFiles.data(), 0, top, KWidth, KTileSide, 0, true);
      image.getPixelsInRect(fromTextures.data(), 0, top, KWidth, KTileSide, 0, false);
      exact = exact && fromUndoFiles == fromTextures;
    }
    if (!exact) state.SkipWithError("the flushed session does not give back its tiles");
    state.counters["flush_ms"] = milliseconds(elapsed);
    state.counters["load_ms"] = milliseconds(load);
    state.counters["longest_blob_save_wait_ms"] = milliseconds(session.files.longestSave);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(ImageSplit::KMaxTextures) * KTileBytes / 1e6 /
                                                std::chrono::duration<double>(elapsed).count());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FlushFullSessionThroughTheEditor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
