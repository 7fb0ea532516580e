// The settings-and-help table as a person uses it: its rows, what each one does with the stand-in
// desktop portal, row heights on 2x and 3x screens, the language styles and the share sheet's anchor.
#include "Retouch/Help/AboutRetouching.h"
#include "Retouch/Help/AboutTheAppVC.h"
#include "Retouch/Help/MendoraHelpScreens.h"
#include "Retouch/Help/SettingsAndHelpMail.h"
#include "Retouch/Help/SettingsAndHelpTable.h"
#include "Retouch/Help/WhatIconsMean.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "SettingsAndHelpFixture.h"
#include "platform/AppAddresses.h"
#include "platform/ui/ActivitySheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"
#include "platform/ui/Popover.h"

#include <gtest/gtest.h>

namespace {

// Keeps the presented table's navigation stack in navigation, so tests can check pushed pages and
// pop them.
class SettingsAndHelpTableTest : public SettingsAndHelpTest {
 protected:
  // The table as the start screen presents it: the root of a navigation stack.
  InfoViewController& presentTable() {
    // The table is given the presenter and the help screens' makers; what a row pushes or presents
    // comes from these.
    auto table = std::make_unique<InfoViewController>(ui::TableViewStyle::Grouped, &presenter(),
                                                      MendoraHelpScreens::infoScreenMakers());
    InfoViewController& shown = *table;
    auto stack = std::make_unique<ui::NavigationController>(std::move(table));
    navigation = stack.get();
    presenter().presentViewController(std::move(stack), false);
    advance(0.5);
    return shown;
  }

  // Scrolls the row into view first, because cellForRow is used here only for rows on screen. A
  // failure is recorded if there is still no cell.
  ui::TableViewCell& rowCell(InfoViewController& table, int section, int row) {
    table.tableView().scrollToRow({section, row}, ui::TableViewScrollPosition::None, false);
    advance(0.1);
    ui::TableViewCell* cell = table.tableView().cellForRow({section, row});
    EXPECT_NE(cell, nullptr);
    return *cell;
  }
  void tapRow(InfoViewController& table, int section, int row) { tap(rowCell(table, section, row), 0.1); }

