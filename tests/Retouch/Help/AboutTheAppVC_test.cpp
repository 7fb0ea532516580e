// The about page in a window: its column fitted to phones in both orientations, its social row,
// its language styles and the addresses its buttons open.
#include "AboutPagesFixture.h"
#include "Retouch/Help/AboutTheAppColumn.h"
#include "Retouch/Help/AboutTheAppLinks.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/AppAddresses.h"
#include "tests/support/InstalledPortalStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Positions are single precision: equal to a thousandth of a point.
constexpr double kAboutTheAppTolerance = 1e-3;

// The social row: as wide as the shorter side and centred, three buttons with equal gaps around
// them, the separators' left edges at one and two thirds of the row.
void expectAboutTheAppSocialRow(const AboutTheAppVC& page, const ui::Size& size) {
  const ui::View& row = *page.socialBtnsContainerView();
  const double side = std::min(size.width, size.height);
  EXPECT_NEAR(row.frame().size.width, side, kAboutTheAppTolerance);
  EXPECT_NEAR(row.frame().midX(), size.width / 2, kAboutTheAppTolerance);
  std::vector<ui::Rect> buttons;
  std::vector<ui::Rect> separators;
  for (const auto& subview : row.subviews())
    (dynamic_cast<ui::Button*>(subview.get()) ? buttons : separators).push_back(subview->frame());
  ASSERT_EQ(buttons.size(), 3u);
  ASSERT_EQ(separators.size(), 2u);
  const double w = buttons[0].size.width;
  const double gap = (side - 3 * w) / 6;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(buttons[i].minX(), gap + i * (w + 2 * gap), kAboutTheAppTolerance) << i;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(separators[i].minX(), side * (i + 1) / 3, kAboutTheAppTolerance);
    EXPECT_EQ(separators[i].size.width, 2);
    EXPECT_NEAR(separators[i].size.height, row.frame().size.height * 3 / 5, kAboutTheAppTolerance);
    EXPECT_NEAR(separators[i].midY(), row.frame().size.height / 2, kAboutTheAppTolerance);
  }
}

struct AboutTheAppDevice {
  const char* name;
  ui::Size screen;
  AboutTheAppColumn::Fit fit;
};

class AboutTheAppOnPhones : public AboutTheAppTest, public ::testing::WithParamInterface<AboutTheAppDevice> {};

INSTANTIATE_TEST_SUITE_P(
    Phones, AboutTheAppOnPhones,
    ::testing::Values(AboutTheAppDevice{"Portrait320x480", {320, 480}, AboutTheAppColumn::Fit::Shrunk},
                      AboutTheAppDevice{"Portrait375x667", {375, 667}, AboutTheAppColumn::Fit::Grown},
                      AboutTheAppDevice{"Portrait414x736", {414, 736}, AboutTheAppColumn::Fit::Grown},
                      AboutTheAppDevice{"Landscape480x320", {480, 320}, AboutTheAppColumn::Fit::Kept}),
    [](const auto& info) { return std::string(info.param.name); });

