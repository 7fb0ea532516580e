// The engine's user interface: every engine callback becomes a message to the screens and the shell's services.
#include "OpenGL/Tools/UserInterface/MendoraUserInterfaceImpl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorAnimator.h"
#include "OpenGL/Tools/UserInterface/MainViewMessages.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Retouch/Sources/Tutorials/FluryManager.h"
#include "Sessions/SerializeValue.h"
#include "Sessions/SessionStorage.h"
#include "Sessions/creator.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/TextureManager.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"
#include "platform/Bundle.h"
#include "platform/DeviceProfile.h"
#include "platform/PrivateFiles.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/ui/View.h"

namespace {

using main_view_messages::mainView;
using main_view_messages::post;

// User-defaults key set to true when a new image becomes the editor's picture.
constexpr char KImageWasOpenedKey[] = "imageWasOpened";
// Session file name inside the temporary folder, used by openSessionFile for reading and writing
// alike.
constexpr char KSessionFileName[] = "session.dat";
// Key of the provider record in session storage, the same for saving and loading.
constexpr char KImageProviderKey[] = "image_provider";
// The editor's action that reports the brush size of the active tool.
constexpr PhotoEditorAction::Action KActionBrushSize = 18;

// The parameter order differs from BackgroundAction's field order: the start coordinates come
// before the end action.
BackgroundAction backgroundAction(int action, int endAction, double x, double y, double endX, double endY) {
  return {action, x, y, endAction, endX, endY};
}

int deviceType() { return SysInfo::sharedInfo().getDeviceType(); }

// Reads a whole file into a new C buffer; null when it cannot be read.
void* readFile(const std::string& path, unsigned long& size) {
  std::ifstream file(path, std::ios::binary);
  // Nothing is written to size on any failure; only a successful read sets it.
  if (!file) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // At least one byte is allocated, so an empty file still returns a non-null buffer with size 0.
  // The buffer comes from malloc, so it must be released with free.
  void* data = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (data == nullptr) return nullptr;
  std::memcpy(data, bytes.data(), bytes.size());
  size = bytes.size();
  return data;
}

// Opens the file for reading and closes it at once; the result only says whether fopen succeeded.
bool isReadable(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

// The caller receives ownership of the new object.
MendoraUserInterface* MendoraUserInterface::createUserInterface() { return new MendoraUserInterfaceImpl(); }

// The metric row is chosen once here, while deviceFacts reads the device type anew on every call.
MendoraUserInterfaceImpl::MendoraUserInterfaceImpl() : m_metrics(device_tables::deviceMetricRow(deviceType())) {}

MendoraUserInterfaceImpl::~MendoraUserInterfaceImpl() = default;

const std::string& MendoraUserInterfaceImpl::typeName() const {
  static const std::string name = "MendoraUserInterfaceImpl";
  return name;
}

void MendoraUserInterfaceImpl::serialize(SessionStorage* storage) {
  // One local serves both directions: saving writes the store's current number, and loading fills
  // it in. Only on loading is it pushed back, so later undo files are numbered after the restored
  // one.
  int fileNumber = UndoDataManager::getLastFileNumber();
  serializeValue(storage, "file_number", fileNumber);
  if (storage->isLoading()) UndoDataManager::setLastFileNumber(fileNumber);
  serializeImageProvider(storage);
}

void MendoraUserInterfaceImpl::serializeImageProvider(SessionStorage* storage) {
  if (!storage->isLoading()) {
    const std::shared_ptr<ImageProvider> provider = mainView().imageProvider();
    // With no open provider, nothing is written under the key.
    if (!provider) return;
    // Kept until the next save: documents name objects by address, so the record's address must
    // not be taken by another object of the same save.
    m_writtenProviderRecord = provider->createSerializer();
    ImageProvideSerializer* written = m_writtenProviderRecord.get();
    creator<ImageProvideSerializer*> setRecord(written);
    storage->serializeCompound(KImageProviderKey, written, setRecord, false);
    return;
  }
  // read stays null unless the storage fills in a record, and then the screen's provider is left
  // as it is.
  ImageProvideSerializer* read = nullptr;
  creator<ImageProvideSerializer*> setRecord(read);
  storage->serializeCompound(KImageProviderKey, read, setRecord, false);
  if (read == nullptr) return;
  // This function owns the loaded record and deletes it on return, after createProvider has made
  // the new provider.
  const std::unique_ptr<ImageProvideSerializer> record(read);
  mainView().setImageProvider(record->createProvider());
}

void MendoraUserInterfaceImpl::onTwoFingersDoubleTap() {
  // Does nothing when no root menu is installed.
  if (RootMenu* menu = RootMenu::installedRootMenu()) menu->handleTwoFingersDoubleTap();
}

void MendoraUserInterfaceImpl::setUndoRedoEnabled(bool undo, bool redo) {
  // Called directly on the calling thread, not posted.
  mainView().setUndoEnabled(undo);
  mainView().setRedoEnabled(redo);
}

int MendoraUserInterfaceImpl::saveUndoData(const void* data, int length) {
  return UndoDataManager::saveData(data, length);
}

void* MendoraUserInterfaceImpl::loadUndoData(int id, int& length) {
  return UndoDataManager::mallocAndLoadDataWidthIndex(id, &length);
}

void MendoraUserInterfaceImpl::deleteUndoData(int id) { UndoDataManager::deleteDataFileWithIndex(id); }

// Without a root menu (the plug-in frees its root menu before the engine goes) or before its bars
// are built, there is no bar to keep clear of.
int MendoraUserInterfaceImpl::getToolbarHeight() {
  RootMenu* menu = RootMenu::installedRootMenu();
  const ui::View* toolbar = menu ? menu->getToolbarView() : nullptr;
  if (toolbar == nullptr) return 0;
  // Frame height in points, doubled on a retina display and then truncated: 44 points gives 88.
  return static_cast<int>(toolbar->frame().size.height * (SysInfo::sharedInfo().getIsRetinaDisplay() ? 2 : 1));
}

int MendoraUserInterfaceImpl::getBottomPanelHeight() {
  RootMenu* menu = RootMenu::installedRootMenu();
  if (menu == nullptr) return 0;
  // Unlike the toolbar, this height is scaled by the device profile's scale: 60 at scale 3 gives
  // 180.
  return static_cast<int>(menu->getCurrentBottomPanelHeight() * platform::DeviceProfile::current().scale);
}

void MendoraUserInterfaceImpl::onEditToolChanged(int editTool) {
  // A tool without a brush gives no value, which is no size rather than an overflowing one.
  const double brushSize = getPhotoEditor()->doAction(KActionBrushSize, 0, 0);
  // Both KNoValue and NaN or infinity count as no size, and then 0 is sent. A size of 25.6 is sent
  // as 25.
  const bool hasSize = brushSize != PhotoEditorAction::KNoValue && std::isfinite(brushSize);
  mainView().onEditToolChanged(editTool, hasSize ? static_cast<int>(brushSize) : 0);
}

bool MendoraUserInterfaceImpl::canSwitchToMenu(EActiveMenu menu, bool& refuse) {
  // refuse is always the opposite of the returned answer.
  const bool answer = mainView().canSwitchToMenu(static_cast<int>(menu));
  refuse = !answer;
  return answer;
}

void MendoraUserInterfaceImpl::onActiveMenuChanged() {
  // The menu is read on the calling thread, so a posted message carries the menu active at the
  // time of the callback.
  const int menu = static_cast<int>(getPhotoEditor()->getActiveMenu());
  // A switch made by a job (GL start-up, session restore, history revert) is reported from inside
  // its scope: waiting there for the main thread would hold the locks until the main thread
  // turns to it, so the root menu hears of it afterwards.
  if (platform::RunLoop::isMainThread()) {
    mainView().activeMenuChanged(menu);
    return;
  }
  post([menu](RetouchMainView& view) { view.activeMenuChanged(menu); });
}

// Called synchronously on whatever thread reports the end.
void MendoraUserInterfaceImpl::onApplyChangesFinished() { mainView().onApplyChangesFinished(); }

void MendoraUserInterfaceImpl::setLastUndoFileNumber(int number) { UndoDataManager::setLastFileNumber(number); }

void MendoraUserInterfaceImpl::onImageScaleChanged() {
  // Posted, so the sliders update after the main thread's current work.
  post([](RetouchMainView& view) { view.updateSlidersMaxSize(); });
}

void MendoraUserInterfaceImpl::onZoomChanged() {
  // Delayed performs live on the main run loop, the only thread here that runs one; a zoom change
  // reported from a worker would otherwise never be shown. A screen closed before the notice is
  // due does not get it.
  RetouchMainView* view = &mainView();
  // Runs on the main thread and checks the screen twice: when the notice is scheduled and again
  // when it fires. The wait is 1.02 times the animation duration.
  const auto schedule = [view, alive = view->mainViewLifetime()] {
    if (alive.expired()) return;
    platform::RunLoop::main().performAfterDelay({view, "notifyZoomChanged", {}},
                                                KZoomNoticeDelayFactor * KPhotoEditorAnimationDuration,
                                                [view, alive] {
                                                  if (!alive.expired()) view->notifyZoomChanged();
                                                });
  };
  if (platform::RunLoop::isMainThread())
    schedule();
  else
    platform::RunLoop::main().performOnMainThread(schedule, false);
}

void MendoraUserInterfaceImpl::onCurrentLayerChanged() {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  // The flag is stored and flushed before the screen is told, so it is written even if the screen
  // is gone.
  defaults.setBool(KImageWasOpenedKey, true);
  defaults.synchronize();
  mainView().setImageOpenedState(true);
}

void MendoraUserInterfaceImpl::readResource(std::string& name, void*& data, unsigned long& size) {
  // The outputs are cleared first, so a missing or unreadable resource leaves data null and size
  // 0.
  data = nullptr;
  size = 0;
  // The name splits at its last dot: "brush.png" gives "brush" and "png", "a.tar.gz" gives "a.tar"
  // and "gz", and a name with no dot gives an empty extension.
  const std::string::size_type dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  const std::string path = platform::Bundle::mainBundle().pathForResource(base, extension);
  if (path.empty()) return;
  data = readFile(path, size);
}

unsigned MendoraUserInterfaceImpl::loadTextureFromFile(const std::string& name, int* width, int* height,
                                                       int pixelSize, int flag) {
  // Any nonzero flag becomes true.
  return ::loadTextureFromFile(name.c_str(), 0, pixelSize, width, height, flag != 0, true);
}

unsigned MendoraUserInterfaceImpl::createTextureByName(const std::string& name, int* width, int* height) {
  return TextureManager::CreateTextureByName(name, 0, 4, width, height, true, false);
}

void* MendoraUserInterfaceImpl::readResourceBitmap(const std::string& name, int* width, int* height) {
  // The pixel size read back from the bitmap is discarded.
  int pixelSize = 0;
  return TextureManager::readResourceBitmap(name, &pixelSize, width, height, nullptr);
}

const char* MendoraUserInterfaceImpl::getResourcePath(const std::string& name, const std::string& type) {
  thread_local std::string path;
  // For name "icon" and type "png" the file is "icon.png". The device-suffixed name is tried
  // before the plain one, and the first readable path wins.
  const std::string fileName = type.empty() ? name : name + "." + type;
  const std::string folder = platform::Bundle::mainBundle().resourcePath() + "/";
  for (const std::string& candidate : {SysInfo::appendDeviceSuffics(fileName), fileName}) {
    if (isReadable(folder + candidate)) {
      path = folder + candidate;
      return path.c_str();
    }
  }
  // When neither file is readable, null is returned and the stored path keeps its earlier value.
  return nullptr;
}

unsigned MendoraUserInterfaceImpl::getSubTexture(const std::string&, int, int, vect2<float>* size) {
  // Always returns texture 0 and, when asked, a zero size.
  if (size != nullptr) *size = vect2<float>(0, 0);
  return 0;
}

unsigned MendoraUserInterfaceImpl::getSubTextureAlt(const std::string& name, int a, int b, vect2<float>* size) {
  // Forwards to getSubTexture, so its result is the same.
  return getSubTexture(name, a, b, size);
}

unsigned MendoraUserInterfaceImpl::getSubTextureSized(const std::string&, int, int, int, int* width, int* height) {
  // Always returns texture 0 and zeroes whichever size outputs are given.
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  return 0;
}

unsigned MendoraUserInterfaceImpl::getSubTextureSizedAlt(const std::string& name, int a, int b, int c, int* width,
                                                         int* height) {
  // Forwards to getSubTextureSized, so its result is the same.
  return getSubTextureSized(name, a, b, c, width, height);
}

void MendoraUserInterfaceImpl::onStartDrawing() {
  // Posted so that the panels hide on the main thread.
  post([](RetouchMainView& view) { view.hideWorkPanelsOnStartDraw(); });
}

void MendoraUserInterfaceImpl::onFinishDrawing() {
  // Posted like the start notice, so the two messages reach the screen in the order they were
  // sent.
  post([](RetouchMainView& view) { view.handleOnFinishDrawing(); });
}

FILE* MendoraUserInterfaceImpl::openSessionFile(const char* mode) {
  const std::string path = platform::temporaryFolder() + "/" + KSessionFileName;
  // A session written holds the photo's pixels: only the user may read it.
  return mode[0] == 'w' ? platform::openPrivateFile(path) : std::fopen(path.c_str(), mode);
}

std::string MendoraUserInterfaceImpl::createUniqueSessionFile() { return UndoDataManager::createUniqueSessionFile(); }

std::string MendoraUserInterfaceImpl::getSessionDirectory() { return UndoDataManager::getSessionDirectory(); }

void MendoraUserInterfaceImpl::runInBackgroundThread(int action, int endAction, double x, double y, double endX,
                                                     double endY) {
  // Hands the action to the screen directly on the calling thread, not posted.
  mainView().createNewBackgroundThread(backgroundAction(action, endAction, x, y, endX, endY));
}

void MendoraUserInterfaceImpl::runInBackgroundThreadWithGLContext(int action, int endAction, double x, double y,
                                                                  double endX, double endY) {
  mainView().createNewBackgroundThreadWithGlContext(backgroundAction(action, endAction, x, y, endX, endY));
}

void MendoraUserInterfaceImpl::onChangeNotSavedDiskFull() {
  // Posted without waiting; a screen closed by then does not hear it.
  post([](RetouchMainView& view) { view.onChangeNotSavedDiskFull(); });
}

void MendoraUserInterfaceImpl::onChangeCannotBeUndone() {
  // Posted the same way as the disk-full notice.
  post([](RetouchMainView& view) { view.onChangeCannotBeUndone(); });
}

void MendoraUserInterfaceImpl::logStatisticEvent(int kind, const std::string& name,
                                                 const std::map<std::string, std::string>* params) {
  // Kind 0 logs a plain event, using the overload with params only when they are given. Kind 1
  // starts a timed event and kind 2 ends one, both passing params even when null. Any other kind
  // is ignored.
  switch (kind) {
    case 0:
      if (params == nullptr)
        FluryManager::logEvent(name);
      else
        FluryManager::logEvent(name, params);
      break;
    case 1: FluryManager::startTimedEvent(name, params); break;
    case 2: FluryManager::endTimedEvent(name, params); break;
    default: break;
  }
}

void* MendoraUserInterfaceImpl::readSessionData(const std::string& name, int& size) {
  return UndoDataManager::readAndMallocSessionDataWithName(name, &size);
}

void MendoraUserInterfaceImpl::writeSessionData(const std::string& name, const void* data, int size) {
  UndoDataManager::writeSessionData(data, size, name);
}

void MendoraUserInterfaceImpl::writeSessionDocuments(
    const std::vector<std::pair<std::string, std::string>>& documents) {
  std::vector<SessionDocument> unit;
  unit.reserve(documents.size());
  // Each entry points into the caller's strings rather than copying them, so the unit is only
  // valid during this call. Sizes are narrowed to int.
  for (const auto& [name, text] : documents)
    unit.push_back({name, text.data(), static_cast<int>(text.size())});
  UndoDataManager::writeSessionDocuments(unit);
}

void MendoraUserInterfaceImpl::getAvailableSessionIds(std::vector<int>& ids) {
  // Replaces the whole contents of ids rather than appending.
  ids = UndoDataManager::getAvailableSessionsIds();
}

void MendoraUserInterfaceImpl::removeSessionDirectory(int id) { UndoDataManager::removeSessionDirectory(id); }

// Read from Settings, not from the undo store.
int MendoraUserInterfaceImpl::getLastSessionId() { return Settings::sharedSettings().lastSessionId(); }

void MendoraUserInterfaceImpl::setActiveSession(int id) { UndoDataManager::setActiveSession(id, true); }