  // Set by presentTable and null until it runs.
  ui::NavigationController* navigation = nullptr;
};

// flatIndex counts rows across the sections in order. Section 0 holds 0–1, section 1 holds 2–3 and
// section 2 holds 4–8, so {2, 3} is 2 + 2 + 3 = 7. Icon names are looked up by this flat number.
TEST_F(SettingsAndHelpTableTest, ThreeSectionsOfTwoTwoAndFiveRowsWithTitlesAndIconsByFlatIndex) {
  usePhone();
  InfoViewController& table = presentTable();
  ASSERT_EQ(table.tableView().numberOfRows(0), 2);
  EXPECT_EQ(table.tableView().numberOfRows(1), 2);
  EXPECT_EQ(table.tableView().numberOfRows(2), 5);
  struct Case {
    ui::IndexPath indexPath;
    int flat;
    const char* title;
    const char* icon;
  };
  const Case cases[] = {{{0, 0}, 0, "About the App", "info_about"},
                        {{0, 1}, 1, "What's New", "info_whats_new"},
                        {{1, 0}, 2, "About Retouching", "info_about_retouching"},
                        {{1, 1}, 3, "App Tools", "info_app_tools"},
                        {{2, 0}, 4, "Suggest a Feature", "info_suggeste_a_feature"},
                        {{2, 1}, 5, "Report a Problem", "info_report_a_problem"},
                        {{2, 2}, 6, "Rate & Review", "info_rate_and_review"},
                        {{2, 3}, 7, "Recommend the App", "info_recommend_the_app"},
                        {{2, 4}, 8, "More Apps", "info_more_apps"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(InfoViewController::flatIndex(c.indexPath), c.flat);
    auto& cell = dynamic_cast<CustomInfoCell&>(rowCell(table, c.indexPath.section, c.indexPath.row));
    EXPECT_EQ(cell.customTitleLabel().text(), c.title);
    EXPECT_EQ(table.iconNames().at(c.flat), c.icon);
    EXPECT_TRUE(cell.iconImageView().image()) << "the bundle has the icon";
    EXPECT_TRUE(cell.arrowImageView().image()) << "the bundle has the arrow";
  }
}

// The cases follow one rule: the fitted height plus one point, raised to a shortest row of 41
// below scale 3 (2.9 included) and 51 at 3. So 45 gives 46 at 2x but 51 at 3x, 39.5 gives 41, and
// 60 gives 61 at either scale.
TEST_F(SettingsAndHelpTableTest, RowHeightsRiseToTheScreensShortestRow) {
  struct Case {
    double fitted;
    double scale;
    double expected;
  };
  for (const Case& c : {Case{30, 2, 41}, Case{30, 3, 51}, Case{60, 2, 61}, Case{60, 3, 61}, Case{39.5, 2, 41},
                        Case{40, 2, 41}, Case{45, 2, 46}, Case{45, 3, 51}, Case{50, 3, 51}, Case{30, 2.9, 41}})
    EXPECT_EQ(InfoViewController::rowHeightForFittedHeight(c.fitted, c.scale), c.expected)
        << c.fitted << " at " << c.scale << "x";

}

// One-line rows fit in less than either shortest row.
class SettingsAndHelpRowHeights : public SettingsAndHelpTableTest, public testing::WithParamInterface<double> {};

// A one-line row's fitted height lies below both shortest rows, so on this 414×736 phone every
// checked row is exactly 41 at 2x and 51 at 3x.
TEST_P(SettingsAndHelpRowHeights, OneLineRowsTakeTheShortestRowOfTheScreen) {
  const double scale = GetParam();
  useDevice(platform::UserInterfaceIdiom::Phone, {414, 736}, scale);
  InfoViewController& table = presentTable();
  for (const ui::IndexPath& row : {ui::IndexPath{0, 0}, ui::IndexPath{1, 1}, ui::IndexPath{2, 4}})
    EXPECT_EQ(table.tableView().rectForRow(row).size.height, scale > 2.9 ? 51 : 41);
}

INSTANTIATE_TEST_SUITE_P(Scales, SettingsAndHelpRowHeights, testing::Values(2.0, 3.0));

// What's New also checks the one-second deselection: 0.1 s for the tap plus 0.85 s keeps the row
// selected, and 0.1 s more clears it.
TEST_F(SettingsAndHelpTableTest, EveryRowDoesItsOwnThingAndIsDeselectedASecondLater) {
  installPortal("0");
  usePhone();
  InfoViewController& table = presentTable();

  tapRow(table, 0, 1);
  ASSERT_EQ(navigation->viewControllers().size(), 2u) << "What's New is pushed";
  auto* whatsNew = dynamic_cast<WhatsNewWelcomeVC*>(navigation->topViewController());
  ASSERT_NE(whatsNew, nullptr);
  EXPECT_EQ(whatsNew->welcomeViewType(), EWelcomeViewTypeWhatsNew);
  EXPECT_TRUE(table.tableView().indexPathForSelectedRow()) << "still selected just after the tap";
  advance(0.85);
  EXPECT_TRUE(table.tableView().indexPathForSelectedRow()) << "still selected at 0.95 s";
  advance(0.1);
  EXPECT_FALSE(table.tableView().indexPathForSelectedRow()) << "deselected after 1.0 s";
  // Popped without animation and given time to settle, so the next tap lands on the table again.
  navigation->popViewController(false);
  advance(0.5);

  // The about page, the retouching article and the tool-icon help are pushed above the table.
  const struct {
    int section;
    int row;
    bool (*isThePage)(ui::ViewController*);
  } pushes[] = {
      {0, 0, [](ui::ViewController* page) { return dynamic_cast<AboutTheAppVC*>(page) != nullptr; }},
      {1, 0, [](ui::ViewController* page) { return dynamic_cast<AboutRetouching*>(page) != nullptr; }},
      {1, 1, [](ui::ViewController* page) { return dynamic_cast<WhatIconsMean*>(page) != nullptr; }},
  };
  for (const auto& push : pushes) {
    tapRow(table, push.section, push.row);
    ASSERT_EQ(navigation->viewControllers().size(), 2u) << push.section << "," << push.row;
    EXPECT_TRUE(push.isThePage(navigation->topViewController())) << push.section << "," << push.row;
    navigation->popViewController(false);
    // A full second after each pop, the length of the deselection delay checked above, before the
    // next row is tapped.
    advance(1.0);
  }

  // Rate & Review and More Apps each make one OpenURI call, logged in tap order. The phone's store
  // page comes first, then the maker's application page.
  tapRow(table, 2, 2);
  tapRow(table, 2, 4);
  const std::vector<std::string> calls = portalCalls(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("OpenURI ('', '" + platform::appAddress(platform::AppAddress::StorePagePhone) + "', {", 0),
            0u)
      << calls[0];
  EXPECT_EQ(calls[1].rfind("OpenURI ('', '" + platform::appAddress(platform::AppAddress::MakerApplications) + "', {", 0),
            0u)
      << calls[1];
  // Opening addresses presents nothing new, so the presenter still shows only the table's stack.
  EXPECT_EQ(presenter().presentedViewController(), navigation) << "nothing presented over the table";
}

// On a tablet the same row opens the tablet store page instead.
TEST_F(SettingsAndHelpTableTest, RateAndReviewOpensTheStorePageOfTheDeviceClass) {
  installPortal("0");
  useTablet();
  InfoViewController& table = presentTable();
  tapRow(table, 2, 2);
  const std::vector<std::string> calls = portalCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("'" + platform::appAddress(platform::AppAddress::StorePageTablet) + "'"), std::string::npos)
      << calls[0];
}

class SettingsAndHelpMails : public SettingsAndHelpTableTest, public testing::WithParamInterface<bool> {};

// Both mail rows go to the support address with no attachment. The suggestion has an empty body,
// while the support mail's subject and application line depend on the device class. On a phone a
// double space stands where the tablet suffix would go.
TEST_P(SettingsAndHelpMails, GoToTheSupportAddressWithTheirSubjectsAndBodies) {
  installPortal("0");
  const bool tablet = GetParam();
  {
    tablet ? useTablet() : usePhone();
    InfoViewController& table = presentTable();
    tapRow(table, 2, 0);
    tapRow(table, 2, 1);
    const std::vector<std::string> calls = portalCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    const std::string& suggestion = calls[0];
    const std::string& support = calls[1];
    const std::string recipient = "'addresses': <['" + platform::appAddress(platform::AppAddress::SupportMail) + "']>";
    for (const std::string& mail : {suggestion, support}) {
      EXPECT_EQ(mail.rfind("ComposeEmail ('', {", 0), 0u) << mail;
      EXPECT_NE(mail.find(recipient), std::string::npos) << mail;
      EXPECT_EQ(mail.find("attachment_fds"), std::string::npos) << mail;
    }
    EXPECT_NE(suggestion.find("'subject': <'Suggest a feature for Mendora'>"), std::string::npos) << suggestion;
    EXPECT_NE(suggestion.find("'body': <''>"), std::string::npos) << suggestion;
    const std::string subject = tablet ? "Mendora for iPad support" : "Mendora  support";
    EXPECT_NE(support.find("'subject': <'" + subject + "'>"), std::string::npos) << support;
    EXPECT_NE(support.find("\\nDevice platform: Linux\\n"), std::string::npos) << support;
    EXPECT_NE(support.find(tablet ? "Application: Mendora for iPad\\n" : "Application: Mendora \\n"),
              std::string::npos)
        << support;
    EXPECT_EQ(alertOver(table), nullptr) << "a mail handed over shows nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(DeviceClasses, SettingsAndHelpMails, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tablet" : "Phone"); });

