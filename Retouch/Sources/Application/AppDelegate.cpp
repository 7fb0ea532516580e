// The application delegate's launch, life cycle, handed-over files, quick actions and termination.
#include "Retouch/Sources/Application/AppDelegate.h"

#include "Retouch/Sources/EditingScreen/HandedOverFiles.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/EditingScreen/ShareOutbox.h"
#include "Retouch/Sources/Tutorials/FluryManager.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/Bundle.h"
#include "platform/Presets.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

AppDelegate::AppDelegate(platform::UserDefaults& defaults, Services services)
    : m_defaults(defaults), m_services(std::move(services)) {}

AppDelegate::~AppDelegate() {
  m_self.reset();
  m_manager.reset();
}

ui::Window* AppDelegate::window() const {
  ui::Application* application = ui::Application::sharedApplication();
  return application ? application->window() : nullptr;
}

ui::Window* AppDelegate::setWindow(std::unique_ptr<ui::Window> window) {
  return ui::Application::sharedApplication()->setWindow(std::move(window));
}

// ---- Launch ----

void AppDelegate::initPressets() {
  platform::PropertyList presets = platform::loadPresets();
  if (!presets.contains(KSocialNetworksUploadTextKey))
    presets.set(KSocialNetworksUploadTextKey,
                platform::PropertyList::string(platform::Bundle::mainBundle().localizedString(KSocialNetworksUploadText)));
  if (!presets.contains(KImageProportionKey)) presets.set(KImageProportionKey, platform::PropertyList::integer(1));
  g_presets.replace(std::move(presets));
}

void AppDelegate::applicationDidFinishLaunching(ui::Application&, const std::optional<std::string>& file) {
  // A desktop window draws no status bar: nothing to hide.
  initPressets();
  FluryManager::initSession();
  UndoDataManager::removeOldDataFiles();
  UndoDataManager::completeInterruptedSaves();
  UndoDataManager::removeEmptySessions();
  share_outbox::removeFoldersOlderThan(share_outbox::KKeptFor);

  m_manager = std::make_unique<RoveredUvoradu>(m_helpScreens, m_defaults);
  if (!m_manager->createViewsUsingAppDelegate(*this)) {
    m_manager.reset();
    return;
  }
  std::weak_ptr<AppDelegate*> self = m_self;
  m_manager->retouchViewController().setQuickActionHook([self](bool) {
    // Reported on the engine's thread; the quick actions are written on the main thread.
    platform::RunLoop::main().performOnMainThread(
        [self] {
          if (const auto alive = self.lock()) (*alive)->setImageOpenedState();
        },
        false);
  });

  m_launchOptionsAreNotEmpty = false;
  if (file) {
    if (handed_over_files::isExistingRegularFile(*file)) {
      m_manager->setPostponedImportImageUrl(*file);
      m_launchUrl = *file;
      m_launchOptionsAreNotEmpty = true;
    } else {
      ALGOTEST_LOG_ERROR("Refused to open %s: it is not an existing regular file", file->c_str());
      m_manager->showCannotOpenAlert();
    }
  }
  // The audio session has no desktop counterpart.
}

// ---- Life cycle ----

void AppDelegate::applicationWillResignActive(ui::Application&) { CancelAllTouches(); }

void AppDelegate::applicationDidEnterBackground(ui::Application&) {
  if (m_manager) m_manager->applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {
  if (m_manager) m_manager->applicationDidBecomeActive();
}

void AppDelegate::logEventForFlury(const std::string& event) { FluryManager::logEvent(event); }

// ---- Files and quick actions ----

void AppDelegate::applicationOpenURL(ui::Application&, const std::string& url) { handleOpenURL(url); }

bool AppDelegate::handleOpenURL(const std::string& url) {
  if (!m_manager) return false;
  // The launch file handed over again is already on its way; any other file is a new request.
  if (m_launchOptionsAreNotEmpty) {
    m_launchOptionsAreNotEmpty = false;
    if (url == m_launchUrl) return true;
  }
  if (!handed_over_files::isExistingRegularFile(url)) {
    ALGOTEST_LOG_ERROR("Refused to open %s: it is not an existing regular file", url.c_str());
    m_manager->showCannotOpenAlert();
    return false;
  }
  m_manager->openImageUsingUrl(url);
  return true;
}

void AppDelegate::performActionForShortcutItem(const std::string& type) {
  if (!m_manager) return;
  if (type == KQuickActionNewWork) m_manager->loadImageFromGallery();
  if (type == KQuickActionLastEdited) m_manager->restoreLastSession();
}

void AppDelegate::handleLaunchRequest(const platform::LaunchRequest& request) {
  if (window() != nullptr) window()->bringToFront();
  if (!request.file.empty()) handleOpenURL(request.file);
  if (!request.action.empty()) performActionForShortcutItem(request.action);
}

void AppDelegate::setImageOpenedState() {
  if (!m_services.installQuickActions) return;
  m_services.installQuickActions(createShortcuts(m_defaults.boolForKey(KImageWasOpenedDefault)));
}

// ---- Termination ----

void AppDelegate::cancelRunningRemoval() {
  RetouchViewController& screen = m_manager->retouchViewController();
  if (!screen.isViewLoaded() || screen.runningJobs() == 0) return;
  screen.cancelRemoval();
}

void AppDelegate::saveContext() {
  if (!m_services.saveContext) return;
  std::string error;
  std::string details;
  // A store that cannot be saved is logged; the rest of the termination still runs.
  if (!m_services.saveContext(error, details)) ALGOTEST_LOG_ERROR("Unresolved error %s, %s", error.c_str(), details.c_str());
}

void AppDelegate::applicationWillTerminate(ui::Application&) {
  if (m_manager) {
    cancelRunningRemoval();
    // Runs the main loop, and with it the queued cancel, until the jobs have ended.
    m_manager->waitForJobs();
  }
  UndoDataManager::flushCache(true);
  saveContext();
  // A failed write is logged by the presets' writer and otherwise ignored.
  platform::savePresets(g_presets.dictionary());
  m_manager.reset();
}
