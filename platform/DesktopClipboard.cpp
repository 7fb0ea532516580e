// The desktop clipboard over xclip or wl-copy / wl-paste, one tool run per operation.
#include "platform/DesktopClipboard.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "algotest/algotest/algotest_log.h"
#include "platform/ChildProcess.h"
#include "platform/PlatformImage.h"

namespace platform {
namespace {

enum class ClipboardTool { None, X11, Wayland };

// An empty value counts as unset, the same as a missing variable.
bool environmentNames(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// X11 wins when both variables are set; with DISPLAY empty and WAYLAND_DISPLAY set, the Wayland
// tools are used.
ClipboardTool toolForThisSession() {
  if (environmentNames("DISPLAY")) return ClipboardTool::X11;
  if (environmentNames("WAYLAND_DISPLAY")) return ClipboardTool::Wayland;
  return ClipboardTool::None;
}

// Only X11 is tested, so every other tool gets the Wayland command; callers turn None away before
// building one.
std::vector<std::string> writeCommand(ClipboardTool tool, const std::string& mimeType) {
  if (tool == ClipboardTool::X11) return {"xclip", "-selection", "clipboard", "-t", mimeType, "-i"};
  return {"wl-copy", "--type", mimeType};
}

std::vector<std::string> listTypesCommand(ClipboardTool tool) {
  if (tool == ClipboardTool::X11) return {"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"};
  return {"wl-paste", "--list-types"};
}

std::vector<std::string> readCommand(ClipboardTool tool, const std::string& mimeType) {
  if (tool == ClipboardTool::X11) return {"xclip", "-selection", "clipboard", "-t", mimeType, "-o"};
  return {"wl-paste", "--type", mimeType};
}

// The first of the readable picture types the clipboard offers, from the tool's list (one a line).
std::optional<std::string> preferredImageType(const std::vector<uint8_t>& listing) {
  std::vector<std::string> offered;
  std::istringstream lines(std::string(listing.begin(), listing.end()));
  for (std::string line; std::getline(lines, line);) {
    // Carriage returns and blanks are stripped so that CRLF line ends or padded names still match
    // the exact MIME types.
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == ' ' || c == '\t'; }),
               line.end());
    offered.push_back(line);
  }
  // The order of Clipboard::imageTypes decides, not the clipboard's own order: the first of those
  // types found in the listing wins.
  for (const std::string& type : Clipboard::imageTypes()) {
    if (std::find(offered.begin(), offered.end(), type) != offered.end()) return type;
  }
  return std::nullopt;
}

}  // namespace

// Without a display, a listing, a readable type or the bytes, the answer is null; otherwise the
// picture is whatever decoding the bytes read gives.
std::shared_ptr<PlatformImage> DesktopClipboard::image() const {
  const ClipboardTool tool = toolForThisSession();
  if (tool == ClipboardTool::None) return nullptr;
  const std::optional<std::vector<uint8_t>> listing = runChildForOutput(listTypesCommand(tool));
  if (!listing) return nullptr;
  const std::optional<std::string> type = preferredImageType(*listing);
  if (!type) return nullptr;
  const std::optional<std::vector<uint8_t>> bytes = runChildForOutput(readCommand(tool, *type));
  if (!bytes) return nullptr;
  return PlatformImage::fromEncodedData(bytes->data(), bytes->size());
}

bool DesktopClipboard::setImage(std::shared_ptr<PlatformImage> image) {
  if (!image) {
    ALGOTEST_LOG_ERROR("No picture to put on the clipboard");
    return false;
  }
  const std::vector<uint8_t> png = image->encodePNG();
  // An empty encoding is taken as a failure to encode.
  if (png.empty()) {
    ALGOTEST_LOG_ERROR("The picture for the clipboard could not be encoded");
    return false;
  }
  return setEncodedImage(png, "image/png");
}

bool DesktopClipboard::setEncodedImage(const std::vector<uint8_t>& bytes, const std::string& mimeType) {
  // The MIME type is checked before the bytes or the display, so a refused type fails even where a
  // display exists.
  if (!checkClipboardImageType(mimeType)) return false;
  if (bytes.empty()) {
    ALGOTEST_LOG_ERROR("No bytes of %s to put on the clipboard", mimeType.c_str());
    return false;
  }
  const ClipboardTool tool = toolForThisSession();
  if (tool == ClipboardTool::None) {
    ALGOTEST_LOG_ERROR("No desktop clipboard: neither DISPLAY nor WAYLAND_DISPLAY is set; %zu bytes of %s refused",
                       bytes.size(), mimeType.c_str());
    return false;
  }
  // The tool gets the type on its command line and the bytes on its input.
  return startChildWithInput(writeCommand(tool, mimeType), bytes);
}

bool hasDesktopDisplay() { return toolForThisSession() != ClipboardTool::None; }

void installDesktopClipboardWhereDisplayExists() {
  if (!hasDesktopDisplay()) return;
  // A function-local static lives to the end of the process, so the pointer handed to
  // Clipboard::install never dangles; a second call installs the same object again.
  static DesktopClipboard desktop;
  Clipboard::install(&desktop);
}

}  // namespace platform
