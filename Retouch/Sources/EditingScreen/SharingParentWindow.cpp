// The window the desktop's sharing dialogs belong to.
#include "Retouch/Sources/EditingScreen/SharingParentWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

// When there is no application or no window, parent keeps its default, which the portal reads as
// no particular window.
platform::PortalParentWindow sharingParentWindow() {
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application ? application->window() : nullptr;
  platform::PortalParentWindow parent;
  // Set only when a window exists; the id is whatever the window reports.
  if (window) parent.x11WindowId = window->x11WindowId();
  return parent;
}