// These check the texts alone, without the screens: four blank lines, then the device lines
// between two rules. The support body's application line ends in a space on a phone, while the
// contact body's has none.
TEST(SettingsAndHelpMailTexts, BodiesFrameTheDeviceLinesAfterFourBlankLines) {
  SettingsAndHelpMail::Device device{"Debian GNU/Linux 12 (bookworm)", "iPhone 6", "4.1", false};
  EXPECT_EQ(SettingsAndHelpMail::supportSubject(false), "Mendora  support");
  EXPECT_EQ(SettingsAndHelpMail::supportSubject(true), "Mendora for iPad support");
  EXPECT_EQ(SettingsAndHelpMail::supportBody(device),
            "\n\n\n\n========================\nDevice platform: Linux\nSystem version: Debian GNU/Linux 12 (bookworm)\n"
            "Device model: iPhone 6\nApplication: Mendora \nApplication version: 4.1\n========================");
  device.tablet = true;
  EXPECT_NE(SettingsAndHelpMail::supportBody(device).find("\nApplication: Mendora for iPad\n"), std::string::npos);
  EXPECT_EQ(SettingsAndHelpMail::contactBody(device),
            "\n\n\n\n========================\nDevice platform: Linux\nSystem version: Debian GNU/Linux 12 (bookworm)\n"
            "Device model: iPhone 6\nApplication: Mendora\nApplication version: 4.1\n========================");
}

