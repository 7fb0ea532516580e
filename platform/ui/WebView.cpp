// The web view: its scroll view, the page inside it and the page's layout for the view's width.
#include "platform/ui/WebView.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebViewDocument.h"

#include <functional>
#include <memory>

namespace ui {
namespace {

// Tells the web view whenever the shown part of the page moves.
class WebViewScrollView final : public ScrollView {
 public:
  WebViewScrollView(const Rect& frame, std::function<void()> offsetChanged)
      : ScrollView(frame), m_offsetChanged(std::move(offsetChanged)) {}

 protected:
  void contentOffsetDidChange() override { m_offsetChanged(); }

 private:
  std::function<void()> m_offsetChanged;
};

}  // namespace

WebView::WebView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::white());
  auto scroll = std::make_unique<WebViewScrollView>(Rect{{0, 0}, frame.size}, [this] { showVisibleArea(); });
  scroll->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  m_scrollView = static_cast<ScrollView*>(addSubview(std::move(scroll)));
  m_document = static_cast<WebViewDocument*>(m_scrollView->addSubview(std::make_unique<WebViewDocument>()));
}

WebView::~WebView() = default;

void WebView::loadHTMLString(const std::string& html, const std::string& /*baseURL*/) {
  m_document->load(html);
  layOutPage();
  m_scrollView->setContentOffset(m_scrollView->minimumOffset());
}

void WebView::layoutSubviews() {
  if (bounds().size.width != m_laidOutWidth) layOutPage();
  showVisibleArea();
}

void WebView::layOutPage() {
  const Size viewport = m_scrollView->bounds().size;
  m_laidOutWidth = bounds().size.width;
  const double height = m_document->layOut(viewport);
  m_scrollView->setContentSize({viewport.width, height});
  showVisibleArea();
}

void WebView::showVisibleArea() {
  if (m_document) m_document->showArea(m_scrollView->bounds());
}

}  // namespace ui
