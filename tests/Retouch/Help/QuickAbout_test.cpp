// The quick about page: its spread over the green area (the gap rule and the overflow), its share
// row, its re-layout for new sizes, its rows' page and mails, and its sharing buttons over the
// social folders.
#include "OlderAboutFixture.h"
#include "Retouch/Help/SettingsAndHelpMail.h"
#include "Retouch/Sources/Export/SocialFolderShare.h"
#include "platform/AppAddresses.h"
#include "platform/ui/AlertController.h"
#include "tests/Retouch/Help/SettingsAndHelp/SettingsAndHelpFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Tolerance for frames that come from fractional arithmetic such as 0.7 * width and h / 10.
constexpr double kQuickAboutTolerance = 1e-3;

// Width of a bundled picture at its natural size.
double quickAboutImageWidth(const char* name) { return ui::Image::imageNamed(name)->size().width; }
// Band height c is the Facebook button picture's height plus 20, floored. For example, a
// 40.5-point picture gives c = 60.
double quickAboutBandHeight() { return std::floor(ui::Image::imageNamed("facebook_about_quick")->size().height + 20); }

// The three buttons b wide with a separator picture between each two, the caption across the row.
void expectQuickAboutShareRow(const AboutViewControllerQuickTestApi& api, double width) {
  EXPECT_NEAR(api.share().frame().size.width, width, kQuickAboutTolerance);
  const double s = quickAboutImageWidth("separator_about_quick");
  // b = floor((width - 2s) / 3). For example, with width 310 and s = 1, b = floor(308 / 3) = 102.
  const double b = std::floor((width - 2 * s) / 3);
  const double buttonHeight = quickAboutBandHeight();
  for (int tag = 1; tag <= 3; ++tag) {
    // The buttons (tags 1 to 3) sit at y 33 and step right by b + s each: at 0, b + s and 2(b +
    // s).
    EXPECT_EQ(api.shareView(tag).frame(), (ui::Rect{(tag - 1) * (b + s), 33, b, buttonHeight})) << tag;
  }
  // The separators (tags 11 and 12) begin where each of the first two buttons ends, and are
  // centred on the buttons' height.
  EXPECT_EQ(api.shareView(11).frame().minX(), b);
  EXPECT_EQ(api.shareView(12).frame().minX(), 2 * b + s);
  for (int tag : {11, 12}) EXPECT_NEAR(api.shareView(tag).frame().midY(), 33 + buttonHeight / 2, kQuickAboutTolerance);
  // The caption (tag 5) starts at the row's left edge and spans its full width.
  EXPECT_EQ(api.shareView(5).frame().minX(), 0);
  EXPECT_NEAR(api.shareView(5).frame().size.width, width, kQuickAboutTolerance);
}

// The groups g apart (20 between the site group and the table), all centred, with g from the
// heights left over; a page whose gap comes out below 20 takes 40 and, when the share row then
// comes too close to the band, scrolls to the band at the end. Answers whether it overflowed.
struct QuickAboutSpread {
  bool wideGap;
  bool overflow;
};

QuickAboutSpread expectQuickAboutSpread(const AboutViewControllerQuickTestApi& api, double w, double h) {
  // The green area begins 50 points down and fills the rest of the height.
  EXPECT_EQ(api.green().frame(), (ui::Rect{0, 50, w, h - 50}));
  const double green = h - 50;
  const ui::Rect text = api.productText().frame();
  const ui::Rect site = api.site().frame();
  const ui::Rect table = api.table().frame();
  const ui::Rect share = api.share().frame();
  const double c = quickAboutBandHeight();
  EXPECT_NEAR(text.midX(), w / 2, kQuickAboutTolerance);
  EXPECT_NEAR(text.minY(), h / 10, kQuickAboutTolerance);
  // What is left of the green height after the text, site and table groups, the 20 between site
  // and table, the band c, the share row and a fifth of h is split over the two gaps g.
  const double raw =
      std::floor((green - text.size.height - site.size.height - 20 - c - share.size.height - table.size.height - h / 5) /
                 2);
  // A gap that comes out below 20 is replaced by 40, not by 20.
  const double g = raw < 20 ? 40 : raw;
  EXPECT_NEAR(site.minY(), text.maxY() + g, kQuickAboutTolerance);
  EXPECT_NEAR(table.minY(), site.maxY() + 20, kQuickAboutTolerance);
  EXPECT_NEAR(share.minY(), table.maxY() + g, kQuickAboutTolerance);
  for (const ui::Rect& group : {site, table, share}) EXPECT_NEAR(group.midX(), w / 2, kQuickAboutTolerance);

  // The page overflows when the share row's bottom plus 20 reaches past the top of the band (green
  // - c).
  const bool overflow = share.maxY() + 20 > green - c;
  // On overflow the scrollable height becomes the share row's bottom + h/8 + c, so the band ends
  // the content and is reached by scrolling. Otherwise it is the green height exactly.
  const double content = overflow ? share.maxY() + h / 8 + c : green;
  EXPECT_NEAR(api.green().contentSize().height, content, kQuickAboutTolerance);
  EXPECT_EQ(api.green().contentSize().width, w);
  const ui::Rect band = api.copyright().frame();
  // The band is 70% of the width, starts 15% in, and its bottom is always at the content's end.
  EXPECT_NEAR(band.minX(), 0.15 * w, kQuickAboutTolerance);
  EXPECT_NEAR(band.size.width, 0.7 * w, kQuickAboutTolerance);
  EXPECT_EQ(band.size.height, c);
  EXPECT_NEAR(band.maxY(), content, kQuickAboutTolerance);
  // wideGap reports whether the gap rule fell back to 40, not the gap's value itself.
  return {raw < 20, overflow};
}

