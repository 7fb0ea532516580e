// The activity sheet's hand-overs: mail through the desktop portal, copy through SDL's clipboard.
#include "platform/ui/ActivitySheet.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/DesktopPortal.h"
#include "platform/PlatformImage.h"
#include "platform/PrivateFiles.h"
#include "platform/ui/SharingParentWindow.h"

namespace ui {

namespace {

std::string activitySheetLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

}  // namespace

ActivitySheet::ActivitySheet(std::string text, std::shared_ptr<const Image> image,
                             const std::vector<std::string>& excludedTypes)
    : AlertController("", "", AlertControllerStyle::ActionSheet),
      m_handOver(std::make_shared<HandOver>(HandOver{std::move(text), std::move(image), {}})) {
  // Mail is listed first and only when a portal exists and can send mail; Copy is always listed;
  // filtering then keeps this order.
  std::vector<std::string> available;
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (portal != nullptr && portal->canSendMail()) available.push_back(kActivityTypeMail);
  available.push_back(kActivityTypeCopyToPasteboard);
  for (const std::string& type : available)
    if (std::find(excludedTypes.begin(), excludedTypes.end(), type) == excludedTypes.end()) m_offered.push_back(type);

  for (const std::string& type : m_offered)
    addAction({activitySheetLocalized(type == kActivityTypeMail ? "Mail" : "Copy"), AlertActionStyle::Default,
               [handOver = m_handOver, type] { handOver->perform(type); }});
  addAction({activitySheetLocalized("Cancel"), AlertActionStyle::Cancel, [handOver = m_handOver] {
               // Cancel runs no hand-over and reports an empty type with false.
               if (handOver->completion) handOver->completion("", false);
             }});
}

ActivitySheet& ActivitySheet::present(std::unique_ptr<ActivitySheet> sheet, ViewController& presenter,
                                      View& sourceView, const Rect& sourceRect, bool tablet) {
  // The reference is taken before the move and stays valid while the presenter keeps the sheet.
  ActivitySheet& shown = *sheet;
  if (tablet) {
    // Set before presenting because AlertController::loadView picks the box-only popover layout
    // from the style it finds then.
    shown.setModalPresentationStyle(ModalPresentationStyle::Popover);
    shown.popoverAnchor().sourceView = &sourceView;
    shown.popoverAnchor().sourceRect = sourceRect;
  }
  presenter.presentViewController(std::move(sheet), true);
  return shown;
}

void ActivitySheet::HandOver::perform(const std::string& activityType) const {
  // Any type other than Mail goes to the clipboard.
  const bool completed = activityType == kActivityTypeMail ? mail() : copy();
  // For mail, completed is true once the request is sent; the portal's answer arrives later and
  // only reaches the log.
  if (completion) completion(activityType, completed);
}

bool ActivitySheet::HandOver::mail() const {
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (portal == nullptr) {
    ALGOTEST_LOG_ERROR("Cannot hand the mail over: no desktop portal");
    return false;
  }
  std::string attachment;
  if (image && image->picture()) {
    const std::filesystem::path folder = std::filesystem::path(platform::cachesFolder()) / "activity";
    // The name is fixed, so each mail with a picture overwrites the previous attachment file.
    attachment = (folder / kAttachmentName).string();
    const std::vector<uint8_t> png = image->picture()->encodePNG();
    // Any failure in encoding, making the folder or writing the file sends the mail anyway, with
    // the path cleared so composeEmail gets no file.
    if (png.empty() || !platform::makePrivateFolder(folder.string()) ||
        !platform::writeFileAtomically(attachment, png, {.mode = platform::KPrivateFileMode})) {
      ALGOTEST_LOG_ERROR("The mail goes without its picture: %s cannot be written", attachment.c_str());
      attachment.clear();
    }
  }
  portal->composeEmail("", text, attachment, sharingParentWindow(), [](platform::PortalResponse response) {
    if (response == platform::PortalResponse::Other)
      ALGOTEST_LOG_ERROR("The mail program reported a failure or gave no answer");
  });
  return true;
}

bool ActivitySheet::HandOver::copy() const {
  // SDL_SetClipboardText returns 0 on success and a negative code on failure, with the reason in
  // SDL_GetError.
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    ALGOTEST_LOG_ERROR("The text cannot go on the clipboard: %s", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace ui
