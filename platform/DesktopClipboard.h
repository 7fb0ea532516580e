// The desktop's clipboard, reached through its command-line tools: xclip on an X display (XWayland
// passes DISPLAY on to Wayland programs too), else wl-copy and wl-paste under WAYLAND_DISPLAY.
#pragma once

#include <memory>

#include "platform/Clipboard.h"

namespace platform {

// Pictures go on the clipboard as encoded bytes under their MIME type; the tool that takes them
// stays running to serve the selection until another program takes it. The display is looked up
// in the environment at each call. Without one, writing is refused (logged) and reading answers
// none. Safe to use from any thread.
class DesktopClipboard : public Clipboard {
 public:
  std::shared_ptr<PlatformImage> image() const override;
  // Encoded as PNG.
  bool setImage(std::shared_ptr<PlatformImage> image) override;
  bool setEncodedImage(const std::vector<uint8_t>& bytes, const std::string& mimeType) override;
};

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool hasDesktopDisplay();

// Installs a desktop clipboard for the rest of the process where a display exists; the in-process
// one stays otherwise.
void installDesktopClipboardWhereDisplayExists();

}  // namespace platform
