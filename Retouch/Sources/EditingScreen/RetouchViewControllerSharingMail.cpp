// The editing screen's mail: the prepared JPEG attached to a message of the user's mail program through the desktop portal.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/EditingScreen/ShareOutbox.h"
#include "Retouch/Sources/EditingScreen/ShareOutcome.h"
#include "Retouch/Sources/EditingScreen/SharePreparation.h"
#include "platform/ui/SharingParentWindow.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "platform/Bundle.h"
#include "platform/FileNames.h"

namespace {

constexpr int KMailOption = static_cast<int>(ShareOption::Mail);

std::string localizedMailText(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

// The open photo's file name with the extension "jpg" (its stem cut when that is too long for a
// file name), or "image.jpg" for a photo without one.
std::string mailAttachmentName(const std::shared_ptr<ImageProvider>& opened) {
  const std::string original = opened ? std::filesystem::path(opened->originalFileName()).filename().string() : "";
  if (original.empty()) return "image.jpg";
  return platform::fileNameWithin(std::filesystem::path(original).stem().string(), ".jpg");
}

}  // namespace

// The mail program reads the attachment by its path after the portal answered, so it is written to
// the outbox, which keeps it for a day. The editor's picture stays out of GL memory while the
// message is written.
void RetouchViewController::emailDone() {
  removeWaitCursor();
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (portal == nullptr || !portal->canSendMail()) {
    // The portal left while the photo was prepared: the same end as a message given up, so that the
    // editing screen draws again.
    showAlert(localizedMailText(KMailingErrorTitle), localizedMailText(KCannotSendMailNowText));
    dropExportImageData();
    share_outcome::refused(KMailOption);
    performAfterSaveActions();
    return;
  }
  std::optional<std::vector<uint8_t>> data = takeExportImageData();
  if (!data) {
    share_outcome::nothingToShare(KMailOption, "mail");
    performAfterSaveActions();
    return;
  }
  const std::optional<std::string> attachment = share_outbox::writeFile(*data, mailAttachmentName(imageProvider()));
  if (!attachment) {
    share_outcome::refused(KMailOption);
    performAfterSaveActions();
    showAlert(localizedMailText(KErrorText), localizedMailText(KErrorText));
    return;
  }
  performInViewScope("putting the photo away while a mail is written",
                     [] { getPhotoEditor()->releaseActiveImageResources(); });
  std::weak_ptr<RetouchViewController*> self = m_self;
  portal->composeEmail("", KShareText, *attachment, sharingParentWindow(),
                       [self, path = *attachment](platform::PortalResponse response) {
                         if (const auto alive = self.lock()) (*alive)->mailComposeControllerDidFinish(response, path);
                       });
}

// A desktop whose portal answers but that has no mail program fails the request: the person is told
// as when no mail can be sent at all, and no program will read the attachment.
void RetouchViewController::mailComposeControllerDidFinish(platform::PortalResponse response,
                                                           const std::string& attachment) {
  if (response == platform::PortalResponse::Other) {
    ALGOTEST_LOG_ERROR("Sending mail finished with error: %s",
                       "the desktop portal reported a failure or gave no answer");
    share_outbox::removeFile(attachment);
  }
  if (response == platform::PortalResponse::Done) {
    performInViewScope("counting the mailed photo as saved", [] { getPhotoEditor()->notifyImageSaved(); });
    share_outcome::taken(KMailOption);
  } else {
    share_outcome::refused(KMailOption);
  }
  performInViewScope("bringing the photo back after the mail", [] { getPhotoEditor()->loadActiveImageResources(); });
  performAfterSaveActions();
  removeWaitCursor();
  if (response == platform::PortalResponse::Other)
    showAlert(localizedMailText(KMailingErrorTitle), localizedMailText(KCannotSendMailNowText));
}
