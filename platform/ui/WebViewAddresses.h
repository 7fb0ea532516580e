// What the web view does with the addresses a page names: images it may show, links it may open.
#pragma once

#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

namespace ui {

// The most memory a picture of a page may take once decoded (a 4096 x 4096 picture); larger ones
// are refused from their header, so that a small data: address cannot ask for gigabytes.
constexpr int64_t kWebViewMaxPictureBytes = int64_t(64) << 20;

// The picture an image address names, or null (logged) when it is not one the web view loads:
// only a base64 PNG or JPEG in a data: address (decoded within kWebViewMaxPictureBytes), or a
// file of the bundle folder given by a relative name or an absolute path inside that folder. Any
// other address is refused without touching the network.
ImagePtr webViewImage(const std::string& address, const std::string& bundleFolder);

// Whether a tapped link goes to the browser: an https address with a host; nothing else.
bool webViewOpensInBrowser(const std::string& address);

}  // namespace ui