struct QuickAboutDevice {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  ui::Size screen;
  double scale;
  // textMaxWidth is the wrap width the product text is expected to use; tableWidth is the expected
  // width of both the table and the share row.
  double textMaxWidth;
  double tableWidth;
  bool wideGap;
  bool overflow;
};

class QuickAboutOnDevices : public OlderAboutPagesTest, public ::testing::WithParamInterface<QuickAboutDevice> {};

// Only the 320x480 phone leaves less than 20 for the gap, and only it overflows. The tablet's
// table width of 537 is floor(0.7 * 768).
INSTANTIATE_TEST_SUITE_P(
    Devices, QuickAboutOnDevices,
    ::testing::Values(
        QuickAboutDevice{"Phone320x480", platform::UserInterfaceIdiom::Phone, {320, 480}, 2, 300, 310, true, true},
        QuickAboutDevice{"Phone375x667", platform::UserInterfaceIdiom::Phone, {375, 667}, 2, 355, 365, false, false},
        QuickAboutDevice{"ThreeTimesPhone414x736", platform::UserInterfaceIdiom::Phone, {414, 736}, 3, 374, 404, false,
                         false},
        QuickAboutDevice{"Tablet768x1024", platform::UserInterfaceIdiom::Pad, {768, 1024}, 2, 268, 537, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(QuickAboutOnDevices, TheGroupsSpreadOverTheGreenAreaByTheGapRule) {
  const QuickAboutDevice& device = GetParam();
  useDevice(device.idiom, device.screen, device.scale);
  AboutViewControllerQuickTestApi api(pushPage(std::make_unique<AboutViewControllerQuick>()));
  // n is the screen's shorter side; the site group is expected to be 0.7 * n wide.
  const double n = std::min(device.screen.width, device.screen.height);
  const int textSize = device.idiom == platform::UserInterfaceIdiom::Pad ? 18 : 14;
  const float maxWidth = static_cast<float>(device.textMaxWidth);
  // A reference label made with the same text, font, size and wrap width; the page's product text
  // must come out the same size.
  const CustomLabel wrapped(AboutViewControllerQuick::kProductText, "Roboto-Light", textSize, {0, 0, maxWidth, 0},
                            maxWidth);
  EXPECT_EQ(api.productText().frame().size, wrapped.frame().size) << "wrapped within its maximum width";
  EXPECT_NEAR(api.site().frame().size.width, 0.7 * n, kQuickAboutTolerance);
  EXPECT_EQ(api.site().frame().size.height, 48);
  EXPECT_EQ(api.table().frame().size, (ui::Size{device.tableWidth, AboutViewControllerQuick::kTableHeight}));
  EXPECT_EQ(api.table().layer().cornerRadius(), 5);
  expectQuickAboutShareRow(api, device.tableWidth);
  const QuickAboutSpread spread = expectQuickAboutSpread(api, device.screen.width, device.screen.height);
  EXPECT_EQ(spread.wideGap, device.wideGap);
  EXPECT_EQ(spread.overflow, device.overflow);
}

// A new size lays the same views out for it: the table 0.7 of the shorter of its sides, the share
// row 0.7 of the new width when that is narrower than the screen (a split screen), else of the
// screen's shorter side.
TEST_F(OlderAboutPagesTest, ANewSizeLaysTheQuickPageOutForIt) {
  useDevice(platform::UserInterfaceIdiom::Pad, {768, 1024});
  AboutViewControllerQuickTestApi api(pushPage(std::make_unique<AboutViewControllerQuick>()));
  const struct {
    ui::Size size;
    double shareWidth;
  } sizes[] = {{{320, 1024}, 0.7f * 320}, {{1024, 768}, 0.7f * 768}, {{768, 1024}, 0.7f * 768}};
  for (const auto& step : sizes) {
    SCOPED_TRACE(step.size.width);
    // Setting the window size and advancing a second lets the page lay out again before its frames
    // are read.
    window->setSize(step.size);
    advance(1.0);
    // The table width is floor(0.7 * shorter side). For example, 1024x768 gives floor(537.6) =
    // 537, and 320x1024 gives 224.
    EXPECT_EQ(api.table().frame().size.width, std::floor(0.7 * std::min(step.size.width, step.size.height)));
    expectQuickAboutShareRow(api, step.shareWidth);
    expectQuickAboutSpread(api, step.size.width, step.size.height);
  }
}

class QuickAboutRowsTest : public SettingsAndHelpTest {
 protected:
  // The page goes onto a stack with a plain root and a hidden bar, and the stack is presented
  // without animation. The returned reference stays valid while the presenter holds the stack.
  AboutViewControllerQuick& pushQuickAbout() {
    auto stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
    stack->setNavigationBarHidden(true);
    auto page = std::make_unique<AboutViewControllerQuick>();
    AboutViewControllerQuick& shown = *page;
    stack->pushViewController(std::move(page), false);
    presenter().presentViewController(std::move(stack), false);
    advance(0.1);
    return shown;
  }
  void tapRow(AboutViewControllerQuick& page, int row) {
    AboutViewControllerQuickTestApi api(page);
    // The page's table has one section; row is the index of the tapped row within it.
    ui::TableViewCell* cell = api.table().cellForRow({0, row});
    ASSERT_NE(cell, nullptr);
    tap(*cell);
  }
};

// The review row opens the other editor's store page; "support" mails the device lines without a
// subject, "email us" the review template; every row is deselected at once.
TEST_F(QuickAboutRowsTest, RowsOpenTheStorePageAndWriteTheirMails) {
  installPortal("0");
  usePhone(667);
  AboutViewControllerQuick& page = pushQuickAbout();
  AboutViewControllerQuickTestApi api(page);
  for (int row = 0; row < 3; ++row) {
    tapRow(page, row);
    // Each row must be deselected right after its tap, before the next row is tapped.
    EXPECT_FALSE(api.table().indexPathForSelectedRow()) << row;
  }
  // Waits for the portal to record three calls and checks them in tap order. The first call is
  // OpenURI with the store page address; the other two are ComposeEmail calls to the support
  // address.
  const std::vector<std::string> calls = portalCalls(3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("OpenURI ", 0), 0u) << calls[0];
  EXPECT_NE(calls[0].find("'" + platform::appAddress(platform::AppAddress::OtherProductStorePage) + "'"),
            std::string::npos)
      << calls[0];
  const std::string recipient = "'addresses': <['" + platform::appAddress(platform::AppAddress::SupportMail) + "']>";
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(calls[i].rfind("ComposeEmail ('', {", 0), 0u) << calls[i];
    EXPECT_NE(calls[i].find(recipient), std::string::npos) << calls[i];
  }
  EXPECT_NE(calls[1].find("'subject': <''>"), std::string::npos) << calls[1];
  // The support mail has an empty subject, and its body begins with four escaped newlines and a
  // separator line, followed by the device and application lines.
  EXPECT_NE(calls[1].find("'body': <'\\n\\n\\n\\n========================\\nDevice platform: Linux\\nSystem version: "),
            std::string::npos)
      << calls[1];
  EXPECT_NE(calls[1].find("\\nApplication: Mendora\\nApplication version: "), std::string::npos) << calls[1];
  EXPECT_NE(calls[2].find("'subject': <'Mendora Quick'>"), std::string::npos) << calls[2];
  EXPECT_NE(calls[2].find("'body': <'Please write your review here!'>"), std::string::npos) << calls[2];
}

TEST_F(QuickAboutRowsTest, WithoutMailTheMailRowsShowTheMailingErrorAndAreDeselected) {
  installPortal("");
  usePhone();
  AboutViewControllerQuick& page = pushQuickAbout();
  AboutViewControllerQuickTestApi api(page);
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    // Each mail row shows the mailing-error alert and is deselected. The alert's first action is
    // pressed and time advanced before the next row is tapped.
    tapRow(page, row);
    auto* alert = dynamic_cast<ui::AlertController*>(page.presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), SettingsAndHelpMail::kMailingErrorTitle);
    EXPECT_EQ(alert->message(), SettingsAndHelpMail::kNoMailMessage);
    EXPECT_FALSE(api.table().indexPathForSelectedRow());
    alert->pressAction(0);
    advance(0.5);
  }
}

