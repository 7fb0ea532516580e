// The web view's pages as drawn: glyphs of a paragraph inside the view, stronger and larger text,
// script and head content never shown, the scroll content following the page and the view's width.
#include "ApplicationFixture.h"

#include "platform/DeviceProfile.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewSnapshot.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <string>

namespace {

// Each test loads HTML into a fresh web view and judges the result by its pixels (dark-pixel
// counts inside rectangles, or exact comparison with a reference page) or by the scroll view's
// content size and offset.
class WebViewPage : public uitest::ApplicationTest {
 protected:
  // Origin and size in points; the tests' regions and expected sizes are read against this 320 by
  // 380 frame.
  inline static const ui::Rect kWebViewFrame{0, 0, 320, 380};

  // Replaces any earlier view, which is destroyed, so picture() and webView afterwards see only
  // the new page; the layout runs before returning so that the scroll view's content size can be
  // read at once.
  ui::WebView& showPage(const std::string& html, ui::Rect frame = kWebViewFrame) {
    webView = std::make_unique<ui::WebView>(frame);
    webView->loadHTMLString(html, "");
    webView->layoutIfNeeded();
    return *webView;
  }

  // Snapshot of the current view as drawn; when none can be made it adds a non-fatal failure and
  // returns null, which the callers stop on with ASSERT_TRUE.
  std::shared_ptr<const platform::PlatformImage> picture() {
    const ui::ImagePtr image = ui::imageWithView(*webView);
    if (!image) {
      ADD_FAILURE() << "no picture of the web view";
      return nullptr;
    }
    return image->picture();
  }

  // Pixels darker than mid grey inside a rectangle of the view, in points of scale pixels.
  static int inkIn(const platform::PlatformImage& shown, const ui::Rect& area,
                   double scale = platform::DeviceProfile::current().scale) {
    // The area's edges are in points, multiplied by scale and truncated to pixels; both loops also
    // stop at the image's edges, so only the part inside the picture counts. At scale 2, {8, 16,
    // 240, 30} covers pixel columns 16 to 495 and rows 32 to 91.
    int ink = 0;
    for (int y = int(area.minY() * scale); y < int(area.maxY() * scale) && y < shown.pixelHeight(); ++y)
      for (int x = int(area.minX() * scale); x < int(area.maxX() * scale) && x < shown.pixelWidth(); ++x) {
        const auto pixel = shown.pixel(x, y);
        // Ink means red, green and blue summing below 384, a mean under 128; alpha is ignored. For
        // example, (100, 130, 140) sums to 370 and counts.
        if (pixel[0] + pixel[1] + pixel[2] < 3 * 128) ++ink;
      }
    return ink;
  }
  // The whole image is given in pixels with scale 1, so every pixel is checked whatever the device
  // scale.
  static int inkOf(const platform::PlatformImage& shown) {
    return inkIn(shown, {0, 0, double(shown.pixelWidth()), double(shown.pixelHeight())}, 1);
  }

