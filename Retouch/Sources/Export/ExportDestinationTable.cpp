// The save-and-share destinations: titles, images, tags and the operation each one sends.
#include "Retouch/Sources/Export/ExportDestinationTable.h"

#include "Retouch/Sources/Export/ExportLook.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "platform/AppHandlers.h"
#include "platform/ui/Image.h"

// When localised is set, title is a key looked up through ExportLook::localized in the main
// bundle's string table; otherwise it is shown as written, so "Instagram" is never translated.
std::string ExportDestination::displayTitle() const { return localised ? ExportLook::localized(title) : title; }

// A function-local static, built on the first call and shared by every caller, so the returned
// reference stays valid for the rest of the run. Positions are grid positions and differ from the
// tags: position 1, "With history", carries tag 10.
const std::array<ExportDestination, 9>& exportDestinations() {
  static const std::array<ExportDestination, 9> table = {{
      {"Gallery", true, "export_gallery", KExportTagGallery},
      {"With history", true, "export_with_history", KExportTagWithHistory},
      {"Instagram", false, "export_instagram", KExportTagInstagram},
      {"Facebook", false, "export_fb", KExportTagFacebook},
      {"Tumblr", false, "export_tumblr", KExportTagTumblr},
      {"Twitter", false, "export_tw", KExportTagTwitter},
      {"Email", false, "export_email", KExportTagEmail},
      {"Clipboard", true, "export_clipboard", KExportTagClipboard},
      {"Open in...", true, "export_open_in", KExportTagOpenIn},
  }};
  return table;
}

bool performExportDestination(int tag, NewExportViewControllerDelegate& delegate) {
  // Each known tag maps to exactly one delegate call. Returning true tells
  // ExportScreenBase::onExportBtnPressed to call destinationPerformed; a tag not listed here sends
  // nothing and returns false.
  switch (tag) {
    case KExportTagGallery:
      delegate.saveToLibrary();
      return true;
    case KExportTagWithHistory:
      delegate.saveWithHistory();
      return true;
    case KExportTagEmail:
      delegate.sendEmail();
      return true;
    case KExportTagClipboard:
      delegate.saveToClipboard();
      return true;
    // These five destinations share one delegate call and pass their own tag, so the delegate
    // tells Facebook, Twitter, Instagram, Open in... and Tumblr apart by that value alone.
    case KExportTagFacebook:
    case KExportTagTwitter:
    case KExportTagInstagram:
    case KExportTagOpenIn:
    case KExportTagTumblr:
      delegate.postToSocialNetwork(tag);
      return true;
    default:
      return false;
  }
}

bool isAppInstalled(const std::string& url) { return platform::canOpenURL(url); }

std::unique_ptr<ui::Button> makeExportDestinationButton(const ExportDestination& destination, double side,
                                                        const std::string& extension) {
  // The button is made at the origin; the caller's grid layout moves it into place.
  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, side, side});
  // With base "export_fb" and extension ".png", the normal state gets "export_fb_normal.png" and
  // the highlighted state gets "export_fb_active.png".
  const std::string base = destination.imageBase;
  button->setBackgroundImage(ui::Image::imageNamed(base + "_normal" + extension), ui::kControlStateNormal);
  button->setBackgroundImage(ui::Image::imageNamed(base + "_active" + extension), ui::kControlStateHighlighted);
  button->setTag(destination.tag);
  // Only the Instagram button is checked. The enabled state is set once, here, so the result holds
  // for as long as this button exists.
  if (destination.tag == KExportTagInstagram) button->setEnabled(isAppInstalled("instagram://app"));
  return button;
}
