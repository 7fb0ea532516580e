// The program's start, its hand-over to a running instance and its run loop.
#include "Retouch/Sources/Application/MendoraLaunch.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Help/ToolTips/MendoraHelpViewMaker.h"
#include "Retouch/Help/ToolTips/MendoraQuickHintMaker.h"
#include "Retouch/Sources/Application/AppDelegate.h"
#include "Retouch/Sources/Application/DesktopServices.h"
#include "Retouch/Sources/Controls/MendoraHistoryPanelsMaker.h"
#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/SocialNetworks/FlickrService.h"
#include "iOSUtils/SocialNetworks/FlickrStarter.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/DesktopClipboard.h"
#include "platform/DesktopPortal.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"

namespace {

// Two tries: a listener refused means another start took the socket meanwhile.
constexpr int KHandOverAttempts = 2;
// The exit status of a start that found a running instance it could not reach.
constexpr int KExitInstanceNotAnswering = 3;

std::string currentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

// The program's portal client is the installed one while the program runs, and no longer once it
// is gone.
class InstalledDesktopPortal {
 public:
  explicit InstalledDesktopPortal(platform::DesktopPortal& portal) { platform::DesktopPortal::install(&portal); }
  ~InstalledDesktopPortal() { platform::DesktopPortal::install(nullptr); }
  InstalledDesktopPortal(const InstalledDesktopPortal&) = delete;
  InstalledDesktopPortal& operator=(const InstalledDesktopPortal&) = delete;
};

enum class StartRole { HandedOver, Listening, OnItsOwn, InstanceNotAnswering };

// The running instance took the request, or this start is the one that listens (listener set),
// or no private socket can be had and no instance holds the lock (the program runs on its own),
// or a live instance holds the lock and does not answer: this start must not run beside it.
StartRole handOverOrListen(const platform::LaunchRequest& request,
                           std::unique_ptr<platform::SingleInstanceListener>& listener) {
  const std::string socketPath = platform::singleInstanceSocketPath();
  if (socketPath.empty()) return StartRole::OnItsOwn;
  const std::string message = platform::handOverMessage(request);
  for (int attempt = 0; attempt < KHandOverAttempts; ++attempt) {
    if (platform::handOverToRunningInstance(socketPath, message)) return StartRole::HandedOver;
    listener = platform::SingleInstanceListener::listen(socketPath);
    if (listener) return StartRole::Listening;
  }
  if (platform::instanceLockIsHeld(socketPath)) return StartRole::InstanceNotAnswering;
  ALGOTEST_LOG_ERROR("Neither a running instance nor this start could take the socket %s; running on its own",
                     socketPath.c_str());
  return StartRole::OnItsOwn;
}

}  // namespace

void prepareEngine() {
  static const bool prepared = [] {
    registerPhotoEditorSessionTypes();
    registerImageProviderSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    MenuFactoryManager::installMenuFactoryMaker(getMenuFactory);
    HistoryPanelsMaker::install(&MendoraHistoryPanelsMaker::shared());
    ExportScreensMaker::install(&MendoraExportScreensMaker::shared());
    QuickHintMaker::install(&MendoraQuickHintMaker::shared());
    HelpViewMaker::install(&MendoraHelpViewMaker::shared());
    FlickrStarter::registerStart([](SocialDelegate& host, std::shared_ptr<platform::PlatformImage> image) {
      FlickrService::CreateWithDelegate(&host, std::move(image));
    });
    return true;
  }();
  (void)prepared;
}

int runMendora(int argc, const char* const* argv) {
  const std::string program = argc > 0 ? argv[0] : "mendora";
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const platform::LaunchRequest request = platform::parseCommandLine(arguments, currentFolder());
  if (request.help) {
    std::fputs(platform::usageText(program).c_str(), stdout);
    return 0;
  }
  if (!request.error.empty()) {
    std::fprintf(stderr, "%s\n%s", request.error.c_str(), platform::usageText(program).c_str());
    return 2;
  }
  std::unique_ptr<platform::SingleInstanceListener> listener;
  switch (handOverOrListen(request, listener)) {
    case StartRole::HandedOver:
      return 0;
    case StartRole::InstanceNotAnswering:
      // Two instances would share, and remove, each other's sessions.
      std::fprintf(stderr, "%s: Mendora is already running for this user but does not answer; close it or try again.\n",
                   program.c_str());
      return KExitInstanceNotAnswering;
    case StartRole::Listening:
    case StartRole::OnItsOwn:
      break;
  }

  prepareEngine();
  platform::installDesktopClipboardWhereDisplayExists();
  // Mail and hand-overs go through one portal client for the program's life.
  platform::DesktopPortal portal;
  const InstalledDesktopPortal installedPortal(portal);
  platform::SystemClock clock;
  AppDelegate delegate(platform::UserDefaults::standardUserDefaults(), desktopServices());
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  application->launch(request.file.empty() ? std::nullopt : std::optional<std::string>(request.file));
  if (delegate.manager() == nullptr) return 1;
  if (!request.action.empty()) delegate.performActionForShortcutItem(request.action);
  if (listener) {
    listener->deliverTo(application->runLoop(), [&delegate](const std::string& message) {
      const std::optional<platform::LaunchRequest> handed = platform::parseHandOverMessage(message);
      if (!handed) {
        ALGOTEST_LOG_ERROR("A hand-over message of an unknown form was ignored (%zu bytes)", message.size());
        return;
      }
      delegate.handleLaunchRequest(*handed);
    });
  }
  application->run();
  // The listener goes before the application: no request is delivered to a closed window.
  listener.reset();
  return 0;
}
