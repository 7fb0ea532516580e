// The older about page: its phone page in portrait and in two columns, its tablet page stacked from
// the bottom, the rotations that move them, the back button's word to the start screen, and what
// its link, rows and social buttons open.
#include "OlderAboutFixture.h"
#include "Retouch/Help/AboutTheAppLinks.h"
#include "Retouch/Help/SettingsAndHelpMail.h"
#include "platform/AppAddresses.h"
#include "platform/UserDefaults.h"
#include "tests/Retouch/Help/SettingsAndHelp/SettingsAndHelpFixture.h"
#include "tests/Retouch/Sources/UserInterface/FirstScreenViewControllerTestApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Allowed difference, in points, for positions found by halving, centring or float fractions,
// where exact comparison could fail on rounding.
constexpr double kOlderAboutTolerance = 1e-3;

// The height of the image loaded by this name. The expected height of the "Tell about us" block is
// derived from it.
double olderAboutImageHeight(const char* name) { return ui::Image::imageNamed(name)->size().height; }

// The link line: "More at", 5 points, the link button as high as the label, the pair centred.
void expectOlderAboutLinkLine(const AboutViewControllerTestApi& api, double blockWidth, double top) {
  const ui::Rect moreAt = api.moreAt().frame();
  const ui::Rect link = api.link().frame();
  EXPECT_NEAR(moreAt.minY(), top, kOlderAboutTolerance);
  EXPECT_NEAR(link.minY(), top, kOlderAboutTolerance);
  // The link starts 5 points after the label's right edge.
  EXPECT_NEAR(link.minX(), moreAt.maxX() + 5, kOlderAboutTolerance);
  EXPECT_EQ(link.size.height, moreAt.size.height);
  // Centred means equal margins: the label's left gap equals the space from the link's right edge
  // to blockWidth. With blockWidth 320 and the label at x = 100, the link must end at 220.
  EXPECT_NEAR(moreAt.minX(), blockWidth - link.maxX(), kOlderAboutTolerance) << "the pair is centred";
}

// The "Tell about us" title at (30, 15) and the three buttons centred on the given fractions of the
// block's width, their tops under the title.
void expectOlderAboutStackedSites(const AboutViewControllerTestApi& api, double titleWidth) {
  // Centres are fractions of the block's own width, not the screen's; in two columns this is the
  // right column's width.
  const double w = api.sites().frame().size.width;
  const ui::Rect title = api.sitesTitle().frame();
  EXPECT_EQ(title.origin, (ui::Point{30, 15}));
  EXPECT_NEAR(title.size.width, titleWidth, kOlderAboutTolerance);
  const std::pair<ui::Button*, double> buttons[] = {{&api.facebook(), 0.25}, {&api.twitter(), 0.5},
                                                    {&api.instagram(), 0.75}};
  // With w = 375 the centres fall at 93.75, 187.5 and 281.25. Because the title starts at y = 15,
  // a top of title height + 30 lies 15 points under the title's bottom.
  for (const auto& [button, fraction] : buttons) {
    EXPECT_NEAR(button->frame().midX(), fraction * w, kOlderAboutTolerance) << fraction;
    EXPECT_NEAR(button->frame().minY(), title.size.height + 30, kOlderAboutTolerance) << fraction;
  }
}

