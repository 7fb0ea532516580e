// The application's hand-over of web addresses to the desktop's browser.
#include "platform/ui/Application.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/DesktopOpener.h"
#include "platform/ui/CouldNotOpenAlert.h"
#include "platform/ui/SharingParentWindow.h"

namespace ui {

bool Application::openURL(const std::string& url) {
  if (url.empty()) {
    ALGOTEST_LOG_ERROR("No address to open");
    return false;
  }
  platform::openLinkOnDesktop(url, sharingParentWindow(), [url](bool opened) {
    if (!opened) showCouldNotOpenAlert(url);
  });
  return true;
}

}  // namespace ui
