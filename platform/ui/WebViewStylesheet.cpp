// The default look of HTML elements in the web view: block layout, headings, lists, links, tables.
#include "platform/ui/WebViewStylesheet.h"

#include <litehtml/litehtml.h>

namespace ui {
namespace {

// litehtml knows no element's look by itself: everything a page does not style comes from here.
constexpr const char* kWebViewDefaultStyles = R"css(
html, address, blockquote, body, center, dd, div, dl, dt, fieldset, form, footer, header, hr, main,
nav, section, article, aside, figure, figcaption, h1, h2, h3, h4, h5, h6, ol, p, pre, ul, br {
  display: block;
}
head, script, style, title, meta, link, base, template, noscript, iframe, object, embed {
  display: none;
}
html { font-family: sans-serif; color: black; }
body { margin: 8px; }
p, blockquote, dl, pre, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
h1, h2, h3, h4, h5, h6, b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
center { text-align: center; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
hr { border-style: solid; border-width: 1px; border-color: #888888; margin: 0.5em 0; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; border-collapse: separate; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
)css";

}  // namespace

// Every page shares this one context, so the default stylesheet is parsed once and not on each
// load.
litehtml::context& webViewContext() {
  // A function-local static is initialised on the first call only; the lambda loads the stylesheet
  // into it before any caller can get the reference.
  static litehtml::context context = [] {
    litehtml::context made;
    // These rules sit beneath a page's own styles; without them every element would lay out with
    // no default look, and the text of head, script and style elements would show.
    made.load_master_stylesheet(kWebViewDefaultStyles);
    return made;
  }();
  // The context lives until the program ends, so the address that WebViewDocument::load passes to
  // each page it creates stays valid.
  return context;
}

}  // namespace ui