// Without a portal offering mail both mails give way to the alert; a mail the portal reports failed,
// or whose portal left, says so; one given up or sent shows nothing. Each case first waits for the
// stand-in's own answer to the mail's request, so that a client giving up on a silent portal passes
// for none of them.
struct SettingsAndHelpMailAlertCase {
  const char* name;
  const char* standIn;  // empty: no portal on the bus
  const char* answer;   // the stand-in's answer to the mail; empty: no request reaches it
  const char* message;  // empty: no alert
};

class SettingsAndHelpMailAlerts : public SettingsAndHelpTableTest,
                                  public testing::WithParamInterface<SettingsAndHelpMailAlertCase> {};

TEST_P(SettingsAndHelpMailAlerts, TheAlertSaysWhyNoMailWentOut) {
  installPortal(GetParam().standIn);
  usePhone();
  InfoViewController& table = presentTable();
  tapRow(table, 2, 1);
  // The NoPortal case sends no request, so only the other cases wait for and compare the one
  // answer line.
  if (GetParam().answer[0] != '\0') {
    ASSERT_TRUE(standInAnswered(1));
    EXPECT_EQ(bus->answerLines(), std::vector<std::string>{GetParam().answer});
  }
  // With no alert expected, the test first waits until the answers have run on the main loop,
  // since an alert could only appear after them.
  if (GetParam().message[0] == '\0') {
    EXPECT_TRUE(portalAnswered());
    EXPECT_EQ(alertOver(table), nullptr) << "once the portal's answer has come";
  } else {
    // The alert has a single OK action, and pressing it takes the alert away again.
    ui::AlertController* alert = alertComesOver(table);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Mailing Error");
    EXPECT_EQ(alert->message(), GetParam().message);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    alert->pressAction(0);
    advance(0.5);
    EXPECT_EQ(alertOver(table), nullptr);
  }
  // One more second, so that the row's one-second deselection has run in every case.
  advance(1.0);
  EXPECT_FALSE(table.tableView().indexPathForSelectedRow()) << "deselected all the same";
}

