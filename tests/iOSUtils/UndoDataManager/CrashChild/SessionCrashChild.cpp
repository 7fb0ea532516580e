// The child process of the crash test: edits a small image in the editor over the file store and
// reports each edit once it is flushed, or restores the last session and says which edit it holds.
//   SessionCrashChild edit <folder> <cache|nocache> <accelerate|plain>
//   SessionCrashChild restore <folder>
// Edit k fills the whole image with the pattern of seed k; the restore prints the seed whose
// pattern every pixel of the restored image shows, or -1 when no single seed fits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "Sessions/SessionManagerImpl.h"
#include "platform/GLContext.h"
#include "platform/HeadlessGLContext.h"
#include "platform/UserDefaults.h"
#include "tests/support/FileStore.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int KWidth = 1100;
constexpr int KHeight = 300;
constexpr int KMaxEdits = 200;
constexpr int KMaxSeed = KMaxEdits + 1;

int edit(PhotoEditorImpl& editor, UndoStore& store, bool cache, bool accelerate) {
  std::vector<uint8_t> pixels = mendora_test::patternPixels(KWidth, KHeight, 0);
  ImageSplit split(KWidth, KHeight, 512);
  split.setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
  editor.onNewImageLoaded(&split, PhotoEditorImageTransform::KNone);
  if (!store.flushCache(true)) return 1;
  platform::setLastSessionId(getSessionManager()->getActiveSessionId());
  ImageSplit* image = editor.getCurrentLayer()->getImageSplit();
  for (int k = 1; k <= KMaxEdits; ++k) {
    // The store turns its cache on again whenever its writer has caught up.
    if (!cache) store.setCacheEnabled(false);
    pixels = mendora_test::patternPixels(KWidth, KHeight, k);
    image->setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
    image->saveUndoFiles(0, 0);
    editor.saveStateToSession();
    if (accelerate) store.accelerateSave();
    if (!store.flushCache(true)) return 1;
    std::printf("%d\n", k);
    std::fflush(stdout);
  }
  return 0;
}

int restore(PhotoEditorImpl& editor) {
  if (!getSessionManager()->restoreLastSession()) {
    std::printf("not restored\n");
    return 1;
  }
  PhotoEditorLayer* layer = editor.getCurrentLayer();
  ImageSplit* image = layer ? layer->getImageSplit() : nullptr;
  if (!image || image->image_width != KWidth || image->image_height != KHeight) {
    std::printf("no image\n");
    return 1;
  }
  std::vector<uint8_t> restored(static_cast<size_t>(KWidth) * KHeight * 4);
  image->getPixelsInRect(restored.data(), 0, 0, KWidth, KHeight, 0, true);
  int seed = -1;
  for (int k = 0; k <= KMaxSeed && seed < 0; ++k)
    if (mendora_test::patternPixels(KWidth, KHeight, k) == restored) seed = k;
  std::printf("%d\n", seed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if ((mode != "edit" || argc != 5) && (mode != "restore" || argc != 3)) {
    std::fprintf(stderr, "usage: %s edit <folder> <cache|nocache> <accelerate|plain> | restore <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[2];
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  if (!context) return 3;
  platform::GLContext::CurrentScope scope(*context);
  platform::GLContext::setEngineContext(context.get());
  registerPhotoEditorSessionTypes();

  UndoStore store(folder + "/tmp", std::make_unique<PosixUndoFileWriter>());
  store.completeInterruptedSaves();
  mendora_test::FileStore files(store);
  std::unique_ptr<GLDisplay> display = createGLDisplay(1);
  display->setSize(1024, 768);
  auto& editor = *static_cast<PhotoEditorImpl*>(getPhotoEditor());
  editor.setUserInterface(new mendora_test::RecordingUserInterface(&files));
  editor.setDisplay(display.get());
  const int status = mode == "restore" ? restore(editor)
                                       : edit(editor, store, std::string(argv[3]) == "cache", std::string(argv[4]) == "accelerate");
  editor.getLayerArray()->clear();
  destroyPhotoEditor();
  platform::GLContext::setEngineContext(nullptr);
  return status;
}
