// What the web view does with the addresses a page names: images it may show, links it may open.
#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace ui {

// The picture an image address names, or null (logged) when it is not one the web view loads:
// only a base64 PNG or JPEG in a data: address, or a file of the bundle folder given by a relative
// name or an absolute path inside that folder. Any other address is refused without touching the
// network.
ImagePtr webViewImage(const std::string& address, const std::string& bundleFolder);

// Whether a tapped link goes to the browser: an https address with a host; nothing else.
bool webViewOpensInBrowser(const std::string& address);

}  // namespace ui
