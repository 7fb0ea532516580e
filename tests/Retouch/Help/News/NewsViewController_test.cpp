// The news screen: which news its page shows, what the page draws and refuses to do, and what
// "Mark as Read" records and tells its delegate.
#include "Retouch/Help/NewsViewController.h"
#include "Retouch/Help/NewsViewControllerPage.h"

#include <gtest/gtest.h>

#include "platform/Presets.h"
#include "tests/Retouch/Help/HelpScreenFixture.h"
#include "tests/support/LocalHttpsServer.h"

#include <string>
#include <vector>

namespace {

using platform::PropertyList;

// The cases show the order: the language's non-empty string, then the non-empty "EN" string, then
// "".
TEST(NewsViewControllerPageTest, ShowsTheLanguagesNewsElseTheEnglishElseNothing) {
  const PropertyList bothLanguages =
      PropertyList::dictionary({{"EN", PropertyList::string("english")}, {"RU", PropertyList::string("russian")}});
  const PropertyList englishOnly = PropertyList::dictionary({{"EN", PropertyList::string("english")}});
  // A non-string value under DE and an empty EN leave nothing to fall back on.
  const PropertyList notText = PropertyList::dictionary({{"DE", PropertyList::integer(4)}, {"EN", PropertyList::string("")}});
  struct Case {
    const char* what;
    PropertyList newsData;
    const char* languageCode;
    std::string expectedText;
  };
  const std::vector<Case> cases = {
      {"the language's own news", bothLanguages, "RU", "russian"},
      {"a language without news reads the English", englishOnly, "UK", "english"},
      {"an empty text counts as none", PropertyList::dictionary({{"RU", PropertyList::string("")},
                                                                   {"EN", PropertyList::string("english")}}),
       "RU", "english"},
      {"values that are not news text", notText, "DE", ""},
      {"no news at all", PropertyList(), "EN", ""},
      {"news that is not a dictionary", PropertyList::string("EN"), "EN", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(newsTextForLanguage(c.newsData, c.languageCode), c.expectedText);
  }
  // The fragment is wrapped verbatim, with no escaping.
  EXPECT_EQ(newsPageHTML("<p>x</p>"), "<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY><p>x</p></BODY></HTML>");
}

// Records what the screen tells its delegate, and whether the news was marked read by then.
class NewsViewControllerRecordingDelegate : public NewsViewControllerDelegate {
 public:
  void HideNewsBtn() override { record("HideNewsBtn"); }
  void DismissNewsNewController() override { record("DismissNewsNewController"); }

  std::vector<std::string> calls;

 private:
  void record(const std::string& call) {
    // Each call is tagged with whether MarkNewsAsRead was already true when it arrived, so the
    // test can check that marking happens first.
    calls.push_back(call + (g_presets.boolValue("MarkNewsAsRead") ? " after marking" : " before marking"));
  }
};

class NewsViewControllerTest : public HelpScreenTest {
 protected:
  // m_savedPresets is a member initializer, so it copies the global presets before this body
  // empties them; the destructor puts that copy back.
  NewsViewControllerTest() { g_presets.replace(PropertyList::dictionary()); }
  ~NewsViewControllerTest() override { g_presets.replace(m_savedPresets); }

  void setNews(PropertyList::Dictionary news) { g_presets.set("NewsData", PropertyList::dictionary(std::move(news))); }

  // The news screen as the root of a phone's window.
  NewsViewController& showNews() {
    // The phone window is made only once, so later calls replace the root controller in the same
    // window.
    if (!window) usePhone(480);
    auto controller = std::make_unique<NewsViewController>();
    NewsViewController& news = *controller;
    window->setRootViewController(std::move(controller));
    advance(1.0);
    return news;
  }

  // The window's pixels of the web view's place, as RGBA rows.
  std::vector<uint8_t> webViewPixels(NewsViewController& news) {
    window->render();
    const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
    if (!frame) return {};
    // Four bytes per pixel; copyRGBA writes each row at a stride of width * 4.
    std::vector<uint8_t> all(static_cast<size_t>(frame->width()) * frame->height() * 4);
    frame->copyRGBA(all.data(), frame->width() * 4);
    const ui::Point origin = news.webView()->convertPoint({0, 0}, nullptr);
    const ui::Rect place{origin, news.webView()->bounds().size};
    // Pixels per point: for example, 640 pixels over 320 points gives 2, so a place spanning y 20
    // to 40 points reads pixel rows 40 to 79.
    const double scale = frame->width() / window->size().width;
    std::vector<uint8_t> pixels;
    for (int y = static_cast<int>(place.minY() * scale); y < static_cast<int>(place.maxY() * scale); ++y) {
      const size_t row = static_cast<size_t>(y) * frame->width() * 4;
      pixels.insert(pixels.end(), all.begin() + row + static_cast<size_t>(place.minX() * scale) * 4,
                    all.begin() + row + static_cast<size_t>(place.maxX() * scale) * 4);
    }
    return pixels;
  }
  static int darkPixelCount(const std::vector<uint8_t>& pixels) {
    int dark = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
      // A pixel counts as dark when R + G + B is below 384, an average under 128; alpha is
      // ignored.
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 3 * 128) ++dark;
    }
    return dark;
  }

