// The engine user interface's generic commands and queries by code.
#include "OpenGL/Tools/UserInterface/MendoraUserInterfaceImpl.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/Tools/UserInterface/MainViewMessages.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "algotest/algotest/algotest_log.h"
#include "algotest/mathutils/SaturatingInt.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/BackgroundWork.h"
#include "platform/Bundle.h"
#include "platform/DeviceProfile.h"
#include "platform/RunLoop.h"

namespace {

using main_view_messages::mainView;
using main_view_messages::post;

// Codes doUICommand answers itself; any other code goes to the device tables in the default
// branch.
constexpr int KUIEditToolChanged = 34;
constexpr int KUIProcessImage = 37;
constexpr int KUIWaitCursor = 47;
constexpr int KUIProgress = 48;
constexpr int KUITwoStepJob = 76;
constexpr int KUIScreenWidth = 107;
constexpr int KUIScreenHeight = 108;
constexpr int KUITwoFingersDoubleTap = 118;
constexpr int KUIProgramSetting = 137;
constexpr int KUIStoreHintOffset = 139;
constexpr int KUIHistoryImageMaxWidth = 155;
constexpr int KUIHistoryThumbnails = 156;
constexpr int KUILanguage = 161;
constexpr int KUIRenderTimer = 179;

// The two engine actions of runTwoStepJob: the work step runs off the main thread, and the end
// step runs back on it.
constexpr PhotoEditorAction::Action KActionTwoStepJobWork = 77;
constexpr PhotoEditorAction::Action KActionTwoStepJobEnd = 81;

// Returned by commands that only act and have no answer.
constexpr double KNoValue = PhotoEditorAction::KNoValue;

// An engine failure in a job nobody waits for must not end the process: it is logged, and the
// job stops there.
bool runEngineAction(PhotoEditorAction::Action action) {
  // Returns true when doAction returns, and false when it throws PhotoEditorError; other exception
  // types are not caught here.
  try {
    getPhotoEditor()->doAction(action, 0, 0);
    return true;
  } catch (const PhotoEditorError& error) {
    ALGOTEST_LOG_ERROR("Action %d failed with engine error %d", action, error.kind());
    return false;
  }
}

}  // namespace

// Acting commands return KNoValue; query commands return their answer as a double.
double MendoraUserInterfaceImpl::doUICommand(int code, double x, double y) {
  switch (code) {
    case KUIEditToolChanged:
      mainView().onEditToolChanged(static_cast<int>(static_cast<unsigned>(x)), static_cast<int>(y));
      return KNoValue;
    // The engine only reaches a root menu the screens installed: it never makes one, so a freed
    // root menu's engine, still running, finds none.
    case KUIProcessImage:
      if (RootMenu* menu = RootMenu::installedRootMenu()) menu->processImage();
      return KNoValue;
    case KUIWaitCursor:
      // Only an exact 0 removes the cursor; any other value, 0.5 included, shows it. Both paths
      // are posted, so the change happens later on the main thread.
      if (x == 0)
        post([](RetouchMainView& view) { view.removeWaitCursor(); });
      else
        post([](RetouchMainView& view) { view.displayProcessingWaitCursor(); });
      return KNoValue;
    case KUIProgress:
      // The progress value is captured by copy, so the posted message reports the x of this call.
      post([x](RetouchMainView& view) { view.notifyProgress(x); });
      return KNoValue;
    case KUITwoStepJob:
      // Returns at once; both engine steps run later.
      runTwoStepJob();
      return KNoValue;
    case KUIScreenWidth:
      return platform::DeviceProfile::current().screenWidth;
    case KUIScreenHeight:
      return platform::DeviceProfile::current().screenHeight;
    case KUITwoFingersDoubleTap:
      if (RootMenu* menu = RootMenu::installedRootMenu()) menu->handleTwoFingersDoubleTap();
      return KNoValue;
    case KUIProgramSetting:
      // saturatingInt clamps x into int range before the lookup, and the setting's truth becomes 1
      // or 0.
      return Settings::sharedSettings().getValueForProgramSetting(saturatingInt(x)) ? 1 : 0;
    case KUIStoreHintOffset:
      // The casts truncate toward zero, so an x of 12.7 stores 12.
      Settings::sharedSettings().setHintOffsetX(static_cast<int>(x));
      Settings::sharedSettings().setHintOffsetY(static_cast<int>(y));
      return KNoValue;
    case KUIHistoryImageMaxWidth: {
      RootMenu* menu = RootMenu::installedRootMenu();
      // Without an installed root menu the answer is a width of 0.
      return menu ? menu->getHistoryImageMaxWidth() : 0;
    }
    case KUIHistoryThumbnails:
      return device_tables::KHistoryThumbnails;
    case KUILanguage:
      return languageCode();
    case KUIRenderTimer:
      if (x == 0)
        post([](RetouchMainView& view) { view.stopAnimation(); });
      else
        post([](RetouchMainView& view) { view.startAnimation(); });
      return KNoValue;
    default:
      // Code 6 and the device-table codes.
      return device_tables::deviceCommandAnswer(code, x, deviceFacts());
  }
}

// The facts are built anew on each call, so hint offsets stored by code 139 take effect in the
// next device answer.
device_tables::DeviceFacts MendoraUserInterfaceImpl::deviceFacts() const {
  const Settings& settings = Settings::sharedSettings();
  const SysInfo& info = SysInfo::sharedInfo();
  return {m_metrics, info.getDeviceType(), settings.hintOffsetX(), settings.hintOffsetY(), info.getIsRetinaDisplay()};
}

// For "en", first is 'e' (0x65) and second is 'n' (0x6E), which gives 0x6E65, or 28261. An empty
// string gives 0, and a one-letter string gives that letter in the low byte only.
double MendoraUserInterfaceImpl::languageCode() {
  const std::string language = platform::preferredLanguage();
  // Bytes are read as unsigned char, so values above 127 do not sign-extend into the high byte.
  const unsigned first = language.size() > 0 ? static_cast<unsigned char>(language[0]) : 0;
  const unsigned second = language.size() > 1 ? static_cast<unsigned char>(language[1]) : 0;
  return static_cast<double>((second & 0xFF) << 8 | (first & 0xFF));
}

void MendoraUserInterfaceImpl::runTwoStepJob() {
  // The work step runs on the global concurrent queue. Only if it succeeds is the end step posted
  // to the main thread without waiting, so a failed work step leaves the end step unrun.
  platform::ConcurrentQueue::global().async([] {
    if (!runEngineAction(KActionTwoStepJobWork)) return;
    platform::RunLoop::main().performOnMainThread([] { runEngineAction(KActionTwoStepJobEnd); }, false);
  });
}