// Facebook and Twitter write "Mendora Quick" into their folder of the photo library and say where;
// a library that cannot take the share gets the network's "connect" alert; Instagram does nothing.
class QuickAboutSharingTest : public OlderAboutPagesTest {
 protected:
  ui::AlertController* alertOver(AboutViewControllerQuick& page) {
    return dynamic_cast<ui::AlertController*>(page.presentedViewController());
  }
  // A temporary folder that the sharing tests use as the photo library.
  testsupport::TemporaryFolder pictures;
};

TEST_F(QuickAboutSharingTest, FacebookAndTwitterWriteTheShareIntoTheirFolderAndSayWhere) {
  // Points XDG_PICTURES_DIR at the temporary folder for this test only; the social folders are
  // found beneath it.
  const testsupport::ScopedEnvironment library("XDG_PICTURES_DIR", pictures.path().c_str());
  usePhone();
  AboutViewControllerQuick& page = pushPage(std::make_unique<AboutViewControllerQuick>());
  AboutViewControllerQuickTestApi api(page);
  const struct {
    int tag;
    SocialFolderShare::Network network;
    const char* title;
  } cases[] = {{1, SocialFolderShare::Network::Facebook, "Facebook"},
               {2, SocialFolderShare::Network::Twitter, "Twitter"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    tap(api.shareView(c.tag));
    ui::AlertController* alert = alertOver(page);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), c.title);
    // The alert's message must name the network's folder, and that folder's Mendora-1.txt must
    // hold exactly "Mendora Quick".
    const std::filesystem::path folder = SocialFolderShare::folder(c.network);
    EXPECT_NE(alert->message().find(folder.string()), std::string::npos) << alert->message();
    std::ifstream file(folder / "Mendora-1.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "Mendora Quick");
    alert->pressAction(0);
    advance(0.5);
  }
  // A second Facebook share writes Mendora-2.txt next to the first file, instead of overwriting
  // it.
  tap(api.shareView(1));
  EXPECT_TRUE(std::filesystem::exists(SocialFolderShare::folder(SocialFolderShare::Network::Facebook) + "/Mendora-2.txt"))
      << "a second share never replaces the first";
}