// The five stretchable gaps move together: the two of size A and the three of size B stay equal
// among themselves and A - B stays H / 10 - H / 12; the page ends at the view's bottom unless the
// elements alone are higher than the view.
TEST_P(AboutTheAppOnPhones, TheColumnFillsTheViewWhereItCan) {
  const AboutTheAppDevice& device = GetParam();
  useDevice(platform::UserInterfaceIdiom::Phone, device.screen);
  AboutTheAppVC& page = pushAboutTheApp();
  const ui::Size size = page.view().bounds().size;
  ASSERT_EQ(size, device.screen) << "the page runs under the translucent bar";
  const double w = size.width;
  const double h = size.height;

  const ui::Rect icon = page.appIconImgView()->frame();
  const ui::Rect description = page.appDescriptionLbl()->frame();
  const ui::Rect moreAt = page.moreAtLbl()->frame();
  const ui::Rect button = page.bruncorBtn()->frame();
  const ui::Rect likeUsOn = page.likeUsOnLbl()->frame();
  const ui::Rect row = page.socialBtnsContainerView()->frame();
  const ui::Rect closing = page.copyrightLbl()->frame();

  const double a = icon.minY();
  const double b = description.minY() - icon.maxY();
  EXPECT_NEAR(moreAt.minY() - description.maxY(), a, kAboutTheAppTolerance);
  EXPECT_NEAR(button.minY() - moreAt.maxY(), 5, kAboutTheAppTolerance);
  EXPECT_NEAR(likeUsOn.minY() - button.maxY(), b, kAboutTheAppTolerance);
  EXPECT_NEAR(row.minY() - likeUsOn.maxY(), 15, kAboutTheAppTolerance);
  EXPECT_NEAR(closing.minY() - row.maxY(), b, kAboutTheAppTolerance);
  EXPECT_NEAR(a - b, h / 10 - h / 12, kAboutTheAppTolerance);
  const double contentHeight = page.scrollView()->contentSize().height;
  EXPECT_NEAR(contentHeight, closing.maxY() + 15, kAboutTheAppTolerance);
  EXPECT_EQ(page.scrollView()->contentSize().width, w);
  switch (device.fit) {
    case AboutTheAppColumn::Fit::Shrunk:
      EXPECT_LT(a, h / 10);
      EXPECT_NEAR(contentHeight, h, kAboutTheAppTolerance);
      break;
    case AboutTheAppColumn::Fit::Grown:
      EXPECT_GT(a, h / 10);
      EXPECT_NEAR(contentHeight, h, kAboutTheAppTolerance);
      break;
    default:
      EXPECT_NEAR(a, h / 10, kAboutTheAppTolerance);
      EXPECT_GT(contentHeight, h) << "the page scrolls to the end of the closing line";
      break;
  }

  EXPECT_NEAR(icon.midX(), w / 2, kAboutTheAppTolerance);
  EXPECT_NEAR(page.appIconImgView()->layer().cornerRadius(), icon.size.height / 2, kAboutTheAppTolerance);
  EXPECT_NEAR(description.minX(), w / 6, kAboutTheAppTolerance);
  EXPECT_NEAR(description.size.width, w - w / 3, kAboutTheAppTolerance);
  EXPECT_NEAR(button.midX(), w / 2, kAboutTheAppTolerance);
  for (const ui::Rect& line : {moreAt, likeUsOn, closing}) {
    EXPECT_EQ(line.minX(), 0);
    EXPECT_EQ(line.size.width, w);
  }
  expectAboutTheAppSocialRow(page, size);
}

// Turned both ways, the page is laid out for the new size alongside the turn: the row stays as wide
// as the shorter side, its separators at its thirds, and the column is fitted to the new height.
TEST_F(AboutTheAppTest, ARotationLaysThePageOutForTheNewSize) {
  useDevice(platform::UserInterfaceIdiom::Phone, {320, 568});
  AboutTheAppVC& page = pushAboutTheApp();
  for (const ui::Size size : {ui::Size{568, 320}, ui::Size{320, 568}}) {
    SCOPED_TRACE(size.width);
    window->setSize(size);
    advance(1.0);
    ASSERT_EQ(page.view().bounds().size, size);
    EXPECT_EQ(page.scrollView()->frame(), (ui::Rect{0, 0, size.width, size.height}));
    expectAboutTheAppSocialRow(page, size);
    EXPECT_NEAR(page.appDescriptionLbl()->frame().size.width, size.width - size.width / 3, kAboutTheAppTolerance);
    EXPECT_NEAR(page.bruncorBtn()->frame().midX(), size.width / 2, kAboutTheAppTolerance);
    EXPECT_EQ(page.scrollView()->contentSize().width, size.width);
    EXPECT_NEAR(page.scrollView()->contentSize().height, page.copyrightLbl()->frame().maxY() + 15,
                kAboutTheAppTolerance);
  }
}

struct AboutTheAppLanguage {
  const char* language;
  const char* moreAt;
  const char* likeUsOn;
  const char* titleFont;
  bool upperCaseAddress;
  const char* closingStart;
};

class AboutTheAppInLanguages : public AboutTheAppTest, public ::testing::WithParamInterface<AboutTheAppLanguage> {};

