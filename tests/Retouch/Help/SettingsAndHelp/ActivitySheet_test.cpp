// The activity sheet's hand-overs on this desktop (mail through the stand-in portal, copy through
// SDL's clipboard), its exclusions by type and its two presentations; and the application's opening
// of addresses through the portal.
#include "platform/ui/ActivitySheet.h"

#include "SettingsAndHelpFixture.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test presents its sheets over the fixture's presenter and appends every completion the
// sheet reports to finished, as a type and a completed flag, in the order they come.
class ActivitySheetTest : public SettingsAndHelpTest {
 protected:
  // An 8×6 picture whose RGBA bytes are all 200, at scale 1; the mail test reads these two
  // dimensions back from the attachment's header.
  static std::shared_ptr<const ui::Image> activitySheetPicture() {
    const std::vector<uint8_t> rgba(8 * 6 * 4, 200);
    return ui::Image::imageWithPicture(platform::PlatformImage::fromPixels(rgba.data(), 8, 6, 4), 1);
  }

  // Builds a sheet with a fixed two-paragraph text, the picture and the given exclusions, and
  // sends its completion to finished. It presents the sheet anchored to the rectangle (10, 20, 30,
  // 40) in the presenter's view, then runs the loop half a second so the presentation settles;
  // tablet chooses the popover form.
  ui::ActivitySheet& presentSheet(const std::vector<std::string>& excluded, bool tablet) {
    auto sheet = std::make_unique<ui::ActivitySheet>("Try it!\n\nhttps://www.mendora.example/", activitySheetPicture(),
                                                     excluded);
    sheet->setCompletion([this](const std::string& type, bool completed) { finished.emplace_back(type, completed); });
    ui::ActivitySheet& shown = ui::ActivitySheet::present(std::move(sheet), presenter(), presenter().view(),
                                                          {10, 20, 30, 40}, tablet);
    advance(0.5);
    return shown;
  }

  // Gives the index of the first action with this title. When none matches, it records a failure
  // and returns actions().size(), one past the last action.
  size_t actionIndex(ui::ActivitySheet& sheet, const std::string& title) {
    for (size_t index = 0; index < sheet.actions().size(); ++index)
      if (sheet.actions()[index].title == title) return index;
    ADD_FAILURE() << "no action " << title;
    return sheet.actions().size();
  }

  std::vector<std::pair<std::string, bool>> finished;
};

TEST_F(ActivitySheetTest, ExcludedTypesAreLeftOutAndMailNeedsAPortalThatOffersIt) {
  struct Case {
    const char* standIn;  // empty: no portal
    std::vector<std::string> excluded;
    std::vector<std::string> offered;
  };
  // Mail is expected only while a portal is installed and mail is not excluded. Excluding AirDrop
  // and Print leaves the list as it was.
  const Case cases[] = {
      {"0", {}, {ui::kActivityTypeMail, ui::kActivityTypeCopyToPasteboard}},
      {"0", {ui::kActivityTypeAirDrop, ui::kActivityTypePrint}, {ui::kActivityTypeMail, ui::kActivityTypeCopyToPasteboard}},
      {"0", {ui::kActivityTypeMail}, {ui::kActivityTypeCopyToPasteboard}},
      {"0", {ui::kActivityTypeMail, ui::kActivityTypeCopyToPasteboard}, {}},
      {"", {}, {ui::kActivityTypeCopyToPasteboard}},
  };
  // The portal is installed once, before the loop. The last case removes it, so that case has to
  // stay last.
  installPortal("0");
  for (const Case& c : cases) {
    if (c.standIn[0] == '\0') platform::DesktopPortal::install(nullptr);
    const ui::ActivitySheet sheet("text", nullptr, c.excluded);
    EXPECT_EQ(sheet.offeredActivityTypes(), c.offered);
    // Each case's offered types are followed by exactly one Cancel action, placed last. With both
    // types excluded, the sheet still holds that single Cancel.
    ASSERT_EQ(sheet.actions().size(), c.offered.size() + 1);
    EXPECT_EQ(sheet.actions().back().style, ui::AlertActionStyle::Cancel);
  }
}

