// Links and folders handed to the desktop: through the desktop portal, else through xdg-open.
#pragma once

#include <functional>
#include <string>

#include "platform/DesktopPortal.h"

namespace platform {

// Whether the desktop took what it was handed: false when neither the portal nor xdg-open did.
using DesktopOpenCompletion = std::function<void(bool opened)>;

// Opens the link in the desktop's program for its scheme. The installed desktop portal is asked
// first; where there is none, or it answers with a failure, `xdg-open LINK` is started (from PATH,
// never through a shell) and its exit status decides, which the main run loop looks for now and
// then. Main thread; the completion runs there too, and may come late, as xdg-open can wait for
// the program it started. A run loop that goes first takes the watch with it: no completion then.
void openLinkOnDesktop(const std::string& link, const PortalParentWindow& parent, DesktopOpenCompletion completion);

// Shows the folder holding the file in the file manager: the portal's folder request, else
// `xdg-open FOLDER`; as above.
void showFolderOnDesktop(const std::string& filePath, const PortalParentWindow& parent,
                         DesktopOpenCompletion completion);

}  // namespace platform