INSTANTIATE_TEST_SUITE_P(Languages, AboutTheAppInLanguages,
                         ::testing::Values(AboutTheAppLanguage{"en", "more at", "like us on", "BaronNeue", false,
                                                               "Version 1.0 \u00a9 2026 Mendora All rights reserved."},
                                           AboutTheAppLanguage{"ru", "ПОДРОБНЕЕ НА", "МЫ В СОЦСЕТЯХ", "Roboto-Regular",
                                                               true, "Версия 1.0 \u00a9 2026 Mendora Все права защищены."},
                                           AboutTheAppLanguage{"uk", "ДОКЛАДНІШЕ НА", "МИ В СОЦМЕРЕЖАХ",
                                                               "Roboto-Regular", true,
                                                               "Версія 1.0 \u00a9 2026 Mendora Усі права захищені."}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_P(AboutTheAppInLanguages, TitlesAndTheAddressFollowTheLanguageStyle) {
  const AboutTheAppLanguage& c = GetParam();
  const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
  usePhone();
  AboutTheAppVC& page = pushAboutTheApp();
  EXPECT_EQ(page.moreAtLbl()->text(), c.moreAt);
  EXPECT_EQ(page.likeUsOnLbl()->text(), c.likeUsOn);
  EXPECT_EQ(page.moreAtLbl()->font().fontName(), c.titleFont);
  EXPECT_EQ(page.likeUsOnLbl()->font().pointSize(), 14);
  EXPECT_EQ(page.bruncorBtn()->titleLabel().font().fontName(), c.titleFont);
  EXPECT_EQ(page.bruncorBtn()->titleLabel().font().pointSize(), 17);
  const std::string host = aboutTheAppHostName(platform::appAddress(platform::AppAddress::MakerSite));
  EXPECT_EQ(page.bruncorBtn()->currentTitle(), c.upperCaseAddress ? utf8ChangeCase(host, true) : host);
  EXPECT_EQ(page.copyrightLbl()->text(), c.closingStart);
  EXPECT_EQ(page.appDescriptionLbl()->font().fontName(), "Roboto-Light");
}

TEST(AboutTheAppHostName, TakesTheHostOfAnAddress) {
  EXPECT_EQ(aboutTheAppHostName("https://www.example.org/"), "www.example.org");
  EXPECT_EQ(aboutTheAppHostName("https://example.org?a=1"), "example.org");
  EXPECT_EQ(aboutTheAppHostName("https://example.org"), "example.org");
  EXPECT_EQ(aboutTheAppHostName("example.org"), "example.org");
}

// The buttons hand their addresses to the desktop through the program's portal client: one
// OpenURI call per tap, on a session bus of the test's own.
class AboutTheAppLinksTest : public AboutTheAppTest {
 protected:
  void SetUp() override {
    if (!testsupport::InstalledPortalStandIn::available()) GTEST_SKIP() << testsupport::InstalledPortalStandIn::reason();
    AboutTheAppTest::SetUp();
    ASSERT_TRUE(m_desktop.start()) << "the session bus or the stand-in portal did not start";
  }

  // The addresses the stand-in was asked to open, once count of them have arrived (or ten seconds).
  std::vector<std::string> openedAddresses(size_t count) { return m_desktop.openedAddresses(count); }

 private:
  testsupport::InstalledPortalStandIn m_desktop;
};

TEST_F(AboutTheAppLinksTest, EachButtonOpensItsAddress) {
  usePhone();
  AboutTheAppVC& page = pushAboutTheApp();
  tap(*page.bruncorBtn());
  for (const auto& subview : page.socialBtnsContainerView()->subviews())
    if (auto* button = dynamic_cast<ui::Button*>(subview.get())) tap(*button);
  // A tag without a page opens nothing.
  page.onSocialBtnPressed(3);
  EXPECT_EQ(openedAddresses(5),
            (std::vector<std::string>{platform::appAddress(platform::AppAddress::MakerSite),
                                      platform::appAddress(platform::AppAddress::FacebookPage) + "?fref=ts",
                                      platform::appAddress(platform::AppAddress::TwitterPage) +
                                          "/search?q=mendora&src=typd&lang=en",
                                      platform::appAddress(platform::AppAddress::InstagramPage)}));
}

}  // namespace