TEST_F(ActivitySheetTest, MailHandsTheTextAsBodyAndThePictureAsAPngAttachment) {
  installPortal("0");
  usePhone();
  ui::ActivitySheet& sheet = presentSheet({}, false);
  // Mail reaches the portal as one ComposeEmail call. The text goes in as the body, its newlines
  // escaped in the logged call, and the attachment goes in as file descriptor handle 0.
  sheet.pressAction(actionIndex(sheet, "Mail"));
  const std::vector<std::string> calls = portalCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("ComposeEmail ('', {", 0), 0u) << calls[0];
  EXPECT_NE(calls[0].find("'body': <'Try it!\\n\\nhttps://www.mendora.example/'>"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("'attachment_fds': <[handle 0]>"), std::string::npos) << calls[0];
  // Descriptor 1 on the test bus carries the attachment's bytes, and they must decode as an image
  // header for the 8×6 picture.
  const std::vector<unsigned char> attachment = bus->descriptorBytes(1);
  const auto header = platform::PlatformImage::readHeader(attachment.data(), attachment.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 8);
  EXPECT_EQ(header->pixelHeight, 6);
  // Exactly one completion is reported, mail with completed true, and by then the presenter shows
  // nothing.
  EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{ui::kActivityTypeMail, true}}));
  EXPECT_EQ(presenter().presentedViewController(), nullptr) << "the sheet closed";
}

TEST_F(ActivitySheetTest, CopyPutsTheTextOnTheClipboardAndCancelHandsNothingOver) {
  usePhone();
  // The clipboard is emptied first, so the text read afterwards can only have come from the Copy
  // action.
  SDL_SetClipboardText("");
  ui::ActivitySheet& copying = presentSheet({}, false);
  copying.pressAction(actionIndex(copying, "Copy"));
  advance(0.5);
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "Try it!\n\nhttps://www.mendora.example/");
  SDL_free(text);

  ui::ActivitySheet& cancelling = presentSheet({}, false);
  // The last action is Cancel. It reports an empty type and false, recorded after the copy's own
  // completion.
  cancelling.pressAction(cancelling.actions().size() - 1);
  advance(0.5);
  EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{ui::kActivityTypeCopyToPasteboard, true}, {"", false}}));
}

TEST_F(ActivitySheetTest, APopoverFromTheSourceOnATabletAnActionSheetOnAPhone) {
  useTablet();
  ui::ActivitySheet& popover = presentSheet({}, true);
  EXPECT_EQ(popover.modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
  EXPECT_EQ(popover.popoverAnchor().sourceView, &presenter().view());
  EXPECT_EQ(popover.popoverAnchor().sourceRect, (ui::Rect{10, 20, 30, 40}));
  // The popover is dismissed and the loop run before the phone form is presented over the same
  // presenter.
  presenter().dismissViewController(false);
  advance(0.5);
  ui::ActivitySheet& sheet = presentSheet({}, false);
  EXPECT_NE(sheet.modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
  EXPECT_EQ(sheet.preferredStyle(), ui::AlertControllerStyle::ActionSheet);
}

// The empty address is refused with no portal call. So the one call logged belongs to the second
// address, with its query and percent escape passed on unchanged.
TEST_F(ActivitySheetTest, OpenURLHandsTheAddressToThePortalAndRefusesAnEmptyOne) {
  installPortal("0");
  usePhone();
  EXPECT_FALSE(ui::Application::openURL(""));
  EXPECT_TRUE(ui::Application::openURL("https://www.mendora.example/a?b=c&d=%20"));
  const std::vector<std::string> calls = portalCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("OpenURI ('', 'https://www.mendora.example/a?b=c&d=%20', {", 0), 0u) << calls[0];
}

}  // namespace
