// Building and laying out the navigation bar's title and buttons.
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"

namespace ui {

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::rgb(42, 47, 61));
  m_title = static_cast<Label*>(addSubview(std::make_unique<Label>()));
  m_title->setFont(Font::boldSystemFont(17));
  m_title->setTextColor(Color::white());
  m_title->setTextAlignment(TextAlignment::Center);
}

void NavigationBar::setTitleColor(const Color& color) { m_title->setTextColor(color); }
void NavigationBar::setTitleFont(const Font& font) { m_title->setFont(font), setNeedsLayout(); }

void NavigationBar::setTintColor(const Color& color) {
  m_tint = color;
  for (Button* button : {m_left, m_right}) {
    if (button) button->setTitleColor(color, kControlStateNormal);
  }
}

Button* NavigationBar::makeButton(const std::string& title, const ImagePtr& image, std::function<void()> action) {
  auto* button = static_cast<Button*>(addSubview(std::make_unique<Button>()));
  button->setTitle(title, kControlStateNormal);
  button->setTitleColor(m_tint, kControlStateNormal);
  button->setTitleColor(m_tint.withAlpha(0.4), kControlStateHighlighted);
  button->titleLabel().setFont(m_itemFont);
  if (image) button->setImage(image, kControlStateNormal);
  button->addTarget(nullptr, [action = std::move(action)](Control&) { action(); }, kControlEventTouchUpInside);
  return button;
}

void NavigationBar::showItem(const NavigationItem& item, const std::string& backTitle, std::function<void()> back) {
  for (Button** button : {&m_left, &m_right}) {
    if (*button) (*button)->removeFromSuperview();
    *button = nullptr;
  }
  m_title->setText(item.title);
  if (item.leftBarButtonItem) {
    std::shared_ptr<BarButtonItem> left = item.leftBarButtonItem;
    m_left = makeButton(left->title(), left->image(), [left] { left->trigger(); });
  } else if (!backTitle.empty() && !item.hidesBackButton) {
    m_left = makeButton("‹ " + backTitle, nullptr, std::move(back));
  }
  if (item.rightBarButtonItem) {
    std::shared_ptr<BarButtonItem> right = item.rightBarButtonItem;
    m_right = makeButton(right->title(), right->image(), [right] { right->trigger(); });
  }
  setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
  const Rect area = bounds();
  double leftEnd = area.minX() + kSideMargin, rightStart = area.maxX() - kSideMargin;
  if (m_left) {
    const Size size = m_left->sizeThatFits({});
    m_left->setFrame({leftEnd, 0, size.width + 8, area.size.height});
    leftEnd += size.width + 8;
  }
  if (m_right) {
    const Size size = m_right->sizeThatFits({});
    m_right->setFrame({rightStart - size.width - 8, 0, size.width + 8, area.size.height});
    rightStart -= size.width + 8;
  }
  // Centred on the bar when the items leave room, else between them.
  const double half = std::min(area.midX() - leftEnd, rightStart - area.midX());
  if (half > 20) {
    m_title->setFrame({area.midX() - half, 0, 2 * half, area.size.height});
  } else {
    m_title->setFrame({leftEnd, 0, std::max(0.0, rightStart - leftEnd), area.size.height});
  }
}

}  // namespace ui