  static bool samePixels(const platform::PlatformImage& a, const platform::PlatformImage& b) {
    // Pictures of different sizes never match; otherwise every RGBA value must be exactly equal,
    // with no tolerance.
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
      for (int x = 0; x < a.pixelWidth(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
  }

  // The view of the latest showPage, null before the first.
  std::unique_ptr<ui::WebView> webView;
};

TEST_F(WebViewPage, AParagraphIsDrawnAsGlyphsInsideTheBodysMargin) {
  showPage("<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY><p>Fresh tools for your photos</p></BODY></HTML>");
  const auto shown = picture();
  ASSERT_TRUE(shown);
  shown->writePNG(outputPath("webview-paragraph.png"));
  // Origin and size: x from 8 to 248 and y from 16 to 46 points, where the single line must fall.
  EXPECT_GT(inkIn(*shown, {8, 16, 240, 30}), 150) << "the line's glyphs, below the paragraph's top margin";
  EXPECT_EQ(inkIn(*shown, {0, 0, 7, 380}), 0) << "nothing in the body's left margin";
  EXPECT_EQ(inkIn(*shown, {0, 60, 320, 320}), 0) << "nothing below the one line";
  // pixel() takes pixel coordinates, not points, so this probes one fixed pixel of the picture.
  EXPECT_EQ(shown->pixel(600, 700), (std::array<uint8_t, 4>{255, 255, 255, 255})) << "a white page";
}

TEST_F(WebViewPage, StrongerAndLargerTextDrawsDifferentlyFromPlain) {
  showPage("<p>Retouch in seconds</p>");
  const auto plain = picture();
  ASSERT_TRUE(plain);
  const int plainInk = inkOf(*plain);
  // A baseline of more than 100 ink pixels keeps the 20 percent margin below meaningful.
  ASSERT_GT(plainInk, 100);

  const char* const stronger[] = {"<p><b>Retouch in seconds</b></p>", "<p><strong>Retouch in seconds</strong></p>",
                                  "<p style=\"font-weight: bold\">Retouch in seconds</p>",
                                  "<h1>Retouch in seconds</h1>", "<h3>Retouch in seconds</h3>"};
  for (const char* html : stronger) {
    showPage(html);
    const auto shown = picture();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(samePixels(*plain, *shown)) << html;
    // Integer arithmetic: with plainInk 500 the styled text needs more than 600 ink pixels.
    EXPECT_GT(inkOf(*shown), plainInk * 6 / 5) << html << ": heavier or larger strokes";
  }
}

TEST_F(WebViewPage, ScriptsStylesAndTheHeadAreNeverDrawn) {
  showPage("<p>Only this</p>");
  const auto reference = picture();
  ASSERT_TRUE(reference);
  const char* const pages[] = {
      "<p>Only this</p><script>document.write('<p>Injected</p>');</script>",
      "<script>var text = \"A long script that must not show\";</script><p>Only this</p>",
      "<html><head><title>News</title><style>h1 { color: red }</style></head><body><p>Only this</p></body></html>",
      "<p>Only this</p><noscript>Scripts are off</noscript>",
      "<p>Only this</p><script type=\"text/html\"><p>A template</p></script>",
  };
  for (const char* html : pages) {
    showPage(html);
    const auto shown = picture();
    ASSERT_TRUE(shown);
    // An exact match with the reference, so any drawn trace of script, style, title or noscript
    // content fails the page.
    EXPECT_TRUE(samePixels(*reference, *shown)) << html;
  }

  showPage("<body><script>for (;;) { alert('x'); }</script></body>");
  const auto scriptOnly = picture();
  ASSERT_TRUE(scriptOnly);
  // Zero ink over the whole picture: not a single pixel below mid grey.
  EXPECT_EQ(inkOf(*scriptOnly), 0) << "a page of only a script is blank";
}

TEST_F(WebViewPage, TheScrollContentFollowsThePageAndTheViewsWidth) {
  showPage("<p>One short paragraph.</p>");
  // Measured right after showPage's layout, in the 380-point-high frame.
  const double shortHeight = webView->scrollView().contentSize().height;
  EXPECT_GT(shortHeight, 20);
  EXPECT_LT(shortHeight, 100);

  std::string longPage;
  for (int i = 0; i < 30; ++i)
    longPage += "<p>Paragraph " + std::to_string(i) + " of the news about the new version.</p>";
  ui::WebView& view = showPage(longPage);
  const ui::Size content = view.scrollView().contentSize();
  EXPECT_GT(content.height, 2 * kWebViewFrame.size.height) << "thirty paragraphs outgrow the view";
  EXPECT_EQ(content.width, kWebViewFrame.size.width);

  // The end of the page scrolls into the view.
  view.scrollView().setContentOffset(view.scrollView().maximumOffset());
  // The largest offset puts the content's bottom at the view's bottom: a content height of 1200
  // gives an offset of 820.
  EXPECT_EQ(view.scrollView().contentOffset().y, content.height - kWebViewFrame.size.height);
  const auto scrolled = picture();
  ASSERT_TRUE(scrolled);
  scrolled->writePNG(outputPath("webview-scrolled-to-end.png"));
  // y from 300 to 380, the last 80 points of the view.
  EXPECT_GT(inkIn(*scrolled, {0, 300, 320, 80}), 100) << "the last paragraphs at the bottom";

  // A narrower view wraps the lines: the page is laid out again and grows taller.
  view.setFrame({0, 0, 160, 380});
  view.layoutIfNeeded();
  EXPECT_EQ(view.scrollView().contentSize().width, 160);
  // Halving the width must rewrap the lines, so the height must exceed the wide layout's by more
  // than a fifth.
  EXPECT_GT(view.scrollView().contentSize().height, content.height * 6 / 5);

  // Loading an empty page into the same view must shrink the content and bring the offset, left at
  // the end, back to 0.
  view.loadHTMLString("", "");
  EXPECT_LT(view.scrollView().contentSize().height, 20) << "an empty page leaves nothing to scroll";
  EXPECT_EQ(view.scrollView().contentOffset().y, 0);
}

// The snapshot is taken of whatever part the view is scrolled to: the first paragraph at the top,
// then the last one at the bottom after scrolling to the end.
TEST_F(WebViewPage, APageTallerThanTheLargestPictureDrawsWhereverItIsScrolled) {
  ui::WebView& view = showPage("<p>The top</p><div style=\"height: 40000px\"></div><p>The end of a long page</p>");
  ASSERT_GT(view.scrollView().contentSize().height, 40000);
  const auto top = picture();
  ASSERT_TRUE(top);
  EXPECT_GT(inkIn(*top, {0, 0, 320, 60}), 100) << "the first paragraph";

  view.scrollView().setContentOffset(view.scrollView().maximumOffset());
  const auto end = picture();
  ASSERT_TRUE(end);
  EXPECT_GT(inkIn(*end, {0, 300, 320, 80}), 100) << "the last paragraph at the bottom";
  // Everything above the last paragraph is the empty 40000-pixel block.
  EXPECT_EQ(inkIn(*end, {0, 0, 320, 300}), 0) << "the empty block above it";
}

TEST_F(WebViewPage, AWindowOnTheOffscreenDriverShowsThePageAndFollowsItsScrolling) {
  ui::Window& window = openWindow({320, 200});
  auto* view =
      static_cast<ui::WebView*>(window.rootView().addSubview(std::make_unique<ui::WebView>(ui::Rect{0, 0, 320, 200})));
  view->loadHTMLString(
      "<body style=\"margin: 0\"><div style=\"height: 100px; background-color: #ff0000\"></div>"
      "<div style=\"height: 100px; background-color: #0000ff\"></div><p>Words below the colours</p>"
      "<div style=\"height: 400px\"></div></body>",
      "");
  // The window's frames are in its own pixels, so at() converts points with the window's scale.
  const double scale = window.scale();
  const auto at = [&](const platform::PlatformImage& frame, double x, double y) {
    return frame.pixel(int(x * scale), int(y * scale));
  };
  window.render();
  auto frame = window.readPixels();
  ASSERT_TRUE(frame);
  // With the body margin 0, the red block fills y 0 to 100 and the blue one 100 to 200, so points
  // 50 and 150 fall inside each.
  EXPECT_EQ(at(*frame, 10, 50), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(at(*frame, 10, 150), (std::array<uint8_t, 4>{0, 0, 255, 255}));

  // Scrolling by 100 points moves the blue block to 0 to 100 and brings the paragraph after it,
  // below 200 on the page, to below 100 in the window.
  view->scrollView().setContentOffset({0, 100});
  window.render();
  frame = window.readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("webview-window-scrolled.png"));
  EXPECT_EQ(at(*frame, 10, 50), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "the blue block moved up";
  // The scale is passed explicitly because this frame comes from the window, not from a snapshot.
  EXPECT_GT(inkIn(*frame, {0, 110, 320, 40}, scale), 50) << "the words came into the window";
}

TEST_F(WebViewPage, DeeplyNestedPagesAreRefusedAndLongFlatOnesShown) {
  const auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  struct Case {
    const char* name;
    std::string html;
    bool shown;
  };
  // A refused page must leave a content height of exactly 0, a shown one more than 10. Only
  // elements left open deepen the nesting: closed siblings, implied p and li ends, end tags
  // closing several elements, void elements and tags inside a script or comment must not, while a
  // self-closing slash on span is expected to leave it open.
  const Case cases[] = {
      {"20000 nested blocks", repeated("<div>", 20000) + "deep", false},
      {"1200 nested bold runs", repeated("<b>", 1200) + "deep", false},
      {"800 nested blocks", repeated("<div>", 800) + "deep", true},
      {"closed blocks one after another", repeated("<div><span>text</span></div>", 1500), true},
      {"paragraphs without end tags", repeated("<p>text", 1500), true},
      {"list items without end tags", "<ul>" + repeated("<li>item", 1500) + "</ul>", true},
      {"an end tag closing what was left open", repeated("<div><i><b>text</div>", 1000), true},
      {"tags inside a script", "<script>" + repeated("<div>", 20000) + "</script>words", true},
      {"tags inside a comment", "<!--" + repeated("<div>", 20000) + "-->words", true},
      {"void elements, closed or not", repeated("<br><img src=\"x.png\"><hr/>", 1500) + "words", true},
      {"a slash that closes no span", repeated("<span/>", 1200) + "words", false},
  };
  for (const Case& c : cases) {
    showPage(c.html);
    if (c.shown)
      EXPECT_GT(webView->scrollView().contentSize().height, 10) << c.name;
    else
      EXPECT_EQ(webView->scrollView().contentSize().height, 0) << c.name;
  }
}

TEST_F(WebViewPage, APageOfCommonElementsMatchesItsReferencePicture) {
  showPage(R"html(<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY>
<h2>What is new</h2>
<p>The <b>healing brush</b> is <i>twice as fast</i>, and <a href="https://www.mendora.example/">the guide</a>
explains <u>every</u> tool.<br>A second line after a break.</p>
<ul><li>Sharper previews</li><li>Fewer steps</li></ul>
<ol><li>Open a photo</li><li>Retouch it</li></ol>
<hr>
<table style="border: 1px solid #444444"><tr><th>Tool</th><td style="background-color: #ddeeff">Brush</td></tr></table>
<p style="text-align: center; color: #aa2200"><small>Thank you for retouching with us</small></p>
</BODY></HTML>)html");
  const auto shown = picture();
  ASSERT_TRUE(shown);
  // Written before the comparison, so the picture can be looked at whatever the outcome.
  shown->writePNG(outputPath("webview-sampler.png"));
  // Compared with the stored reference picture named "webview-sampler".
  EXPECT_TRUE(uitest::matchesGoldenImage(*shown, "webview-sampler"));
}

}  // namespace
