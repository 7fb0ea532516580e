// A user interface for engine tests: records every call and forwards store operations to a store it does not own.
#include "tests/support/RecordingUserInterface.h"

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Sessions/SerializeValue.h"

#include <algorithm>
#include <sstream>

namespace mendora_test {
namespace {

// Unlike the tool's log, lines carry no label: doUICommand with code 7 and 0.5, 0 logs
// "doUICommand 7 0.5 0".
template <typename... Args>
std::string line(const char* operation, Args... args) {
  std::ostringstream out;
  out << operation;
  ((out << ' ' << args), ...);
  return out.str();
}

}  // namespace

const std::string& RecordingUserInterface::typeName() const {
  static const std::string name = "RecordingUserInterface";
  return name;
}

void RecordingUserInterface::serialize(SessionStorage* storage) {
  // The call is logged first; serializeValue then writes the store's undo file number or, on
  // loading, replaces it with the stored one.
  record("serialize");
  int fileNumber = m_store->getLastUndoFileNumber();
  serializeValue(storage, "file_number", fileNumber);
  // Only on loading does the read number reach the store; saving leaves the store as it was.
  if (storage->isLoading()) m_store->setLastUndoFileNumber(fileNumber);
}

std::vector<std::string> RecordingUserInterface::calls() const {
  // Returns a copy taken under the lock, so it stays stable while the engine keeps recording.
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

int RecordingUserInterface::count(const std::string& operation) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string& call) {
    // Matches the bare name or the name followed by a space, so count("onTouch") sees "onTouch 3"
    // but neither "onTouchStart" nor "onTouchX 1".
    return call == operation || call.rfind(operation + " ", 0) == 0;
  }));
}

void RecordingUserInterface::clearCalls() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Progress values are cleared with the log, so both start empty together.
  m_calls.clear();
  m_progress.clear();
}

std::vector<double> RecordingUserInterface::progress() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Progress values in arrival order, one per progress command.
  return m_progress;
}

void RecordingUserInterface::record(const std::string& call) {
  // Every recorder goes through here; methods that lock m_mutex themselves call it before taking
  // the lock.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.push_back(call);
}

void RecordingUserInterface::onTwoFingersDoubleTap() { record("onTwoFingersDoubleTap"); }

int RecordingUserInterface::onSelectionEmptied() {
  record("onSelectionEmptied");
  return 0;
}

void RecordingUserInterface::showExifInfo() { record("showExifInfo"); }

void RecordingUserInterface::setUndoRedoEnabled(bool undo, bool redo) {
  record(line("setUndoRedoEnabled", undo, redo));
}

double RecordingUserInterface::doUICommand(int code, double x, double y) {
  record(line("doUICommand", code, x, y));
  // Progress reports are stored and passed to progressListener, and never reach commandAnswer.
  if (code == KUICommandProgress) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_progress.push_back(x);
    }
    // The listener runs after the lock is released, so it may read progress() or calls().
    if (progressListener) progressListener(x);
    return PhotoEditorAction::KNoValue;
  }
  // Without commandAnswer every other command answers KNoValue.
  return commandAnswer ? commandAnswer(code, x, y) : PhotoEditorAction::KNoValue;
}

int RecordingUserInterface::saveUndoData(const void* data, int length) {
  record(line("saveUndoData", length));
  // The listener sees the length before the store saves, so it runs even if saving then fails.
  if (undoSaveListener) undoSaveListener(length);
  return m_store->saveUndoData(data, length);
}

void* RecordingUserInterface::loadUndoData(int id, int& length) {
  record(line("loadUndoData", id));
  // Load and delete go straight to the store with their ids; the returned buffer and length are
  // the store's.
  return m_store->loadUndoData(id, length);
}

void RecordingUserInterface::deleteUndoData(int id) {
  record(line("deleteUndoData", id));
  m_store->deleteUndoData(id);
}

int RecordingUserInterface::getToolbarHeight() {
  record("getToolbarHeight");
  return toolbarHeight;
}

int RecordingUserInterface::getBottomPanelHeight() {
  record("getBottomPanelHeight");
  return bottomPanelHeight;
}

void RecordingUserInterface::onEditToolChanged(int editTool) { record(line("onEditToolChanged", editTool)); }

bool RecordingUserInterface::canSwitchToMenu(EActiveMenu menu, bool& refuse) {
  record(line("canSwitchToMenu", static_cast<int>(menu)));
  // refuseMenuSwitch sets both outputs: true refuses through refuse and returns false.
  refuse = refuseMenuSwitch;
  return !refuseMenuSwitch;
}