// The phone page in portrait: the text block, the table, the "Tell about us" block and the band
// stacked in the scroll view below a top bar of height topBar; the content grows to their sum only
// when the screen cannot hold them.
void expectOlderAboutPhonePortrait(const AboutViewControllerTestApi& api, double w, double h, double topBar,
                                   double textToLink, bool grows) {
  // The hairline under the top bar shows only in the two-column layout.
  EXPECT_TRUE(api.separatorTop()->isHidden());
  EXPECT_EQ(api.back().frame().minX(), 20);
  // The back button is centred vertically in the top bar.
  EXPECT_NEAR(api.back().frame().midY(), topBar / 2, kOlderAboutTolerance);
  EXPECT_EQ(api.scroll().frame(), (ui::Rect{0, topBar, w, h - topBar}));

  // The block height comes from the page's own static function for this width, so the expectation
  // follows whatever the page computes.
  const double block = AboutViewController::getEnteringTextLabelsHeight(static_cast<int>(w));
  EXPECT_EQ(api.textBlock().frame(), (ui::Rect{0, 0, w, block}));
  const ui::Rect title = api.title().frame();
  EXPECT_EQ(title.origin, (ui::Point{30, 30}));
  // The title is inset 30 points on each side.
  EXPECT_EQ(title.size.width, w - 60);
  const ui::Rect text = api.productText().frame();
  // Since the title starts at y = 30, this top lies 20 points under the title's bottom.
  EXPECT_NEAR(text.minY(), title.size.height + 50, kOlderAboutTolerance);
  EXPECT_EQ(text.size.width, w - 60);
  // textToLink is 20 for a freshly built page and 15 after a re-layout, as the rotation test
  // passes it.
  expectOlderAboutLinkLine(api, w, text.maxY() + textToLink);

  EXPECT_EQ(api.table().frame(), (ui::Rect{0, block, w, AboutViewController::kTableHeight}));
  const ui::Rect sites = api.sites().frame();
  EXPECT_EQ(sites.minY(), block + AboutViewController::kTableHeight);
  EXPECT_EQ(sites.size.width, w);
  // The floor drops any fraction the label's height carries, so the block height compares exactly.
  EXPECT_EQ(sites.size.height,
            std::floor(api.sitesTitle().frame().size.height + 45 + olderAboutImageHeight("twitter_about")));
  expectOlderAboutStackedSites(api, w - 60);

  const ui::Rect band = api.copyright().frame();
  // pages is the height of the three stacked blocks without the band.
  const double pages = block + AboutViewController::kTableHeight + sites.size.height;
  const double content = api.scroll().contentSize().height;
  EXPECT_EQ(content > h - topBar, grows);
  // If the blocks and band overflow the visible height, the content is exactly their sum.
  // Otherwise it is the visible height, and the band sits at the screen's bottom. On 320x480 with
  // a 44-point bar the visible height is 436, which the stack exceeds, so grows is true there.
  EXPECT_NEAR(content, grows ? band.size.height + pages : h - topBar, kOlderAboutTolerance);
  EXPECT_GT(band.size.height, 20);
  // Either way the band's bottom edge is the content's bottom edge.
  EXPECT_NEAR(band.maxY(), content, kOlderAboutTolerance) << "the band ends the content";
  EXPECT_EQ(band.minX(), 0);
  EXPECT_EQ(band.size.width, w);
}

// The phone page in two columns under a 34-point bar: the text block on the left, the table and
// the "Tell about us" block on the right, the band across the bottom.
void expectOlderAboutPhoneLandscape(const AboutViewControllerTestApi& api, double w, double h) {
  EXPECT_FALSE(api.separatorTop()->isHidden());
  // The hairline lies at the bar's bottom edge, y = 34, and is 0.5 points high.
  EXPECT_EQ(api.separatorTop()->frame(), (ui::Rect{0, 34, w, 0.5}));
  EXPECT_NEAR(api.back().frame().midY(), 17, kOlderAboutTolerance);
  EXPECT_EQ(api.scroll().frame(), (ui::Rect{0, 34, w, h - 34}));
  // The content equals the visible area, so nothing scrolls in two columns.
  EXPECT_EQ(api.scroll().contentSize(), (ui::Size{w, h - 34}));

  const double band = api.copyright().frame().size.height;
  // The columns take the visible height minus the band.
  const double columns = h - 34 - band;
  // The split is done in float so exact frame comparison matches: 65% and 35%. On a 736-point
  // width the left column is 478.4 and the right 257.6.
  const float left = 0.65f * static_cast<float>(w);
  const float right = 0.35f * static_cast<float>(w);
  const double table = AboutViewController::kTableHeight;
  EXPECT_EQ(api.textBlock().frame(), (ui::Rect{0, 0, left, columns}));
  EXPECT_EQ(api.table().frame(), (ui::Rect{left, 0, right, table}));
  // The block fills the right column from under the table down to the band.
  EXPECT_EQ(api.sites().frame(), (ui::Rect{left, table, right, columns - table}));
  // In the right column the title keeps its 30-point insets, so its width is the column width
  // minus 60.
  expectOlderAboutStackedSites(api, right - 60.0);
  EXPECT_EQ(api.copyright().frame(), (ui::Rect{0, columns, w, band}));

  const ui::Rect title = api.title().frame();
  EXPECT_EQ(title.origin, (ui::Point{30, 30}));
  EXPECT_NEAR(title.size.width, left - 60.0, kOlderAboutTolerance);
  const ui::Rect text = api.productText().frame();
  // Here the text starts 15 points under the title's bottom, against 20 in portrait.
  EXPECT_NEAR(text.minY(), title.size.height + 45, kOlderAboutTolerance);
  // The link line is centred within the left column, not the whole width.
  expectOlderAboutLinkLine(api, left, text.maxY() + 15);
}

