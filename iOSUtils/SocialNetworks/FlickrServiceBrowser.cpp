// The photo service's sign-in page in the person's browser: the portal opens it and the loopback
// listener hears the browser come back.
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/FlickrService.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "platform/DesktopPortal.h"
#include "platform/OAuthEncoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

constexpr char KFlickrBrowserNotOpenedText[] = "Your web browser could not be opened.";
constexpr char KFlickrBrowserCancelledText[] = "Opening your web browser was cancelled.";

// The program's window, to which a dialog of the portal belongs.
platform::PortalParentWindow flickrPortalParent() {
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application ? application->window() : nullptr;
  platform::PortalParentWindow parent;
  if (window) parent.x11WindowId = window->x11WindowId();
  return parent;
}

}  // namespace

void FlickrService::loadSignInPage(const std::string& url) {
  webViewDidStartLoad();
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (!portal) {
    ALGOTEST_LOG_ERROR("error = no desktop portal to open the sign-in page");
    if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
    webViewDidFailLoadWithError(localizedSocialText(KFlickrBrowserNotOpenedText));
    return;
  }
  portal->openURI(url, flickrPortalParent(),
                  [this, alive = std::weak_ptr<int>(m_lifetime)](platform::PortalResponse response) {
                    if (alive.expired()) return;
                    // Whatever the answer, the page has stopped loading as far as the program can tell.
                    if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
                    if (response == platform::PortalResponse::Done) return;
                    ALGOTEST_LOG_ERROR("error = the portal did not open the sign-in page (response %d)",
                                       static_cast<int>(response));
                    webViewDidFailLoadWithError(localizedSocialText(response == platform::PortalResponse::Cancelled
                                                                        ? KFlickrBrowserCancelledText
                                                                        : KFlickrBrowserNotOpenedText));
                  });
}

void FlickrService::returnedToListener(const std::string& requestTarget) {
  const std::size_t query = requestTarget.find('?');
  const auto arguments = platform::oauthParseForm(
      query == std::string::npos ? std::string_view() : std::string_view(requestTarget).substr(query + 1));
  bool carriesThisFrob = false;
  for (const auto& [name, value] : arguments.value_or(platform::OAuthParameters())) {
    carriesThisFrob |= name == "frob" && value == m_frob;
  }
  // Any program of the machine can reach the listener: only this sign-in's frob ends it.
  if (!carriesThisFrob) {
    ALGOTEST_LOG_ERROR("A return without this sign-in's frob is ignored");
    return;
  }
  // The target carries the frob: it stays out of the log.
  ALGOTEST_LOG_ERROR("The browser came back from the sign-in");
  m_listener.reset();
  Authentificate();
}
