// The web view's content: one parsed page, its layout for a width, its drawing and its link taps.
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace litehtml {
class document;
}

namespace ui {

class WebViewContainer;

// Sits inside the web view's scroll view over the part of the page the scroll view shows, and
// draws just that part: a long page costs no more pixels than a short one, and no page is too tall
// for one picture. A touch that ends where it began on a link clicks it (a drag taken by the
// scroll view cancels the touch instead).
class WebViewDocument : public View {
 public:
  WebViewDocument();
  ~WebViewDocument() override;

  // Parses the page; it is laid out by the next layOut. A page nested too deeply for litehtml
  // (see webViewNestingDepth) is logged and shows nothing.
  void load(const std::string& html);
  // Lays the page out for the viewport's width (the height answers media queries); returns the
  // page's height in points.
  double layOut(const Size& viewport);
  // Covers and draws the area of the page (in page coordinates, the scroll view's content ones).
  void showArea(const Rect& area);

  void touchesBegan(const TouchSet& touches) override;
  void touchesEnded(const TouchSet& touches) override;
  void touchesCancelled(const TouchSet& touches) override;

 private:
  void draw(cairo_t* cr) const;
  // Where a touch is on the page, in page coordinates.
  Point pagePoint(const Touch& touch) const;

  // Declared first: the document hands its fonts back to the container when it is destroyed.
  std::unique_ptr<WebViewContainer> m_container;
  std::shared_ptr<litehtml::document> m_page;
};

}  // namespace ui