 private:
  const PropertyList m_savedPresets = g_presets.dictionary();
};

TEST_F(NewsViewControllerTest, ThePageDrawsTheNewsOfTheInterfaceLanguage) {
  struct Case {
    const char* what;
    const char* language;
    PropertyList::Dictionary news;
    bool expectsText;
  };
  const std::vector<Case> cases = {
      {"English news in English", "en", {{"EN", PropertyList::string("<p>Fresh brushes</p>")}}, true},
      {"Russian news in Russian", "ru", {{"RU", PropertyList::string("<p>Новые кисти</p>")}}, true},
      {"Russian news only, in English", "en", {{"RU", PropertyList::string("<p>Новые кисти</p>")}}, false},
      {"English news in Ukrainian", "uk", {{"EN", PropertyList::string("<p>Fresh brushes</p>")}}, true},
      {"no news", "en", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedEnvironment caseLanguage("LANGUAGE", c.language);
    setNews(c.news);
    NewsViewController& news = showNews();
    // More than 50 dark pixels counts as drawn text; the cases show that a missing language falls
    // back only to "EN", never to another language.
    EXPECT_EQ(darkPixelCount(webViewPixels(news)) > 50, c.expectsText);
  }
}

TEST_F(NewsViewControllerTest, AScriptChangesNothingAndAPictureOffTheNetworkIsNeverAsked) {
  // The server records any request, so an image fetch would show up in its list.
  const testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  testsupport::LocalHttpsServer server(certificate);
  const std::string text = "<h2>Update</h2><p>Two new brushes.</p>";
  setNews({{"EN", PropertyList::string(text)}});
  const std::vector<uint8_t> plain = webViewPixels(showNews());

  setNews({{"EN", PropertyList::string(text + "<script>document.body.innerHTML = '<h1>Gone</h1>';"
                                              "document.write('written');</script>")}});
  // The page with the script must render pixel for pixel like the plain page, so neither the body
  // rewrite nor document.write took effect.
  EXPECT_EQ(webViewPixels(showNews()), plain);

  setNews({{"EN", PropertyList::string("<img src=\"" + server.url("/pixel.png") + "\" width=\"40\" height=\"40\">" +
                                       "<img src=\"" + server.url("/other.png") + "\">" + text)}});
  NewsViewController& withPictures = showNews();
  // Rendering and two more seconds give any image load time to start before the server is checked.
  webViewPixels(withPictures);
  advance(2.0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(NewsViewControllerTest, MarkAsReadRecordsTheKeyThenHidesTheButtonThenDismisses) {
  setNews({{"EN", PropertyList::string("<p>News</p>")}});
  NewsViewController& news = showNews();
  NewsViewControllerRecordingDelegate delegate;
  news.setDelegate(&delegate);
  EXPECT_EQ(news.doneButton()->currentTitle(), "Mark as Read");
  // The key is false before the tap because the fixture starts from empty presets.
  EXPECT_FALSE(g_presets.value("MarkNewsAsRead").boolValue());

  tap(*news.doneButton());
  EXPECT_EQ(delegate.calls,
            (std::vector<std::string>{"HideNewsBtn after marking", "DismissNewsNewController after marking"}));
  // The key ends as a boolean true, not merely any truthy value.
  EXPECT_EQ(g_presets.value("MarkNewsAsRead"), PropertyList::boolean(true));
}

TEST_F(NewsViewControllerTest, TheNewsPageOnAPhone) {
  setNews({{"EN", PropertyList::string("<h2>What's new in Mendora</h2>"
                                       "<p>Two new brushes soften skin and lift shadows.</p>"
                                       "<ul><li>Faster healing on large photos</li><li>Sharper previews</li></ul>")}});
  showNews();
  // Renders after a second and compares against the reviewed reference image; the PNG goes to the
  // test output.
  expectWindowMatches("news_page_phone");
}

}  // namespace
