// The application's hand-over of web addresses to the desktop's browser.
#include "platform/ui/Application.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/DesktopPortal.h"
#include "platform/ui/SharingParentWindow.h"

namespace ui {

bool Application::openURL(const std::string& url) {
  if (url.empty()) {
    ALGOTEST_LOG_ERROR("No address to open");
    return false;
  }
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (portal == nullptr) {
    ALGOTEST_LOG_ERROR("Cannot open %s: no desktop portal", url.c_str());
    return false;
  }
  portal->openURI(url, sharingParentWindow(), [url](platform::PortalResponse response) {
    if (response == platform::PortalResponse::Other)
      ALGOTEST_LOG_ERROR("Opening %s failed: the desktop portal reported a failure or gave no answer", url.c_str());
  });
  return true;
}

}  // namespace ui
