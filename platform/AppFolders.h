// The application's folders on a desktop: the bundle, Documents, the temporary and the settings folder.
#pragma once

#include <string>

namespace platform {

// The bundle of resources: $MENDORA_BUNDLE_DIR when set, else the folder "bundle" next to the
// executable.
std::string bundleFolder();

// $XDG_DATA_HOME/mendora/Documents ($HOME/.local/share when XDG_DATA_HOME is unset, empty or
// relative, as the XDG rules say), created when missing.
std::string documentsFolder();

// The application's temporary folder, where sessions and undo files live:
// $XDG_STATE_HOME/mendora/tmp ($HOME/.local/state by default), so that they outlive a reboot.
// Created when missing.
std::string temporaryFolder();

// The folder of the user defaults: $XDG_CONFIG_HOME/mendora ($HOME/.config by default), created
// when missing.
std::string configFolder();

}  // namespace platform
