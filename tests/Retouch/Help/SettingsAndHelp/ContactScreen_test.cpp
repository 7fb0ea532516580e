// The contact screen: its one row, the bold French row, its mail through the stand-in portal and the
// alert without one.
#include "Retouch/Help/ContactScreen.h"

#include "Retouch/Help/SettingsAndHelpMail.h"
#include "SettingsAndHelpFixture.h"
#include "platform/AppAddresses.h"

#include <gtest/gtest.h>

namespace {

// Pushes the contact screen onto a navigation stack above an empty root and presents that stack
// without animation. Half a second of the run loop lets the push settle.
class ContactScreenTest : public SettingsAndHelpTest {
 protected:
  StillHaveQuestionsViewController& pushContactScreen() {
    auto root = std::make_unique<ui::ViewController>();
    auto stack = std::make_unique<ui::NavigationController>(std::move(root));
    ui::NavigationController& navigation = *stack;
    presenter().presentViewController(std::move(stack), false);
    auto screen = std::make_unique<StillHaveQuestionsViewController>();
    StillHaveQuestionsViewController& shown = *screen;
    navigation.pushViewController(std::move(screen), false);
    advance(0.5);
    return shown;
  }
  // The screen's single row at {0, 0}; a failure is recorded when it has no cell.
  ui::TableViewCell& onlyRow(StillHaveQuestionsViewController& screen) {
    ui::TableViewCell* cell = screen.tableView().cellForRow({0, 0});
    EXPECT_NE(cell, nullptr);
    return *cell;
  }
};

// The language's marker, and whether the row is then bold.
class ContactScreenLanguages : public ContactScreenTest, public testing::WithParamInterface<std::pair<const char*, bool>> {};

// Only the FR marker sets the row in the bold 16-point system font; DE and EN leave it regular. A
// PNG of the rendered window is written for each marker.
TEST_P(ContactScreenLanguages, OneRowUnderTheInvitationBoldOnlyInFrench) {
  useLanguageMarker("fr", GetParam().first);
  usePhone();
  StillHaveQuestionsViewController& screen = pushContactScreen();
  ASSERT_EQ(screen.tableView().numberOfRows(0), 1);
  ui::TableViewCell& row = onlyRow(screen);
  EXPECT_EQ(row.textLabel().text(), "Via e-mail");
  EXPECT_EQ(row.accessoryType(), ui::TableViewCellAccessory::DisclosureIndicator);
  EXPECT_EQ(row.textLabel().font() == ui::Font::boldSystemFont(16), GetParam().second);
  // For a person to look at.
  window->render();
  if (const auto frame = window->readPixels())
    frame->writePNG(outputPath(std::string("contact_screen_") + GetParam().first + ".png"));
}

// Each marker string is also the case's name in the test output, for example
// Markers/ContactScreenLanguages/FR.
INSTANTIATE_TEST_SUITE_P(Markers, ContactScreenLanguages,
                         testing::Values(std::pair{"FR", true}, std::pair{"DE", false}, std::pair{"EN", false}),
                         [](const auto& info) { return std::string(info.param.first); });

// Even on a tablet, the contact mail keeps the plain subject and application line, and no tablet
// suffix appears anywhere in the call.
TEST_F(ContactScreenTest, TheMailSaysMendoraSupportAndNamesNoEdition) {
  installPortal("0");
  useTablet();
  StillHaveQuestionsViewController& screen = pushContactScreen();
  tap(onlyRow(screen), 0.1);
  const std::vector<std::string> calls = portalCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("'subject': <'Mendora support'>"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("'addresses': <['" + platform::appAddress(platform::AppAddress::SupportMail) + "']>"),
            std::string::npos)
      << calls[0];
  // The body's line breaks show as escaped \n inside the logged call.
  EXPECT_NE(calls[0].find("\\nApplication: Mendora\\nApplication version: "), std::string::npos) << calls[0];
  EXPECT_EQ(calls[0].find("for iPad"), std::string::npos) << calls[0];
}

// No portal is installed, so the tap cannot hand a mail over and the alert appears instead. Its
// title is translated into Russian while its message stays in the one wording.
TEST_F(ContactScreenTest, WithoutMailTheAlertShowsAndTheRowIsStillDeselected) {
  const testsupport::ScopedEnvironment russian("LANGUAGE", "ru");
  usePhone();
  StillHaveQuestionsViewController& screen = pushContactScreen();
  tap(onlyRow(screen), 0.1);
  auto* alert = alertOver(screen);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Ошибка почты");
  EXPECT_EQ(alert->message(), SettingsAndHelpMail::kNoMailMessage) << "the message as written, in every language";
  // After the 0.1 s of the tap, 0.85 s more leaves the row selected at 0.95 s. It is cleared by
  // 1.05 s, whether or not the alert is showing.
  advance(0.85);
  EXPECT_TRUE(screen.tableView().indexPathForSelectedRow());
  advance(0.1);
  EXPECT_FALSE(screen.tableView().indexPathForSelectedRow());
}

}  // namespace
