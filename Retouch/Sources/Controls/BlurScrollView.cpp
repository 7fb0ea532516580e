// Building the blurred scroll view's backdrop and keeping it over the content.
#include "Retouch/Sources/Controls/BlurScrollView.h"

#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"

BlurScrollView::BlurScrollView(const ui::Rect& frame, Style style) : ui::ScrollView(frame) {
  const ui::Rect all{0, 0, frame.size.width, frame.size.height};
  // Beneath everything the scroll view holds, its indicators included.
  m_blurSubView = insertSubview(makeDarkBlurBackdropView(all), 0);
  if (style == Style::Dark) {
    auto veil = std::make_unique<ui::View>(m_blurSubView->bounds());
    veil->setBackgroundColor(ui::Color::black().withAlpha(KDarkVeilAlpha));
    veil->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    m_blurSubView->addSubview(std::move(veil));
  }
}

void BlurScrollView::updateContentSize(const ui::Size& size) {
  setContentSize(size);
  m_blurSubView->setFrame({0, 0, size.width, size.height});
}