void RecordingUserInterface::onActiveMenuChanged() { record("onActiveMenuChanged"); }
void RecordingUserInterface::onApplyChangesFinished() { record("onApplyChangesFinished"); }
void RecordingUserInterface::onSavedScreenReleased() { record("onSavedScreenReleased"); }

bool RecordingUserInterface::shouldRestoreScreenAfterProcessing() {
  record("shouldRestoreScreenAfterProcessing");
  return restoreScreenAfterProcessing;
}

int RecordingUserInterface::getHintState() {
  record("getHintState");
  // Locked after record(), which takes the same lock; the hint state is shared with setHintState
  // under it.
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_hint_state;
}

bool RecordingUserInterface::areScrollBarsEnabled() {
  record("areScrollBarsEnabled");
  // Scroll bars are always reported off.
  return false;
}

void RecordingUserInterface::setLastUndoFileNumber(int number) {
  record(line("setLastUndoFileNumber", number));
  // Forwarded so the store holds the number the engine sets, which serialize() later saves.
  m_store->setLastUndoFileNumber(number);
}

unsigned RecordingUserInterface::getSelectionColor() {
  record("getSelectionColor");
  // A fixed colour, not settable like backgroundColor.
  return 0x00C78C73u;
}

unsigned RecordingUserInterface::getBackgroundColor() {
  record("getBackgroundColor");
  return backgroundColor;
}

void RecordingUserInterface::onImageScaleChanged() { record("onImageScaleChanged"); }
void RecordingUserInterface::onZoomChanged() { record("onZoomChanged"); }
void RecordingUserInterface::onImageShiftChanged() { record("onImageShiftChanged"); }
void RecordingUserInterface::onLayerRemoved(int index) { record(line("onLayerRemoved", index)); }
void RecordingUserInterface::onCurrentLayerChanged() { record("onCurrentLayerChanged"); }
void RecordingUserInterface::onPhotoEditorDestroyed() { record("onPhotoEditorDestroyed"); }

void RecordingUserInterface::readResource(std::string& name, void*& data, unsigned long& size) {
  record(line("readResource", name));
  // No resource is ever found: data comes back null with size 0.
  data = nullptr;
  size = 0;
}

unsigned RecordingUserInterface::loadTextureFromFile(const std::string& name, int* width, int* height, int,
                                                     int flag) {
  record(line("loadTextureFromFile", name, flag));
  // A textureLoader answers in full, sizes included; otherwise any given size pointer gets 0 and
  // the texture is 0.
  if (textureLoader) return textureLoader(name, width, height, flag);
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  return 0;
}

unsigned RecordingUserInterface::createTextureByName(const std::string& name, int* width, int* height) {
  record(line("createTextureByName", name));
  if (width != nullptr) *width = 0;
  // createTextureByName creates nothing: texture 0 and sizes 0.
  if (height != nullptr) *height = 0;
  return 0;
}

void* RecordingUserInterface::readResourceBitmap(const std::string& name, int* width, int* height) {
  record(line("readResourceBitmap", name));
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  return nullptr;
}

const char* RecordingUserInterface::getResourcePath(const std::string& name, const std::string& type) {
  record(line("getResourcePath", name, type));
  return nullptr;
}

unsigned RecordingUserInterface::getSubTexture(const std::string& name, int, int, vect2<float>* size) {
  record(line("getSubTexture", name));
  // Null size pointers are skipped here and in the sized variants below.
  if (size != nullptr) *size = vect2<float>(0, 0);
  return 0;
}

unsigned RecordingUserInterface::getSubTextureAlt(const std::string& name, int, int, vect2<float>* size) {
  record(line("getSubTextureAlt", name));
  if (size != nullptr) *size = vect2<float>(0, 0);
  return 0;
}

unsigned RecordingUserInterface::getSubTextureSized(const std::string& name, int, int, int, int* width,
                                                    int* height) {
  record(line("getSubTextureSized", name));
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  return 0;
}

unsigned RecordingUserInterface::getSubTextureSizedAlt(const std::string& name, int, int, int, int* width,
                                                       int* height) {
  record(line("getSubTextureSizedAlt", name));
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  return 0;
}

int RecordingUserInterface::getAvailableTextureMemory(int needed) {
  record(line("getAvailableTextureMemory", needed));
  // The needed amount is only logged; the answer is availableTextureMemory whatever is asked.
  return availableTextureMemory;
}

