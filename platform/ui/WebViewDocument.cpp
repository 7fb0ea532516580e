// Parsing, laying out and drawing the web view's page, and clicking its links.
#include "platform/ui/WebViewDocument.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/ui/WebViewContainer.h"
#include "platform/ui/WebViewNesting.h"
#include "platform/ui/WebViewStylesheet.h"

#include <cairo.h>

#include <cmath>

namespace ui {

WebViewDocument::WebViewDocument() : m_container(std::make_unique<WebViewContainer>()) {
  // The layer calls draw whenever it needs content; the rectangle it passes is ignored because
  // draw works out its own clip from the frame.
  layer().setDrawFunction([this](cairo_t* cr, const Rect&) { draw(cr); });
}

WebViewDocument::~WebViewDocument() = default;

void WebViewDocument::load(const std::string& html) {
  // The old page is dropped before the depth check, so a rejected page leaves the view empty
  // rather than still showing the previous page, and the repaint clears it.
  m_page.reset();
  setNeedsDisplay();
  // The depth is measured on the raw text before litehtml builds anything, because litehtml's
  // recursion is where a deep page would fail; for example, 1001 nested divs give 1001, which is
  // over 1000, so the page is logged and not parsed.
  if (const size_t depth = webViewNestingDepth(html); depth > kWebViewMaxNestingDepth) {
    ALGOTEST_LOG_ERROR("Page of %zu bytes not shown: its elements nest %zu deep, more than %zu", html.size(), depth,
                       kWebViewMaxNestingDepth);
    return;
  }
  // The page shares the one context holding the default stylesheet; nothing is laid out until
  // layOut is called.
  m_page = litehtml::document::createFromUTF8(html.c_str(), m_container.get(), &webViewContext());
}

double WebViewDocument::layOut(const Size& viewport) {
  // The viewport is stored even when there is no page or no width, so a page laid out later
  // answers media queries with it.
  m_container->setViewport(viewport);
  double height = 0;
  // A zero width skips layout entirely and reports a height of 0.
  if (m_page && viewport.width > 0) {
    // Media queries are re-evaluated against the new viewport before render, so the layout uses
    // the styles that match it.
    m_page->media_changed();
    // litehtml lays out in whole points: a width of 320.4 renders at 320.
    m_page->render(int(std::lround(viewport.width)));
    height = m_page->height();
  }
  setNeedsDisplay();
  return height;
}

void WebViewDocument::showArea(const Rect& area) {
  setFrame(area);
  setNeedsDisplay();
}

void WebViewDocument::draw(cairo_t* cr) const {
  if (!m_page) return;
  const Rect area = frame();
  // The clip is in page coordinates, with the origin floored and the size ceiled plus one so
  // partly covered points at the edges are drawn; a frame at (10.5, 20.2) sized 100.3 by 50 gives
  // (10, 20, 102, 51).
  const litehtml::position clip(int(std::floor(area.minX())), int(std::floor(area.minY())),
                                int(std::ceil(area.size.width)) + 1, int(std::ceil(area.size.height)) + 1);
  // litehtml draws the whole page from (0, 0); the shift puts the frame's page origin at the
  // view's origin.
  cairo_translate(cr, -area.minX(), -area.minY());
  m_page->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
}

Point WebViewDocument::pagePoint(const Touch& touch) const {
  const Point inView = touch.locationInView(this);
  // The view covers exactly its frame of the page, so adding the frame's origin turns view
  // coordinates into page ones.
  return {inView.x + frame().minX(), inView.y + frame().minY()};
}

void WebViewDocument::touchesBegan(const TouchSet& touches) {
  if (!m_page || touches.empty()) return;
  const Point at = pagePoint(*touches.front());
  const int x = int(std::lround(at.x)), y = int(std::lround(at.y));
  litehtml::position::vector redraw;
  // Hovering first lets litehtml find the element under the finger before the press is recorded on
  // it.
  m_page->on_mouse_over(x, y, x, y, redraw);
  m_page->on_lbutton_down(x, y, x, y, redraw);
}

void WebViewDocument::touchesEnded(const TouchSet& touches) {
  if (!m_page || touches.empty()) return;
  const Point at = pagePoint(*touches.front());
  const int x = int(std::lround(at.x)), y = int(std::lround(at.y));
  litehtml::position::vector redraw;
  // litehtml clicks the link only when the finger lifts over the element it went down on.
  m_page->on_lbutton_up(x, y, x, y, redraw);
  // A finger does not stay over the page after lifting, so the hover state is cleared.
  m_page->on_mouse_leave(redraw);
}

void WebViewDocument::touchesCancelled(const TouchSet&) {
  if (!m_page) return;
  litehtml::position::vector redraw;
  // No button-up is sent, so no link is clicked; leaving only clears the pressed and hover state.
  m_page->on_mouse_leave(redraw);
}

}  // namespace ui