// Answers 2 and leave both end in the same failure message; answers 1 and 0 show nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, SettingsAndHelpMailAlerts,
    testing::Values(
        SettingsAndHelpMailAlertCase{"NoPortal", "", "", SettingsAndHelpMail::kNoMailMessage},
        SettingsAndHelpMailAlertCase{"Failed", "2", "ComposeEmail 2",
                                     "The mail could not be written: the mail program reported a failure or did not answer"},
        SettingsAndHelpMailAlertCase{"PortalLeft", "leave", "ComposeEmail left",
                                     "The mail could not be written: the mail program reported a failure or did not answer"},
        SettingsAndHelpMailAlertCase{"Cancelled", "1", "ComposeEmail 1", ""},
        SettingsAndHelpMailAlertCase{"Sent", "0", "ComposeEmail 0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SettingsAndHelpLanguageCase {
  const char* language;
  const char* title;   // empty: a language of the test's own, whose texts are the keys
  const char* header;
  const char* font;
  const char* done;
};

class SettingsAndHelpLanguages : public SettingsAndHelpTableTest,
                                 public testing::WithParamInterface<SettingsAndHelpLanguageCase> {};

// For de, the marker gives texts that are their own keys, so the title and Done texts are not
// compared. Only the fonts, header and bar are checked there.
TEST_P(SettingsAndHelpLanguages, TitlesHeadersAndDoneFollowTheLanguageStyle) {
  const SettingsAndHelpLanguageCase& c = GetParam();
  const testsupport::ScopedEnvironment inLanguage("LANGUAGE", c.language);
  if (c.title[0] == '\0') useLanguageMarker(c.language, "DE");
  usePhone();
  InfoViewController& table = presentTable();
  auto& title = dynamic_cast<ui::Button&>(*table.navigationItem().titleView->view());
  if (c.title[0] != '\0') {
    EXPECT_EQ(title.currentTitle(), c.title);
  }
  EXPECT_EQ(title.titleLabel().font().fontName(), c.font);
  ASSERT_EQ(table.navigationItem().rightBarButtonItems.size(), 1u);
  auto& done = dynamic_cast<ui::Button&>(*table.navigationItem().rightBarButtonItems[0]->customView()->view());
  EXPECT_EQ(done.titleLabel().font().fontName(), c.font);
  if (c.title[0] != '\0') {
    EXPECT_EQ(done.currentTitle(), c.done);
  }
  // The header is taken as the table's subview at y 0 whose first subview is a label; the last
  // such match is the one kept.
  const ui::Label* header = nullptr;
  for (const auto& view : table.tableView().subviews())
    if (!view->subviews().empty())
      if (const auto* label = dynamic_cast<const ui::Label*>(view->subviews()[0].get()); label && view->frame().minY() == 0)
        header = label;
  ASSERT_NE(header, nullptr) << "the first section's header";
  const ui::Label& label = *header;
  EXPECT_EQ(label.text(), c.header);
  EXPECT_EQ(label.font().fontName(), c.font);
  // On the default phone the frame is x 36, y 23, width 320 − 36 = 284 and height 29.
  EXPECT_EQ(label.frame(), (ui::Rect{36, 23, 320 - 36, 29}));
  EXPECT_EQ(navigation->navigationBar().barTintColor(), InfoViewController::barTintColor());
  EXPECT_FALSE(navigation->navigationBar().isTranslucent());
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsAndHelpLanguages,
                         testing::Values(SettingsAndHelpLanguageCase{"en", "info", "about mendora", "BaronNeue", "done"},
                                         SettingsAndHelpLanguageCase{"de", "", "about mendora", "BaronNeue", ""},
                                         SettingsAndHelpLanguageCase{"ru", "ИНФО", "О MENDORA", "Roboto-Regular", "ГОТОВО"},
                                         SettingsAndHelpLanguageCase{"uk", "ІНФО", "ПРО MENDORA", "Roboto-Regular", "ГОТОВО"}),
                         [](const auto& info) { return std::string(info.param.language); });

// The popover points at the tapped row however far the table has scrolled.
TEST_F(SettingsAndHelpTableTest, TheShareSheetPointsAtItsRowWhileTheTableIsScrolled) {
  // On a 768×400 tablet the lower rows lie below the screen, and the 200-point offset scrolls the
  // table before the share row is read.
  installPortal("0");
  useDevice(platform::UserInterfaceIdiom::Pad, {768, 400});
  InfoViewController& table = presentTable();
  table.tableView().setContentOffset({0, 200});
  advance(0.1);
  ui::TableViewCell& cell = rowCell(table, 2, 3);
  // The cell's top in window coordinates, taken before the tap presents the sheet.
  const ui::Point cellTop = cell.convertPoint({0, 0}, nullptr);
  tap(cell, 0.5);

  auto* sheet = dynamic_cast<ui::ActivitySheet*>(table.presentedViewController());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
  EXPECT_EQ(sheet->popoverAnchor().sourceView, &table.tableView());
  const ui::Rect anchor = sheet->popoverAnchor().sourceRect;
  // The anchor is the cell's frame in table coordinates, moved up by half its height. For example,
  // a cell at y 300 that is 41 high gives a rectangle starting at 279.5.
  EXPECT_EQ(anchor, (ui::Rect{cell.frame().origin.x, cell.frame().origin.y - cell.frame().size.height / 2,
                              cell.frame().size.width, cell.frame().size.height}));
  const ui::PopoverHostView* host = nullptr;
  for (const auto& view : window->rootView().subviews())
    if (auto* popover = dynamic_cast<const ui::PopoverHostView*>(view.get())) host = popover;
  ASSERT_NE(host, nullptr);
  const ui::Point tip = host->placement().arrowTip;
  // The arrow tip must fall within half a cell height, plus one point, of the cell's top as seen
  // in the window. That holds only when the scroll offset is taken into account.
  EXPECT_GE(tip.y, cellTop.y - cell.frame().size.height / 2 - 1);
  EXPECT_LE(tip.y, cellTop.y + cell.frame().size.height / 2 + 1);
  EXPECT_EQ(sheet->offeredActivityTypes(), (std::vector<std::string>{ui::kActivityTypeMail, ui::kActivityTypeCopyToPasteboard}));
}

// No portal is installed here, so mail is missing from the offered types. The excluded list is
// compared in its exact order.
TEST_F(SettingsAndHelpTableTest, TheShareSheetIsAnActionSheetOnAPhoneOfferingNoExcludedType) {
  usePhone();
  InfoViewController& table = presentTable();
  tapRow(table, 2, 3);
  auto* sheet = dynamic_cast<ui::ActivitySheet*>(table.presentedViewController());
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
  EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
  EXPECT_EQ(sheet->offeredActivityTypes(), std::vector<std::string>{ui::kActivityTypeCopyToPasteboard})
      << "no portal: no mail";
  EXPECT_EQ(InfoViewController::excludedActivityTypes(),
            (std::vector<std::string>{ui::kActivityTypeAirDrop, ui::kActivityTypePrint, ui::kActivityTypeAssignToContact,
                                      ui::kActivityTypeSaveToCameraRoll, ui::kActivityTypeAddToReadingList,
                                      ui::kActivityTypePostToFlickr, ui::kActivityTypePostToVimeo}));
}

// Each test compares the whole window with a stored image of the given name.
class SettingsAndHelpTablePixels : public SettingsAndHelpTableTest {};

TEST_F(SettingsAndHelpTablePixels, TheTableInEnglish) {
  useDevice(platform::UserInterfaceIdiom::Phone, {375, 667});
  presentTable();
  expectWindowMatches("settings_and_help_en");
}

TEST_F(SettingsAndHelpTablePixels, TheTableInRussian) {
  const testsupport::ScopedEnvironment russian("LANGUAGE", "ru");
  useDevice(platform::UserInterfaceIdiom::Phone, {375, 667});
  presentTable();
  expectWindowMatches("settings_and_help_ru");
}

}  // namespace