void RecordingUserInterface::onStartDrawing() { record("onStartDrawing"); }
void RecordingUserInterface::onFinishDrawing() { record("onFinishDrawing"); }

FILE* RecordingUserInterface::openSessionFile(const char* mode) {
  record(line("openSessionFile", mode));
  // No session file is opened, so callers always get null.
  return nullptr;
}

std::string RecordingUserInterface::createUniqueSessionFile() {
  record("createUniqueSessionFile");
  // Session names and folders come from the store; only the calls are logged.
  return m_store->createUniqueSessionFile();
}

std::string RecordingUserInterface::getSessionDirectory() {
  record("getSessionDirectory");
  return m_store->getSessionDirectory();
}

void RecordingUserInterface::runInBackgroundThread(int action, int endAction, double x, double y, double endX,
                                                   double endY) {
  record(line("runInBackgroundThread", action, endAction, x, y, endX, endY));
  // The runner is called on the caller's thread before this returns; with none set the work is
  // only logged.
  if (backgroundRunner) backgroundRunner(action, endAction, x, y, endX, endY);
}

void RecordingUserInterface::runInBackgroundThreadWithGLContext(int action, int endAction, double x, double y,
                                                                double endX, double endY) {
  record(line("runInBackgroundThreadWithGLContext", action, endAction, x, y, endX, endY));
  // The GL runner is preferred, the plain runner is the fallback, and with neither nothing runs.
  if (glBackgroundRunner) {
    glBackgroundRunner(action, endAction, x, y, endX, endY);
  } else if (backgroundRunner) {
    backgroundRunner(action, endAction, x, y, endX, endY);
  }
}

std::string RecordingUserInterface::getEmptyName() {
  record("getEmptyName");
  return std::string();
}

int RecordingUserInterface::getDeviceClass() {
  record("getDeviceClass");
  return deviceClass;
}

void RecordingUserInterface::onAction11() { record("onAction11"); }

void RecordingUserInterface::logStatisticEvent(int kind, const std::string& name,
                                               const std::map<std::string, std::string>* params) {
  std::string call = line("logStatisticEvent", kind, name);
  // Parameters follow in the map's key order as key=value, so {b: 2, a: 1} logs "... a=1 b=2".
  if (params != nullptr)
    for (const auto& [key, value] : *params) call += " " + key + "=" + value;
  record(call);
}

void* RecordingUserInterface::readSessionData(const std::string& name, int& size) {
  record(line("readSessionData", name));
  // The store's answer, pointer and size, is passed back as it is.
  return m_store->readSessionData(name, size);
}

void RecordingUserInterface::writeSessionData(const std::string& name, const void* data, int size) {
  record(line("writeSessionData", name, size));
  m_store->writeSessionData(name, data, size);
}

void RecordingUserInterface::writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) {
  // Each document is logged as a writeSessionData line with its text size, so counts match those
  // of single writes, then all go to the store in one call.
  for (const auto& [name, text] : documents) record(line("writeSessionData", name, static_cast<int>(text.size())));
  m_store->writeSessionDocuments(documents);
}

void RecordingUserInterface::getAvailableSessionIds(std::vector<int>& ids) {
  record("getAvailableSessionIds");
  // The store fills ids; nothing is added or filtered here.
  m_store->getAvailableSessionIds(ids);
}

void RecordingUserInterface::removeSessionDirectory(int id) {
  record(line("removeSessionDirectory", id));
  // Removal and activation are forwarded as they are; which folders change is up to the store.
  m_store->removeSessionDirectory(id);
}

int RecordingUserInterface::getLastSessionId() {
  record("getLastSessionId");
  return m_store->getLastSessionId();
}

void RecordingUserInterface::setActiveSession(int id) {
  record(line("setActiveSession", id));
  m_store->setActiveSession(id);
}

void RecordingUserInterface::setHintState(int state) {
  record(line("setHintState", state));
  std::lock_guard<std::mutex> lock(m_mutex);
  // Stored under the lock so getHintState on another thread sees it.
  m_hint_state = state;
}

// Disk-full and cannot-undo notices are only logged, so tests find them with count().
void RecordingUserInterface::onChangeNotSavedDiskFull() { record("onChangeNotSavedDiskFull"); }

void RecordingUserInterface::onChangeCannotBeUndone() { record("onChangeCannotBeUndone"); }

}  // namespace mendora_test