// One phone: its screen and scale, the top bar height expected in portrait, and whether the
// content must grow past the screen.
struct OlderAboutPhone {
  const char* name;
  ui::Size screen;
  double scale;
  double topBar;
  bool grows;
};

class OlderAboutOnPhones : public OlderAboutPagesTest, public ::testing::WithParamInterface<OlderAboutPhone> {};

// The 2x phones get a 44-point bar and the 3x phone a 34-point one. Only the short screen has to
// scroll.
INSTANTIATE_TEST_SUITE_P(Phones, OlderAboutOnPhones,
                         ::testing::Values(OlderAboutPhone{"Short320x480", {320, 480}, 2, 44, true},
                                           OlderAboutPhone{"Tall375x667", {375, 667}, 2, 44, false},
                                           OlderAboutPhone{"ThreeTimes414x736", {414, 736}, 3, 34, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(OlderAboutOnPhones, ThePortraitPageStacksItsBlocksAndEndsWithTheBand) {
  const OlderAboutPhone& phone = GetParam();
  useDevice(platform::UserInterfaceIdiom::Phone, phone.screen, phone.scale);
  AboutViewControllerTestApi api(pushPage(std::make_unique<AboutViewController>(true)));
  // A freshly built page puts 20 points between the text and the link line.
  expectOlderAboutPhonePortrait(api, phone.screen.width, phone.screen.height, phone.topBar, 20, phone.grows);
}

TEST_F(OlderAboutPagesTest, APhonePageMadeInLandscapeHasTwoColumnsFromTheStart) {
  useDevice(platform::UserInterfaceIdiom::Phone, {736, 414}, 3);
  // Built with false on a landscape screen, the page shows its columns with no turn at all.
  AboutViewControllerTestApi api(pushPage(std::make_unique<AboutViewController>(false)));
  expectOlderAboutPhoneLandscape(api, 736, 414);
}

// Turned, the same views move: two columns and the hairline in landscape, the stacked page again
// (with the narrower back button and link gap of a re-layout) in portrait.
TEST_F(OlderAboutPagesTest, AThreeTimesPhoneTurnsBetweenTheStackedPageAndTheColumns) {
  useDevice(platform::UserInterfaceIdiom::Phone, {414, 736}, 3);
  AboutViewController& page = pushPage(std::make_unique<AboutViewController>(true));
  AboutViewControllerTestApi api(page);
  // The width measured after the first build; the re-layout after the turns makes it 5 points
  // narrower.
  const double builtBackWidth = api.back().frame().size.width;
  window->setSize({736, 414});
  // advance lets the re-layout for the new size run before the frames are read.
  advance(1.0);
  expectOlderAboutPhoneLandscape(api, 736, 414);
  window->setSize({414, 736});
  advance(1.0);
  // Back in portrait, this 3x phone's bar is 34 points and the link gap drops to 15.
  expectOlderAboutPhonePortrait(api, 414, 736, 34, 15, false);
  EXPECT_EQ(api.back().frame().size.width, builtBackWidth - 5);
}

// A device, its scale and whether the page should rotate on it.
struct OlderAboutRotation {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  double scale;
  bool rotates;
};

class OlderAboutRotations : public OlderAboutPagesTest, public ::testing::WithParamInterface<OlderAboutRotation> {};

INSTANTIATE_TEST_SUITE_P(
    Devices, OlderAboutRotations,
    ::testing::Values(OlderAboutRotation{"Phone", platform::UserInterfaceIdiom::Phone, 2, false},
                      OlderAboutRotation{"ThreeTimesPhone", platform::UserInterfaceIdiom::Phone, 3, true},
                      OlderAboutRotation{"Tablet", platform::UserInterfaceIdiom::Pad, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(OlderAboutRotations, OnlyThreeTimesPhonesAndTabletsTurnToLandscape) {
  const OlderAboutRotation& device = GetParam();
  // Tablets use 768x1024 and phones 414x736, so on phones the scale alone separates the two cases.
  useDevice(device.idiom, device.idiom == platform::UserInterfaceIdiom::Pad ? ui::Size{768, 1024} : ui::Size{414, 736},
            device.scale);
  AboutViewController& page = pushPage(std::make_unique<AboutViewController>(true));
  EXPECT_EQ(page.shouldAutorotate(), device.rotates);
  const unsigned supported = page.supportedInterfaceOrientations();
  // The landscape bits are set only where the page rotates.
  EXPECT_EQ((supported & ui::kInterfaceOrientationMaskLandscape) != 0, device.rotates);
  // Portrait support is expected on all three devices.
  EXPECT_NE(supported & ui::kInterfaceOrientationMaskPortrait, 0u);
}

// The tablet page from the bottom up: the band, the "Tell about us" block, the table; the text block
// fills the rest with the butterfly in its middle and the texts centred above and below it.
void expectOlderAboutTabletStack(const AboutViewControllerTestApi& api, double w, double h, double textToLink) {
  // On the tablet the scroll view sits under a 44-point bar, and the content never grows past the
  // visible height.
  EXPECT_EQ(api.scroll().frame(), (ui::Rect{0, 44, w, h - 44}));
  const double content = api.scroll().contentSize().height;
  EXPECT_EQ(content, h - 44);
  const ui::Rect band = api.copyright().frame();
  EXPECT_EQ(band, (ui::Rect{0, content - band.size.height, w, band.size.height}));
  const ui::Rect sites = api.sites().frame();
  EXPECT_NEAR(sites.maxY(), band.minY(), kOlderAboutTolerance);
  EXPECT_EQ(sites.size.height,
            std::floor(api.sitesTitle().frame().size.height + 45 + olderAboutImageHeight("twitter_about")));
  const ui::Rect table = api.table().frame();
  // The table sits directly on top of the "Tell about us" block.
  EXPECT_NEAR(table.maxY(), sites.minY(), kOlderAboutTolerance);
  EXPECT_EQ(table.size, (ui::Size{w, AboutViewController::kTableHeight}));
  // b is the height left for the text block above the table.
  const double b = table.minY();
  EXPECT_EQ(api.textBlock().frame(), (ui::Rect{0, 0, w, b}));

  const ui::Rect picture = api.butterfly()->frame();
  const double p = picture.size.height;
  // Two thirds of the butterfly lie above the block's middle and one third below. With b = 600 and
  // p = 90 its top is floor(300 - 60) = 240 and its bottom 330.
  EXPECT_EQ(picture.minY(), std::floor(b / 2 - 2 * p / 3));
  EXPECT_NEAR(picture.midX(), w / 2, kOlderAboutTolerance);
  const ui::Rect title = api.title().frame();
  // The title is centred in the space above the butterfly.
  EXPECT_NEAR(title.midY(), picture.minY() / 2, kOlderAboutTolerance);
  const ui::Rect text = api.productText().frame();
  const double below = b / 2 + p / 3;
  const double group = text.size.height + textToLink + api.moreAt().frame().size.height;
  // The text, gap and link line, as one group, are centred in the strip from the butterfly's
  // bottom to b. With b = 600 and p = 90 the strip runs from 330 to 600 with its middle at 465; a
  // 100-point group then starts at 415.
  EXPECT_NEAR(text.minY(), below + std::floor(b - below) / 2 - group / 2, kOlderAboutTolerance);
  expectOlderAboutLinkLine(api, w, text.maxY() + textToLink);
}

TEST_F(OlderAboutPagesTest, ATabletPageIsStackedFromTheBottomWithTheButterflyInTheTextBlock) {
  useTablet();
  AboutViewControllerTestApi api(pushPage(std::make_unique<AboutViewController>(true)));
  expectOlderAboutTabletStack(api, 768, 1024, 20);
  // 708 is the 768-point width less the two 30-point insets; the title takes only the width its
  // text needs within that.
  EXPECT_EQ(api.sitesTitle().frame().size.width, api.sitesTitle().sizeThatFits({708, 1000}).width)
      << "the title keeps its own width";
  expectOlderAboutStackedSites(api, api.sitesTitle().frame().size.width);
  EXPECT_EQ(api.back().frame().origin, (ui::Point{20, 0}));
  // The back button fills the 44-point bar from its top, 20 points in from the left.
  EXPECT_EQ(api.back().frame().size.height, 44);
}

// Made in landscape the tablet page looks like the portrait one; the first turn gives the block its
// strip, the icons clustering on the right in portrait and spread in landscape.
TEST_F(OlderAboutPagesTest, ATabletPageTakesItsStripFromTheFirstTurnOn) {
  useDevice(platform::UserInterfaceIdiom::Pad, {1024, 768});
  AboutViewControllerTestApi api(pushPage(std::make_unique<AboutViewController>(false)));
  // Before any turn the landscape-built page is stacked like the portrait one, with the 20-point
  // link gap.
  expectOlderAboutTabletStack(api, 1024, 768, 20);
  expectOlderAboutStackedSites(api, api.sitesTitle().frame().size.width);

  // Each turn's button centres as fractions of the window width. In portrait they cluster on the
  // right, at 576, 633.6 and 691.2 on a 768-point width; in landscape they spread.
  const std::pair<ui::Size, std::vector<double>> turns[] = {{{768, 1024}, {0.75, 0.825, 0.9}},
                                                            {{1024, 768}, {0.25, 0.5, 0.75}}};
  for (const auto& [size, centres] : turns) {
    SCOPED_TRACE(size.width);
    window->setSize(size);
    advance(1.0);
    // After a turn the link gap is 15, as in the phone's re-layout.
    expectOlderAboutTabletStack(api, size.width, size.height, 15);
    const ui::Rect sites = api.sites().frame();
    EXPECT_EQ(api.sitesTitle().frame().minX(), 30);
    // Title and icons share one row, each centred on the block's middle height.
    EXPECT_NEAR(api.sitesTitle().frame().midY(), sites.size.height / 2, kOlderAboutTolerance);
    const ui::Button* buttons[] = {&api.facebook(), &api.twitter(), &api.instagram()};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(buttons[i]->frame().midX(), centres[i] * size.width, kOlderAboutTolerance) << i;
      EXPECT_NEAR(buttons[i]->frame().midY(), sites.size.height / 2, kOlderAboutTolerance) << i;
    }
  }
}

// In Russian only the phone page's version line speaks the language; the tablet page and the quick
// page keep their fixed English lines.
struct OlderAboutCopyright {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  bool quick;
  const char* line;
};

class OlderAboutCopyrights : public OlderAboutPagesTest, public ::testing::WithParamInterface<OlderAboutCopyright> {};

INSTANTIATE_TEST_SUITE_P(
    Pages, OlderAboutCopyrights,
    ::testing::Values(OlderAboutCopyright{"Phone", platform::UserInterfaceIdiom::Phone, false,
                                          "Версия 1.0 \u00a9 2026 Mendora Все права защищены."},
                      OlderAboutCopyright{"Tablet", platform::UserInterfaceIdiom::Pad, false,
                                          "Version 4.0.0. \u00a9 2026 Mendora All rights reserved"},
                      OlderAboutCopyright{"Quick", platform::UserInterfaceIdiom::Phone, true,
                                          "Version 1.0 \u00a9 2026 Mendora All rights reserved"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(OlderAboutCopyrights, OnlyThePhonePageLooksItsVersionLineUp) {
  const OlderAboutCopyright& c = GetParam();
  // The test runs with LANGUAGE set to ru.
  const testsupport::ScopedEnvironment russian("LANGUAGE", "ru");
  // Both the phone case and the quick case run on a phone.
  c.idiom == platform::UserInterfaceIdiom::Pad ? useTablet() : usePhone();
  if (c.quick) {
    EXPECT_EQ(AboutViewControllerQuickTestApi(pushPage(std::make_unique<AboutViewControllerQuick>())).copyright().text(),
              c.line);
  } else {
    EXPECT_EQ(AboutViewControllerTestApi(pushPage(std::make_unique<AboutViewController>(true))).copyright().text(),
              c.line);
  }
}

// A start screen that records the rotation notices it hears, then lays itself out as usual.
class OlderAboutRecordingStartScreen : public FirstScreenViewController {
 public:
  using FirstScreenViewController::FirstScreenViewController;
  // Each notice is recorded before it is passed on, so the start screen still lays itself out as
  // usual.
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override {
    notices.emplace_back(orientation, duration);
    FirstScreenViewController::willRotateToInterfaceOrientation(orientation, duration);
  }
  // Orientation and duration of each notice, in the order heard.
  std::vector<std::pair<ui::InterfaceOrientation, double>> notices;
};

TEST_F(OlderAboutPagesTest, BackPopsThePageAndTellsTheStartScreenTheOrientationOnce) {
  testsupport::TemporaryFolder folder;
  RecordingFirstScreenManager manager;
  RecordingHelpScreens help;
  platform::UserDefaults defaults(folder.file("defaults"));
  useDevice(platform::UserInterfaceIdiom::Pad, {1024, 768});
  // The start screen becomes the stack's root, so popping the about page reveals it.
  auto start = std::make_unique<OlderAboutRecordingStartScreen>(manager, help, defaults);
  OlderAboutRecordingStartScreen* startScreen = start.get();
  AboutViewController& page = pushPage(std::make_unique<AboutViewController>(false), std::move(start));
  AboutViewControllerTestApi api(page);

  // Only the back button acts.
  page.onActionBack(api.link());
  // Called with the link as sender, the action leaves both pages on the stack.
  EXPECT_EQ(aboutStack()->viewControllers().size(), 2u);
  tap(api.back());
  EXPECT_EQ(aboutStack()->viewControllers(), (std::vector<ui::ViewController*>{startScreen}));
  // Exactly one notice, carrying the window's current orientation and a zero duration.
  EXPECT_EQ(startScreen->notices,
            (std::vector<std::pair<ui::InterfaceOrientation, double>>{{window->interfaceOrientation(), 0.0}}));
  // On this 1024x768 window the notice carries a landscape orientation.
  EXPECT_TRUE(ui::isLandscape(window->interfaceOrientation()));
  manager.waitForLoad();
}

// The link, the rows and the social buttons reach the desktop through the portal client: pages
// through OpenURI, the two mails through ComposeEmail to the support address.
class OlderAboutActionsTest : public SettingsAndHelpTest {
 protected:
  // The same stack as pushPage builds, but inside the settings-and-help fixture, which records the
  // portal calls.
  AboutViewController& pushOlderAbout() {
    auto stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
    stack->setNavigationBarHidden(true);
    auto page = std::make_unique<AboutViewController>(true);
    AboutViewController& shown = *page;
    stack->pushViewController(std::move(page), false);
    presenter().presentViewController(std::move(stack), false);
    advance(0.1);
    return shown;
  }
};

TEST_F(OlderAboutActionsTest, TheLinkRowsAndSocialButtonsOpenTheirPagesAndMails) {
  installPortal("0");
  usePhone(667);
  AboutViewControllerTestApi api(pushOlderAbout());
  tap(api.link());
  tap(api.facebook());
  tap(api.twitter());
  tap(api.instagram());
  // rowButton sends row 0 to the review button, row 1 to support and any other row to the email
  // button. The review tap opens the store page, and the other two compose the mails.
  for (int row = 0; row < AboutViewController::kRowCount; ++row) tap(*api.rowButton(row));
  // Seven calls: the link, three social pages, the store page and two mails.
  const std::vector<std::string> calls = portalCalls(7);
  ASSERT_EQ(calls.size(), 7u);
  // Expected addresses in tap order for the five OpenURI calls.
  const std::string pages[] = {platform::appAddress(platform::AppAddress::MakerSite),
                               *AboutTheAppLinks::socialAddress(kAboutTheAppFacebook),
                               *AboutTheAppLinks::socialAddress(kAboutTheAppTwitter),
                               *AboutTheAppLinks::socialAddress(kAboutTheAppInstagram),
                               platform::appAddress(platform::AppAddress::StorePagePhone)};
  for (int i = 0; i < 5; ++i) {
    // rfind from position 0 checks only that the call text starts with the method name.
    EXPECT_EQ(calls[i].rfind("OpenURI ", 0), 0u) << calls[i];
    // The address appears single-quoted inside the call's arguments.
    EXPECT_NE(calls[i].find("'" + pages[i] + "'"), std::string::npos) << calls[i];
  }
  // The recipient list as it appears in the printed call arguments.
  const std::string recipient = "'addresses': <['" + platform::appAddress(platform::AppAddress::SupportMail) + "']>";
  for (int i = 5; i < 7; ++i) {
    EXPECT_EQ(calls[i].rfind("ComposeEmail ('', {", 0), 0u) << calls[i];
    EXPECT_NE(calls[i].find(recipient), std::string::npos) << calls[i];
  }
  // The support mail's subject; its body carries a device platform line, whose line feeds show as
  // escaped \n in the printed call.
  EXPECT_NE(calls[5].find("'subject': <'Mendora  support'>"), std::string::npos) << calls[5];
  EXPECT_NE(calls[5].find("\\nDevice platform: Linux\\n"), std::string::npos) << calls[5];
  // The second mail takes its subject from the suggestion constant.
  EXPECT_NE(calls[6].find(std::string("'subject': <'") + SettingsAndHelpMail::kSuggestionSubject + "'>"),
            std::string::npos)
      << calls[6];
}

}  // namespace
