// A user interface for engine tests: records every call and forwards store operations to a store it does not own.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "tests/support/UserInterfaceStore.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace mendora_test {

// Each call appends one line to the record: the operation's name, then its arguments separated by
// spaces ("canSwitchToMenu 3", "setUndoRedoEnabled 0 0"). Undo, session and last-file-number
// operations go to the store. Recording is thread-safe: the engine calls some operations from
// background threads. The editor owns and deletes the object it is given.
class RecordingUserInterface : public PhotoEditorUserInterface {
 public:
  explicit RecordingUserInterface(UserInterfaceStore* store) : m_store(store) {}

  const std::string& typeName() const override;
  // Stores the store's last undo file number as "file_number" and sets it back when reading, so
  // that blobs saved after a restore are numbered above the restored session's.
  void serialize(SessionStorage* storage) override;

  // The recorded calls so far, and how often an operation's name starts a line.
  std::vector<std::string> calls() const;
  int count(const std::string& operation) const;
  void clearCalls();
  // The progress values of doUICommand(48, ...) in order.
  std::vector<double> progress() const;

  // Answers the tests can set.
  bool refuseMenuSwitch = false;
  // Answer of shouldRestoreScreenAfterProcessing (the cross-fade after processing).
  bool restoreScreenAfterProcessing = true;
  unsigned backgroundColor = 0x1A1E29FFu;
  // Answers loadTextureFromFile; without it no texture is loaded (0, size 0 x 0).
  std::function<unsigned(const std::string& name, int* width, int* height, int flag)> textureLoader;
  // Hears every progress value after it was recorded, on the reporting thread.
  std::function<void(double progress)> progressListener;
  // Hears every saveUndoData call after it was recorded, on the calling thread, before the store.
  std::function<void(int length)> undoSaveListener;
  // Answers doUICommand codes other than progress; without it every code has no value.
  std::function<double(int code, double x, double y)> commandAnswer;
  // Receives runInBackgroundThread(WithGLContext) requests; without it they are only recorded.
  std::function<void(int action, int endAction, double x, double y, double endX, double endY)> backgroundRunner;
  // Receives the GL-context requests instead when set.
  std::function<void(int action, int endAction, double x, double y, double endX, double endY)> glBackgroundRunner;
  // Answers of the screen metrics.
  int deviceClass = 0;
  int toolbarHeight = 0;
  int bottomPanelHeight = 0;
  int availableTextureMemory = INT32_MAX;

  void onTwoFingersDoubleTap() override;
  int onSelectionEmptied() override;
  void showExifInfo() override;
  void setUndoRedoEnabled(bool undo, bool redo) override;
  double doUICommand(int code, double x, double y) override;
  int saveUndoData(const void* data, int length) override;
  void* loadUndoData(int id, int& length) override;
  void deleteUndoData(int id) override;
  int getToolbarHeight() override;
  int getBottomPanelHeight() override;
  void onEditToolChanged(int editTool) override;
  bool canSwitchToMenu(EActiveMenu menu, bool& refuse) override;
  void onActiveMenuChanged() override;
  void onApplyChangesFinished() override;
  void onSavedScreenReleased() override;
  bool shouldRestoreScreenAfterProcessing() override;
  int getHintState() override;
  bool areScrollBarsEnabled() override;
  void setLastUndoFileNumber(int number) override;
  unsigned getSelectionColor() override;
  unsigned getBackgroundColor() override;
  void onImageScaleChanged() override;
  void onZoomChanged() override;
  void onImageShiftChanged() override;
  void onLayerRemoved(int index) override;
  void onCurrentLayerChanged() override;
  void onPhotoEditorDestroyed() override;
  using PhotoEditorUserInterface::readResource;
  void readResource(std::string& name, void*& data, unsigned long& size) override;
  unsigned loadTextureFromFile(const std::string& name, int* width, int* height, int reserved, int flag) override;
  unsigned createTextureByName(const std::string& name, int* width, int* height) override;
  void* readResourceBitmap(const std::string& name, int* width, int* height) override;
  const char* getResourcePath(const std::string& name, const std::string& type) override;
  unsigned getSubTexture(const std::string& name, int a, int b, vect2<float>* size) override;
  unsigned getSubTextureAlt(const std::string& name, int a, int b, vect2<float>* size) override;
  unsigned getSubTextureSized(const std::string& name, int a, int b, int c, int* width, int* height) override;
  unsigned getSubTextureSizedAlt(const std::string& name, int a, int b, int c, int* width, int* height) override;
  int getAvailableTextureMemory(int needed) override;
  void onStartDrawing() override;
  void onFinishDrawing() override;
  FILE* openSessionFile(const char* mode) override;
  std::string createUniqueSessionFile() override;
  std::string getSessionDirectory() override;
  void runInBackgroundThread(int action, int endAction, double x, double y, double endX, double endY) override;
  void runInBackgroundThreadWithGLContext(int action, int endAction, double x, double y, double endX,
                                          double endY) override;
  std::string getEmptyName() override;
  int getDeviceClass() override;
  void onAction11() override;
  void onChangeNotSavedDiskFull() override;
  void onChangeCannotBeUndone() override;
  void logStatisticEvent(int kind, const std::string& name,
                         const std::map<std::string, std::string>* params) override;
  void* readSessionData(const std::string& name, int& size) override;
  void writeSessionData(const std::string& name, const void* data, int size) override;
  // Recorded as one line per document, "writeSessionData <name> <size>", then handed to the store at once.
  void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override;
  void getAvailableSessionIds(std::vector<int>& ids) override;
  void removeSessionDirectory(int id) override;
  int getLastSessionId() override;
  void setActiveSession(int id) override;
  void setHintState(int state) override;

 private:
  void record(const std::string& line);

  UserInterfaceStore* m_store;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_calls;
  std::vector<double> m_progress;
  int m_hint_state = 0;
};

}  // namespace mendora_test
