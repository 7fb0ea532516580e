// The application's folders on a desktop: the bundle, home, Documents, temporary, caches, data and settings.
// Each folder is created the first time this process asks for it; a folder removed later is not
// made again. The program's own folders hold photos, sessions and secrets: only the user may enter
// them (0700), one made before with a wider mode included. The program's own folders take its name
// (platform/ProgramName.h), which must be fixed before the first is asked for.
#pragma once

#include <string>

namespace platform {

// The running program's own file (from /proc/self/exe); empty when it cannot be read.
std::string executablePath();

// The bundle of resources: $MENDORA_BUNDLE_DIR when set, else the folder "bundle" next to the
// executable.
std::string bundleFolder();

// $XDG_DATA_HOME/<program>/Documents ($HOME/.local/share when XDG_DATA_HOME is unset, empty or
// relative, as the XDG rules say), created when missing.
std::string documentsFolder();

// The application's home folder: $XDG_STATE_HOME/<program> ($HOME/.local/state by default), created
// when missing. Code written against a home folder finds the temporary folder as its "tmp".
std::string applicationHomeFolder();

// The application's temporary folder, where sessions, undo files and encoding buffers live: "tmp"
// in the home folder, so that they outlive a reboot. Created when missing.
std::string temporaryFolder();

// Files the application can make again: $XDG_CACHE_HOME/<program> ($HOME/.cache by default),
// created when missing.
std::string cachesFolder();

// The user's own copies of bundle files (the presets, which hold the sharing credentials):
// $XDG_DATA_HOME/<program> ($HOME/.local/share by default), created when missing, only the user may
// enter it (0700). Documents lies inside it.
std::string dataFolder();

// The folder of the user defaults (which hold the sharing back-ends' keys and pass phrases):
// $XDG_CONFIG_HOME/<program> ($HOME/.config by default), created when missing.
std::string configFolder();

// The user's own desktop entries: $XDG_DATA_HOME/applications ($HOME/.local/share by default),
// created when missing; not the program's own, so its mode follows the umask.
std::string desktopEntriesFolder();

}  // namespace platform
