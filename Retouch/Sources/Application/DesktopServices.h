// The desktop services the application delegate uses: the user's desktop entry and the persistent store.
#pragma once

#include <string>

#include "Retouch/Sources/Application/AppDelegate.h"

// The persistent store's file: "Mendora.sqlite" in the Documents folder.
std::string persistentStorePath();

// Quick actions written into the user's own desktop entry, in order; the store opened (created
// on its first use, which is the save at termination) and its changes saved.
AppDelegate::Services desktopServices();
