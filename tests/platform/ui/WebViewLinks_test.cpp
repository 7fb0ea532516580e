// Tapped links in the web view: https addresses reach the desktop's browser through the portal,
// every other kind stays in the page, and a drag over a link scrolls without opening it.
#include "ApplicationFixture.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WebViewAddresses.h"
#include "tests/support/InstalledPortalStandIn.h"

#include <string>
#include <vector>

namespace {

// One link a line, 40 points apart, and a tall block below so that the page scrolls.
constexpr const char* kWebViewLinksPage = R"html(
<style>p { margin: 0; line-height: 40px; }</style>
<p><a href="http://www.mendora.example/plain">Plain web address</a></p>
<p><a href="javascript:openURL('https://www.mendora.example/')">Script address</a></p>
<p><a href="file:///etc/passwd">Local file</a></p>
<p><a href="news.html">Relative name</a></p>
<p><a href="https://www.mendora.example/news?id=7&amp;lang=en">Secure address</a></p>
<p><a href="https://www.mendora.example/bold"><b>Bold <i>secure</i> address</b></a></p>
<div style="height: 2000px"></div>
)html";

class WebViewLinkTaps : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    if (!testsupport::InstalledPortalStandIn::available()) GTEST_SKIP() << testsupport::InstalledPortalStandIn::reason();
    ASSERT_TRUE(desktop.start()) << "the session bus or the stand-in portal did not start";
    webView = static_cast<ui::WebView*>(root.addSubview(std::make_unique<ui::WebView>(ui::Rect{0, 0, 320, 380})));
    webView->loadHTMLString(kWebViewLinksPage, "https://news.vellicor.example/");
    root.layoutIfNeeded();
  }
  // The middle of the link on line index (from 0), a little way into its text.
  static ui::Point linkLine(int index) { return {24, 8 + 40.0 * index + 20}; }

  void tap(ui::Point at) {
    dispatcher.touchBegan(0, at, clock.now());
    clock.advance(0.05);
    dispatcher.touchEnded(0, at, clock.now());
  }

  // The stand-in's calls once there are count of them, or what came within a few seconds.
  std::vector<std::string> portalCallsAfterWaiting(size_t count) { return desktop.calls(count); }

  testsupport::InstalledPortalStandIn desktop;
  ui::View root{ui::Rect{0, 0, 320, 380}};
  ui::TouchDispatcher dispatcher{root};
  ui::WebView* webView = nullptr;
};

TEST_F(WebViewLinkTaps, OnlyAnHttpsLinkReachesTheBrowser) {
  for (int line = 0; line < 4; ++line) tap(linkLine(line));  // http, javascript:, file:, relative
  tap({200, 300});                                           // the page beside the links

  // Scrolled up by one line, the https link shows where the relative one was. The portal hears
  // the taps in order: had one of those before left the page, it would come first.
  webView->scrollView().setContentOffset({0, 40});
  tap(linkLine(3));
  const std::vector<std::string> calls = portalCallsAfterWaiting(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("OpenURI ('', 'https://www.mendora.example/news?id=7&lang=en', {", 0), 0u)
      << "nothing but an https address leaves the page: " << calls[0];

  // A tap on text styled inside a link clicks the link.
  tap(linkLine(4));
  const std::vector<std::string> both = portalCallsAfterWaiting(2);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].rfind("OpenURI ('', 'https://www.mendora.example/bold', {", 0), 0u) << both[1];
}

TEST_F(WebViewLinkTaps, ADragThatStartsOnALinkScrollsWithoutOpeningIt) {
  const ui::Point start = linkLine(4);
  dispatcher.touchBegan(0, start, clock.now());
  for (int step = 1; step <= 6; ++step) {
    clock.advance(1.0 / 60);
    dispatcher.touchMoved(0, {start.x, start.y - 10.0 * step}, clock.now());
  }
  dispatcher.touchEnded(0, {start.x, start.y - 60}, clock.now());
  EXPECT_GT(webView->scrollView().contentOffset().y, 0) << "the page moved with the finger";

  // A tap on the next link afterwards: the portal hears it first unless the drag opened its link.
  webView->scrollView().setContentOffset({0, 0});
  tap(linkLine(5));
  const std::vector<std::string> calls = portalCallsAfterWaiting(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("OpenURI ('', 'https://www.mendora.example/bold', {", 0), 0u)
      << "a drag is not a tap: " << calls[0];
}

TEST(WebViewLinkAddresses, OnlyHttpsAddressesWithAHostGoToTheBrowser) {
  const std::pair<const char*, bool> cases[] = {
      {"https://www.mendora.example/", true},
      {"HTTPS://www.mendora.example/a?b=c#d", true},
      {"https://127.0.0.1:8443", true},
      {"https://reader@www.mendora.example/", true},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"https:www.mendora.example", false},
      {"https://www.mendora.example/a b", false},
      {"https://www.mendora.example/\n", false},
      {" https://www.mendora.example/", false},
      {"http://www.mendora.example/", false},
      {"javascript:location='https://www.mendora.example/'", false},
      {"file:///etc/passwd", false},
      {"mailto:support@mendora.example", false},
      {"//www.mendora.example/", false},
      {"news.html", false},
      {"", false},
  };
  for (const auto& [address, opens] : cases) EXPECT_EQ(ui::webViewOpensInBrowser(address), opens) << address;
}

}  // namespace