TEST_F(QuickAboutSharingTest, WithoutAFolderForTheShareTheButtonsAskForTheAccount) {
  // The pictures folder is a plain file: nothing can be made beneath it.
  const std::filesystem::path blocked = pictures.path() / "pictures";
  // Writes a plain file where the pictures folder would be, so no network folder can be created
  // under it.
  std::ofstream(blocked) << "not a folder";
  const testsupport::ScopedEnvironment library("XDG_PICTURES_DIR", blocked.c_str());
  usePhone();
  AboutViewControllerQuick& page = pushPage(std::make_unique<AboutViewControllerQuick>());
  AboutViewControllerQuickTestApi api(page);
  const struct {
    int tag;
    const char* message;
  } cases[] = {{1, AboutViewControllerQuick::kFacebookMissing}, {2, AboutViewControllerQuick::kTwitterMissing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    tap(api.shareView(c.tag));
    ui::AlertController* alert = alertOver(page);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), c.message);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    alert->pressAction(0);
    advance(0.5);
  }
  // Tag 3 presents nothing.
  tap(api.shareView(3));
  EXPECT_EQ(alertOver(page), nullptr) << "Instagram does nothing";
}

TEST_F(OlderAboutPagesTest, TheQuickPageLooksAsLookedAt) {
  usePhone();
  pushPage(std::make_unique<AboutViewControllerQuick>());
  // Compares the drawn phone window against the stored reference picture for the quick page.
  expectWindowMatches("quick_about_phone");
}

}  // namespace
