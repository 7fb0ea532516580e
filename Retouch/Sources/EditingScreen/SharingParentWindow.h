// The window the desktop's sharing dialogs (mail, choosers, the file manager) belong to.
#pragma once

#include "platform/DesktopPortal.h"

// The application's window as the portal names it: its X11 id where it has one, else none, which
// the portal takes as a dialog of no particular window. Main thread.
platform::PortalParentWindow sharingParentWindow();
