// Links and folders handed to the desktop: the portal first, xdg-open where no portal answers.
#include "platform/DesktopOpener.h"

#include <filesystem>
#include <optional>

#include "algotest/algotest/algotest_log.h"
#include "platform/ChildProcess.h"
#include "platform/RunLoop.h"
#include "platform/SecretMasking.h"

namespace platform {
namespace {

// xdg-open's status for "done"; any other status, or a signal, is a failure.
constexpr int KXdgOpenSucceeded = 0;
// How often the main run loop looks whether xdg-open has ended.
constexpr double KXdgOpenPollInterval = 0.05;

// The main run loop watches for the end: nothing reaches it from another thread, so a run loop
// that goes first takes the watch with it.
void openWithXdgOpen(const std::string& target, DesktopOpenCompletion completion) {
  const std::optional<int> pid = startChild({"xdg-open", target});
  if (!pid) {
    RunLoop::main().performOnMainThread([completion] { completion(false); }, false);
    return;
  }
  RunLoop::main().scheduleTimer(KXdgOpenPollInterval, true, [pid = *pid, target, completion](Timer& timer) {
    const std::optional<int> status = childExitStatus(pid);
    if (!status) return;
    // The invalidation lets go of what the callback holds.
    const DesktopOpenCompletion done = completion;
    if (*status != KXdgOpenSucceeded) {
      // An address's query may carry a token.
      ALGOTEST_LOG_ERROR("xdg-open could not open %s (status %d)", maskedSecrets(target).c_str(), *status);
    }
    timer.invalidate();
    done(*status == KXdgOpenSucceeded);
  });
}

// The portal's answer: done or cancelled by the person ends it; a failure, or no answer, leaves it
// to xdg-open.
DesktopPortal::Completion orXdgOpen(const std::string& target, DesktopOpenCompletion completion) {
  return [target, completion = std::move(completion)](PortalResponse response) mutable {
    if (response != PortalResponse::Other) {
      completion(true);
      return;
    }
    openWithXdgOpen(target, std::move(completion));
  };
}

}  // namespace

void openLinkOnDesktop(const std::string& link, const PortalParentWindow& parent, DesktopOpenCompletion completion) {
  if (DesktopPortal* portal = DesktopPortal::shared()) {
    portal->openURI(link, parent, orXdgOpen(link, std::move(completion)));
    return;
  }
  openWithXdgOpen(link, std::move(completion));
}

void showFolderOnDesktop(const std::string& filePath, const PortalParentWindow& parent,
                         DesktopOpenCompletion completion) {
  const std::string folder = std::filesystem::path(filePath).parent_path().string();
  if (DesktopPortal* portal = DesktopPortal::shared()) {
    portal->openDirectory(filePath, parent, orXdgOpen(folder, std::move(completion)));
    return;
  }
  openWithXdgOpen(folder, std::move(completion));
}

}  // namespace platform
