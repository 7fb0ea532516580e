// The open-in menu on the desktop: the portal's chooser of programs, or the registered link handler.
#include "platform/DocumentInteraction.h"

#include <gio/gio.h>

#include <utility>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppHandlers.h"
#include "platform/DesktopPortal.h"
#include "platform/RunLoop.h"

namespace platform {

namespace {

// The links the Instagram type is limited to.
constexpr char KInstagramScheme[] = "instagram";

}  // namespace

// m_self holds a pointer to this object; asynchronous answers keep only weak pointers to it, so
// once the controller is destroyed they find it gone.
DocumentInteractionController::DocumentInteractionController(std::string path, std::string typeIdentifier,
                                                             DocumentInteractionDelegate* delegate)
    : m_path(std::move(path)),
      m_typeIdentifier(std::move(typeIdentifier)),
      m_delegate(delegate),
      m_self(std::make_shared<DocumentInteractionController*>(this)) {}

// Destroying m_self empties every weak pointer a pending answer holds, so that answer does
// nothing.
DocumentInteractionController::~DocumentInteractionController() = default;

bool DocumentInteractionController::canPresentOpenInMenu() const {
  // No second menu while one is up; the link type only needs a program registered for its scheme,
  // and any other type needs a desktop portal.
  if (m_presented) return false;
  if (m_typeIdentifier == KInstagramPhotoType) return canOpenURL(std::string(KInstagramScheme) + "://app");
  return DesktopPortal::shared() != nullptr;
}

bool DocumentInteractionController::presentOpenInMenu() {
  if (m_presented) {
    ALGOTEST_LOG_ERROR("The open-in menu for %s is already up", m_path.c_str());
    return false;
  }
  // Cleared so that handOverFailed describes only the hand-over started now.
  m_failed = false;
  return m_typeIdentifier == KInstagramPhotoType ? launchLinkHandler() : presentChooser();
}

// The chooser is not tied to the program's window: the window system's id of it is not known here.
bool DocumentInteractionController::presentChooser() {
  DesktopPortal* portal = DesktopPortal::shared();
  if (portal == nullptr) {
    ALGOTEST_LOG_ERROR("No desktop portal: %s cannot be offered to other programs", m_path.c_str());
    return false;
  }
  // Set before the request so that a second presentOpenInMenu while the chooser is up is refused.
  m_presented = true;
  std::weak_ptr<DocumentInteractionController*> self = m_self;
  // The answer maps Done to Sent, Cancelled to Dismissed and Other to Failed; a controller
  // destroyed in the meantime gets no call.
  portal->openFile(m_path, true, PortalParentWindow{}, [self](PortalResponse response) {
    const std::shared_ptr<DocumentInteractionController*> alive = self.lock();
    if (!alive) return;
    switch (response) {
      case PortalResponse::Done:
        return (*alive)->menuEnded(MenuEnd::Sent, "");
      case PortalResponse::Cancelled:
        return (*alive)->menuEnded(MenuEnd::Dismissed, "");
      case PortalResponse::Other:
        return (*alive)->menuEnded(MenuEnd::Failed, "");
    }
  });
  return true;
}

bool DocumentInteractionController::launchLinkHandler() {
  // The handler reference is released further down on every path past this check.
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme(KInstagramScheme);
  if (handler == nullptr) {
    ALGOTEST_LOG_ERROR("No program takes %s: links; %s is not handed over", KInstagramScheme, m_path.c_str());
    return false;
  }
  GError* error = nullptr;
  // The path becomes a file URI; a path GLib cannot convert, such as a relative one, leaves uri
  // null and the error set, so nothing is launched.
  gchar* uri = g_filename_to_uri(m_path.c_str(), nullptr, &error);
  bool launched = false;
  if (uri != nullptr) {
    // A one-element list on the stack is enough for g_app_info_launch_uris and needs nothing
    // freed.
    GList uris{uri, nullptr, nullptr};
    launched = g_app_info_launch_uris(handler, &uris, nullptr, &error);
  }
  if (!launched) {
    ALGOTEST_LOG_ERROR("The program for %s: links did not start with %s: %s", KInstagramScheme, m_path.c_str(),
                       error ? error->message : "no reason given");
  }
  // The id belongs to the handler, so it is copied into a string before the handler is
  // unreferenced.
  const char* id = g_app_info_get_id(handler);
  const std::string application = id ? id : "";
  g_clear_error(&error);
  g_free(uri);
  g_object_unref(handler);
  if (!launched) return false;

  // The program has the file once it started; the end is reported as the chooser's is, after the
  // caller has kept this controller.
  m_presented = true;
  std::weak_ptr<DocumentInteractionController*> self = m_self;
  // Reported later on the main thread rather than here, so the caller receives true and keeps the
  // controller before the delegate, which may destroy it, is called.
  RunLoop::main().performOnMainThread(
      [self, application] {
        if (const auto alive = self.lock()) (*alive)->menuEnded(MenuEnd::Sent, application);
      },
      false);
  return true;
}

void DocumentInteractionController::menuEnded(MenuEnd end, const std::string& application) {
  // State is updated before the delegate is called, since either delegate call may destroy this
  // controller.
  m_presented = false;
  m_failed = end == MenuEnd::Failed;
  if (m_failed) ALGOTEST_LOG_ERROR("The desktop did not hand %s over to another program", m_path.c_str());
  // Without a delegate the state still changes; only the report is skipped.
  if (m_delegate == nullptr) return;
  if (end == MenuEnd::Sent) {
    m_delegate->documentInteractionController(*this, application);
  } else {
    m_delegate->documentInteractionControllerDidDismissOpenInMenu(*this);
  }
}

}  // namespace platform
