// The engine's user interface: every engine callback becomes a message to the screens and the shell's services.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OpenGL/Tools/DeviceTables.h"
#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"

class ImageProvideSerializer;

// Carries the engine's requests to the editing screen registered in g_RetouchMainView, the
// installed RootMenu, Settings, SysInfo, TextureManager, the UndoDataManager store, the main
// bundle, the user defaults and the analytics facade. Keeps no state but the device metrics
// chosen at construction and the hint mode. Messages that touch views are posted to the main
// run loop without waiting; the active-menu change reaches the screen at once on the main thread.
class MendoraUserInterfaceImpl : public MendoraUserInterface {
 public:
  // Reads SysInfo's device type once for the metric row and the device class.
  MendoraUserInterfaceImpl();
  ~MendoraUserInterfaceImpl() override;

  const std::string& typeName() const override;
  // "file_number": the undo store's last file number, set back when reading; "image_provider":
  // the open image's provider record, which reading turns into the editing screen's provider.
  void serialize(SessionStorage* storage) override;

  void onTwoFingersDoubleTap() override;
  int onSelectionEmptied() override { return 0; }
  void showExifInfo() override {}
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
  void onSavedScreenReleased() override {}
  bool shouldRestoreScreenAfterProcessing() override { return device_tables::KRestoreScreenAfterProcessing; }
  int getHintState() override { return m_hintMode; }
  bool areScrollBarsEnabled() override { return device_tables::KScrollBarRequired; }
  void setLastUndoFileNumber(int number) override;
  unsigned getSelectionColor() override { return device_tables::KSelectionColor; }
  unsigned getBackgroundColor() override { return device_tables::KBackgroundColor; }
  // Slider limits follow the image scale.
  void onImageScaleChanged() override;
  void onZoomChanged() override;
  void onImageShiftChanged() override {}
  void onLayerRemoved(int) override {}
  // A new image became the editor's picture.
  void onCurrentLayerChanged() override;
  void onPhotoEditorDestroyed() override {}

  using PhotoEditorUserInterface::readResource;
  void readResource(std::string& name, void*& data, unsigned long& size) override;
  unsigned loadTextureFromFile(const std::string& name, int* width, int* height, int pixelSize, int flag) override;
  unsigned createTextureByName(const std::string& name, int* width, int* height) override;
  void* readResourceBitmap(const std::string& name, int* width, int* height) override;
  // The path stays valid until the calling thread's next call.
  const char* getResourcePath(const std::string& name, const std::string& type) override;
  unsigned getSubTexture(const std::string& name, int a, int b, vect2<float>* size) override;
  unsigned getSubTextureAlt(const std::string& name, int a, int b, vect2<float>* size) override;
  unsigned getSubTextureSized(const std::string& name, int a, int b, int c, int* width, int* height) override;
  unsigned getSubTextureSizedAlt(const std::string& name, int a, int b, int c, int* width, int* height) override;
  int getAvailableTextureMemory(int) override { return device_tables::KAvailableMemory; }
  void onStartDrawing() override;
  void onFinishDrawing() override;
  FILE* openSessionFile(const char* mode) override;
  std::string createUniqueSessionFile() override;
  std::string getSessionDirectory() override;
  void runInBackgroundThread(int action, int endAction, double x, double y, double endX, double endY) override;
  void runInBackgroundThreadWithGLContext(int action, int endAction, double x, double y, double endX,
                                          double endY) override;
  std::string getEmptyName() override { return {}; }
  int getDeviceClass() override { return m_metrics.deviceClass; }
  void onAction11() override {}
  void onChangeNotSavedDiskFull() override;
  void onChangeCannotBeUndone() override;
  void logStatisticEvent(int kind, const std::string& name,
                         const std::map<std::string, std::string>* params) override;
  void* readSessionData(const std::string& name, int& size) override;
  void writeSessionData(const std::string& name, const void* data, int size) override;
  void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override;
  void getAvailableSessionIds(std::vector<int>& ids) override;
  void removeSessionDirectory(int id) override;
  int getLastSessionId() override;
  void setActiveSession(int id) override;
  void setHintState(int state) override { m_hintMode = state; }

  // The scale animation's length times this is how long the zoom notice waits, so that it
  // reports the zoom the animation ends at.
  static constexpr double KZoomNoticeDelayFactor = 1.02;

 private:
  void serializeImageProvider(SessionStorage* storage);
  // The metric row chosen at construction, and the device type, hint offset and display the
  // device codes are answered for.
  device_tables::DeviceFacts deviceFacts() const;
  // Code 161: the first two letters of the preferred language, the second in the high byte.
  static double languageCode();
  // Code 76: the engine's two-step job, the first step off the main thread.
  static void runTwoStepJob();

  device_tables::DeviceMetricRow m_metrics;
  std::unique_ptr<ImageProvideSerializer> m_writtenProviderRecord;
  int m_hintMode = 0;
};
