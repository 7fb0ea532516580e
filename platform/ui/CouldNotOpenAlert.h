// The alert that tells a person the desktop opened nothing for a link or a folder.
#pragma once

#include <string>

// Shows "Cannot Open" with what could not be opened (a link or a folder) and OK, over whatever the
// window shows on top. Main thread; without a window the message is only logged.
void showCouldNotOpenAlert(const std::string& what);
