// The editing screen's clipboard hand-overs: the prepared photo on the desktop clipboard, and Tumblr, which takes it from there.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/EditingScreen/ShareOutcome.h"
#include "Retouch/Sources/EditingScreen/SharePreparation.h"
#include "Retouch/Sources/EditingScreen/SharingParentWindow.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/Clipboard.h"

namespace {

constexpr int KClipboardOption = static_cast<int>(ShareOption::Clipboard);
constexpr int KTumblrOption = static_cast<int>(ShareOption::Tumblr);
constexpr char KTumblrPhotoLink[] = "tumblr://x-callback-url/photo?caption=%@&tags=Mendora";

std::string localizedClipboardText(const std::string& key) {
  return platform::Bundle::mainBundle().localizedString(key);
}

// Every byte of the UTF-8 text but letters, digits and "-._~" as %XX, so that the caption stays one
// query value whatever it holds.
std::string percentEscapedUtf8(const std::string& text) {
  std::string escaped;
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      escaped += static_cast<char>(c);
    } else {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", c);
      escaped += code;
    }
  }
  return escaped;
}

// The photo on the clipboard under the type its provider encodes; false (logged) when the clipboard
// refused it.
bool putSharedPhotoOnClipboard(const std::vector<uint8_t>& photo, const ImageProvider* provider) {
  const char* type = shareEncoderMimeType(shareEncoderOf(provider));
  if (platform::Clipboard::general().setEncodedImage(photo, type)) return true;
  ALGOTEST_LOG_ERROR("The clipboard did not take the photo (%s)", type);
  return false;
}

}  // namespace

void RetouchViewController::shareProcessedImageToClipboard() {
  removeWaitCursor();
  const std::optional<std::vector<uint8_t>> data = takeExportImageData();
  if (!data) {
    share_outcome::nothingToShare(KClipboardOption, "clipboard");
    return;
  }
  if (!putSharedPhotoOnClipboard(*data, lastExportImageProvider().get())) {
    share_outcome::refused(KClipboardOption);
    showAlert(localizedClipboardText(KErrorText), localizedClipboardText(KErrorText));
    return;
  }
  share_outcome::taken(KClipboardOption);
}

// The Tumblr program takes the photo from the clipboard when its link opens a new photo post.
void RetouchViewController::shareProcessedImageToTumblr() {
  removeWaitCursor();
  const std::optional<std::vector<uint8_t>> data = takeExportImageData();
  if (!data) {
    share_outcome::nothingToShare(KTumblrOption, "tumblr");
    return;
  }
  if (!putSharedPhotoOnClipboard(*data, lastExportImageProvider().get())) {
    share_outcome::refused(KTumblrOption);
    showAlert(localizedClipboardText(KErrorText), localizedClipboardText(KErrorText));
    return;
  }
  std::string link = KTumblrPhotoLink;
  link.replace(link.find("%@"), 2, percentEscapedUtf8(localizedClipboardText(KTumblrCaptionText)));
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (portal == nullptr) {
    ALGOTEST_LOG_ERROR("No desktop portal opens %s; the photo stays on the clipboard", link.c_str());
    share_outcome::refused(KTumblrOption);
    return;
  }
  portal->openURI(link, sharingParentWindow(), [link](platform::PortalResponse response) {
    if (response == platform::PortalResponse::Done) {
      share_outcome::taken(KTumblrOption);
      return;
    }
    ALGOTEST_LOG_ERROR("No program opened %s (answer %d); the photo stays on the clipboard", link.c_str(),
                       static_cast<int>(response));
    share_outcome::refused(KTumblrOption);
  });
}
