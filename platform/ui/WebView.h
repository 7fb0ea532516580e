// A view showing an HTML page given as a string, laid out by litehtml and drawn with cairo and Pango.
#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {

class ScrollView;
class WebViewDocument;

// Shows a page inside a screen, in a scroll view whose content is as tall as the laid-out page;
// the page is laid out again whenever the view's width changes. Text is set with the UI layer's
// fonts (sans-serif pages in Roboto, serif and monospace in DejaVu).
//
// What it does not do, on purpose:
// - No scripts: the content of <script> is neither run nor shown.
// - No network: images come only from the bundle (a relative name, or a path inside the bundle
//   folder) or from data: addresses holding a base64 PNG or JPEG; any other image address leaves
//   its box empty, and <link> stylesheets and @import rules are dropped, all without a request.
// - No page nested deeper than kWebViewMaxNestingDepth elements: it is logged and the view stays
//   blank, since litehtml would follow the nesting into a stack overflow.
// - No forms, text entry, selection or navigation: a tapped https link is handed to the desktop's
//   browser, every other link (http, javascript:, file:, relative) is logged and ignored.
class WebView : public View {
 public:
  explicit WebView(const Rect& frame);
  ~WebView() override;

  // Replaces the page. The base address names where the page came from; nothing is resolved
  // against it, since nothing is fetched and relative links are not followed.
  void loadHTMLString(const std::string& html, const std::string& baseURL);

  // The scroll view holding the page: its content size is the laid-out page's.
  ScrollView& scrollView() { return *m_scrollView; }

  void layoutSubviews() override;

 private:
  void layOutPage();
  // Puts the page's content view over the part of the page the scroll view shows.
  void showVisibleArea();

  ScrollView* m_scrollView = nullptr;
  WebViewDocument* m_document = nullptr;
  double m_laidOutWidth = -1;
};

}  // namespace ui
