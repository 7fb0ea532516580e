// The application's folders on a desktop: the bundle and the Documents folder.
#pragma once

#include <string>

namespace platform {

// The bundle of resources: $MENDORA_BUNDLE_DIR when set, else the folder "bundle" next to the
// executable.
std::string bundleFolder();

// $XDG_DATA_HOME/mendora/Documents ($HOME/.local/share when XDG_DATA_HOME is unset, empty or
// relative, as the XDG rules say), created when missing.
std::string documentsFolder();

}  // namespace platform
