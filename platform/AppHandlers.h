// Whether the desktop has a program that opens a kind of link.
#pragma once

#include <string>

namespace platform {

// True when the desktop names a default program for the URL's scheme ("x-scheme-handler/<scheme>"
// in the XDG mime-apps lists). A text without a scheme answers false.
bool canOpenURL(const std::string& url);

}  // namespace platform
