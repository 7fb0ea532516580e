// The web view: its scroll view, the page inside it and the page's layout for the view's width.
#include "platform/ui/WebView.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebViewDocument.h"

#include <memory>

namespace ui {

WebView::WebView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::white());
  auto scroll = std::make_unique<ScrollView>(Rect{{0, 0}, frame.size});
  scroll->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  m_scrollView = static_cast<ScrollView*>(addSubview(std::move(scroll)));
  m_document = static_cast<WebViewDocument*>(m_scrollView->addSubview(std::make_unique<WebViewDocument>()));
}

WebView::~WebView() = default;

void WebView::loadHTMLString(const std::string& html, const std::string& /*baseURL*/) {
  m_document->load(html);
  m_scrollView->setContentOffset(m_scrollView->minimumOffset());
  layOutPage();
}

void WebView::layoutSubviews() {
  if (bounds().size.width != m_laidOutWidth) layOutPage();
}

void WebView::layOutPage() {
  const Size viewport = m_scrollView->bounds().size;
  m_laidOutWidth = bounds().size.width;
  const double height = m_document->layOut(viewport);
  m_scrollView->setContentSize({viewport.width, height});
}

}  // namespace ui
