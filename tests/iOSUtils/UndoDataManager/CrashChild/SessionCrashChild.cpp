// The child process of the crash test: edits a small image in the editor over the file store,
// recording each edit in an undo history saved with the session, and reports each edit once it is
// flushed; or restores the last session and its history and says what they hold.
//   SessionCrashChild edit <folder> <cache|nocache> <accelerate|plain>
//   SessionCrashChild restore <folder>
//   SessionCrashChild continue <folder>
// Edit k fills the whole image with the pattern of seed k. Every image is named by the seed whose
// pattern every pixel shows, or -1 when no single seed fits. The restore prints the restored
// image, then on a second line the images of a walk through the history: undoing down to the
// initial image, then redoing every record. Continue restores, prints the restored image, makes
// one more edit (seed 1000), undoes down to the initial image and redoes the first record,
// printing the image after each step on a second line, then saves, flushes and prints "flushed".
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
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "Sessions/SessionManagerImpl.h"
#include "Sessions/TopSessionStorage.h"
#include "platform/GLContext.h"
#include "platform/HeadlessGLContext.h"
#include "platform/ProgramName.h"
#include "platform/UserDefaults.h"
#include "tests/support/FileStore.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

constexpr int KWidth = 1100;
constexpr int KHeight = 300;
constexpr int KMaxEdits = 200;
constexpr int KMaxSeed = KMaxEdits + 1;
constexpr int KAfterRestoreSeed = 1000;
// The history's place in the session: the active document, which the editor leaves alone while
// no tool is active, and which is committed together with the main one.
const char* const KHistoryKey = "history";

// The seed whose pattern the current image shows, or -1.
int shownSeed(PhotoEditorImpl& editor) {
  ImageSplit* image = editor.getCurrentLayer()->getImageSplit();
  std::vector<uint8_t> shown(static_cast<size_t>(KWidth) * KHeight * 4);
  image->getPixelsInRect(shown.data(), 0, 0, KWidth, KHeight, 0, true);
  for (int k = 0; k <= KMaxSeed; ++k)
    if (mendora_test::patternPixels(KWidth, KHeight, k) == shown) return k;
  return mendora_test::patternPixels(KWidth, KHeight, KAfterRestoreSeed) == shown ? KAfterRestoreSeed : -1;
}

// Fills the whole image with the pattern of seed and records the change in the history.
void editImage(PhotoEditorImpl& editor, UndoRedoQueue& history, int seed) {
  std::vector<uint8_t> pixels = mendora_test::patternPixels(KWidth, KHeight, seed);
  editor.getCurrentLayer()->getImageSplit()->setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false, nullptr,
                                                             false);
  history.addChangedLayerActions(0, 0, true);
}

// Writes the editor and its history into one session save, so both land on disk together.
void saveSession(PhotoEditorImpl& editor, UndoRedoQueue& history) {
  getSessionManager()->getActiveStorage()->serializeObject(KHistoryKey, &history, false);
  editor.saveStateToSession();
}

int edit(PhotoEditorImpl& editor, UndoStore& store, bool cache, bool accelerate) {
  std::vector<uint8_t> pixels = mendora_test::patternPixels(KWidth, KHeight, 0);
  ImageSplit split(KWidth, KHeight, 512);
  split.setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
  editor.onNewImageLoaded(&split, PhotoEditorImageTransform::KNone);
  split.discardTexturesAndUndoFiles();
  UndoRedoQueue history;
  history.initUndoRedoQueue(nullptr);
  saveSession(editor, history);
  if (!store.flushCache(true)) return 1;
  platform::setLastSessionId(getSessionManager()->getActiveSessionId());
  for (int k = 1; k <= KMaxEdits; ++k) {
    // The store turns its cache on again whenever its writer has caught up.
    if (!cache) store.setCacheEnabled(false);
    editImage(editor, history, k);
    saveSession(editor, history);
    if (accelerate) store.accelerateSave();
    if (!store.flushCache(true)) return 1;
    std::printf("%d\n", k);
    std::fflush(stdout);
  }
  return 0;
}

// Restores the editor and reads the history saved with it; false, with a line saying so, when
// either is missing.
bool restoreSession(PhotoEditorImpl& editor, UndoRedoQueue& history) {
  if (!getSessionManager()->restoreLastSession()) {
    std::printf("not restored\n");
    return false;
  }
  PhotoEditorLayer* layer = editor.getCurrentLayer();
  ImageSplit* image = layer ? layer->getImageSplit() : nullptr;
  if (!image || image->image_width != KWidth || image->image_height != KHeight) {
    std::printf("no image\n");
    return false;
  }
  auto* storage = static_cast<TopSessionStorage*>(getSessionManager()->getActiveStorage());
  history.initUndoRedoQueue(nullptr);
  storage->setLoading(true);
  storage->serializeObject(KHistoryKey, &history, false);
  storage->setLoading(false);
  std::printf("%d\n", shownSeed(editor));
  return true;
}

void printStep(PhotoEditorImpl& editor) { std::printf("%d ", shownSeed(editor)); }

int restore(PhotoEditorImpl& editor) {
  UndoRedoQueue history;
  if (!restoreSession(editor, history)) return 1;
  while (history.doUndo()) printStep(editor);
  while (history.doRedo()) printStep(editor);
  std::printf("\n");
  return 0;
}

int continueEditing(PhotoEditorImpl& editor, UndoStore& store) {
  UndoRedoQueue history;
  if (!restoreSession(editor, history)) return 1;
  editImage(editor, history, KAfterRestoreSeed);
  printStep(editor);
  while (history.getUndoPosition() > 0 && history.doUndo()) printStep(editor);
  if (history.doRedo()) printStep(editor);
  std::printf("\n");
  saveSession(editor, history);
  if (!store.flushCache(true)) return 1;
  std::printf("flushed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ProgramName::fix("mendora");
  const std::string mode = argc > 2 ? argv[1] : "";
  if ((mode != "edit" || argc != 5) && ((mode != "restore" && mode != "continue") || argc != 3)) {
    std::fprintf(stderr, "usage: %s edit <folder> <cache|nocache> <accelerate|plain> | restore|continue <folder>\n",
                 argv[0]);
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
  int status = 0;
  if (mode == "restore") {
    status = restore(editor);
  } else if (mode == "continue") {
    status = continueEditing(editor, store);
  } else {
    status = edit(editor, store, std::string(argv[3]) == "cache", std::string(argv[4]) == "accelerate");
  }
  editor.getLayerArray()->clear();
  destroyPhotoEditor();
  platform::GLContext::setEngineContext(nullptr);
  return status;
}
