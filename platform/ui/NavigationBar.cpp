// Building and laying out the navigation bar's title and items.
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"

#include <algorithm>

namespace ui {

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
  // The label is owned by the bar's subviews; the bar keeps only a raw pointer to it.
  m_title = static_cast<Label*>(addSubview(std::make_unique<Label>()));
  m_title->setFont(Font::boldSystemFont(17));
  m_title->setTextColor(Color::white());
  m_title->setTextAlignment(TextAlignment::Center);
  updateLook();
}

NavigationBar::~NavigationBar() { takeDownItems(); }

void NavigationBar::setBarTintColor(const Color& color) { m_barTint = color, updateLook(); }

void NavigationBar::setTranslucent(bool translucent) {
  m_translucent = translucent;
  updateLook();
  // The content's place depends on it.
  if (superview()) superview()->setNeedsLayout();
}

void NavigationBar::updateLook() {
  // A translucent bar scales the tint's own alpha: an opaque tint with alpha 1 becomes 0.85. Its
  // layer also blurs what lies behind it, while an opaque bar gets no blur.
  setBackgroundColor(m_translucent ? m_barTint.withAlpha(m_barTint.alpha * kTranslucentAlpha) : m_barTint);
  layer().setBackdropBlurRadius(m_translucent ? kTranslucentBlurRadius : 0);
}

void NavigationBar::setTitleColor(const Color& color) { m_title->setTextColor(color); }
void NavigationBar::setTitleFont(const Font& font) { m_title->setFont(font), setNeedsLayout(); }

void NavigationBar::setTintColor(const Color& color) {
  m_tint = color;
  // Only the buttons the bar made follow the tint; lent custom views keep their own colours.
  for (const std::vector<Shown>* side : {&m_left, &m_right}) {
    for (const Shown& shown : *side) {
      if (shown.madeByBar) static_cast<Button*>(shown.view)->setTitleColor(color, kControlStateNormal);
    }
  }
}

Button* NavigationBar::makeButton(const std::string& title, const ImagePtr& image, bool bold, std::function<void()> action) {
  auto* button = static_cast<Button*>(addSubview(std::make_unique<Button>()));
  button->setTitle(title, kControlStateNormal);
  button->setTitleColor(m_tint, kControlStateNormal);
  button->setTitleColor(m_tint.withAlpha(0.4), kControlStateHighlighted);
  button->titleLabel().setFont(bold ? Font::boldSystemFont(m_itemFont.pointSize()) : m_itemFont);
  if (image) button->setImage(image, kControlStateNormal);
  // The action is moved into the target closure and runs on touch-up inside.
  button->addTarget(nullptr, [action = std::move(action)](Control&) { action(); }, kControlEventTouchUpInside);
  return button;
}

NavigationBar::Shown NavigationBar::show(const std::shared_ptr<BarButtonItem>& item) {
  // A fixed space has no view; layout only reserves its width.
  if (item->isFixedSpace()) return {item, nullptr, false};
  if (const std::shared_ptr<LentView>& custom = item->customView()) {
    std::unique_ptr<View> view = custom->lend();
    // When lend gives no view, the entry still takes part in layout as a viewless one, taking the
    // item's width.
    return {item, view ? addSubview(std::move(view)) : nullptr, false};
  }
  // Title and image items become bar-made buttons, bold for a done item; the closure keeps the
  // item alive as long as the button holds it.
  return {item, makeButton(item->title(), item->image(), item->isDone(), [item] { item->trigger(); }), true};
}

void NavigationBar::takeDownItems() {
  for (std::vector<Shown>* side : {&m_left, &m_right}) {
    for (const Shown& shown : *side) {
      if (!shown.view) continue;
      // Every shown view leaves the bar: a bar-made button is destroyed with the discarded
      // pointer, and a custom view goes back to the item that lent it.
      std::unique_ptr<View> view = shown.view->removeFromSuperview();
      if (!shown.madeByBar) shown.item->customView()->giveBack(std::move(view));
    }
    side->clear();
  }
  // The title view is given back only while it is still this bar's subview.
  if (m_titleView && m_titleView->view()->superview() == this) m_titleView->giveBack(m_titleView->view()->removeFromSuperview());
  m_titleView.reset();
}

void NavigationBar::showItem(const NavigationItem& item, const std::string& backTitle, std::function<void()> back) {
  // The previous item's views are removed and returned first, so a view the new item lends again
  // is free to be lent.
  takeDownItems();
  m_title->setText(item.title);
  if (item.titleView) {
    if (std::unique_ptr<View> view = item.titleView->lend()) {
      m_titleView = item.titleView;
      addSubview(std::move(view));
    }
  }
  // The text label hides only when a title view was actually lent.
  m_title->setHidden(m_titleView != nullptr);

  auto items = [](const std::vector<std::shared_ptr<BarButtonItem>>& many, const std::shared_ptr<BarButtonItem>& one) {
    // The list wins over the single item; with neither, that side is empty.
    return !many.empty() ? many : one ? std::vector<std::shared_ptr<BarButtonItem>>{one} : std::vector<std::shared_ptr<BarButtonItem>>{};
  };
  const auto left = items(item.leftBarButtonItems, item.leftBarButtonItem);
  if (!left.empty()) {
    for (const auto& barItem : left) m_left.push_back(show(barItem));
  } else if (!backTitle.empty() && !item.hidesBackButton) {
    m_left.push_back({nullptr, makeButton("‹ " + backTitle, nullptr, false, std::move(back)), true});
  }
  for (const auto& barItem : items(item.rightBarButtonItems, item.rightBarButtonItem)) m_right.push_back(show(barItem));
  setNeedsLayout();
}

Button* NavigationBar::outermostButton(const std::vector<Shown>& side) {
  for (const Shown& shown : side) {
    // Layout places entries from the edge inwards, so the first bar-made entry is the outermost;
    // spaces and custom views are skipped.
    if (shown.madeByBar) return static_cast<Button*>(shown.view);
  }
  return nullptr;
}

Button* NavigationBar::leftButton() const { return outermostButton(m_left); }
Button* NavigationBar::rightButton() const { return outermostButton(m_right); }

void NavigationBar::layoutSubviews() {
  const Rect area = bounds();
  // The width a shown thing takes on its side, and its frame once its outer x is known.
  auto widthOf = [](const Shown& shown) {
    if (!shown.view) return shown.item->width();
    // A bar-made button takes 8 points beyond its fitted width.
    if (shown.madeByBar) return shown.view->sizeThatFits({}).width + 8;
    return shown.view->frame().size.width;
  };
  auto place = [&](const Shown& shown, double x, double width) {
    if (!shown.view) return;
    if (shown.madeByBar) {
      // Bar-made buttons take the bar's full height; custom views keep their own height, centred
      // vertically.
      shown.view->setFrame({x, area.minY(), width, area.size.height});
    } else {
      const double height = shown.view->frame().size.height;
      shown.view->setFrame({x, area.midY() - height / 2, width, height});
    }
  };
  // Example, 320 wide: the left side starts at x 8 and the right side at 312; a 60-wide back
  // button moves leftEnd to 68, and a 50-wide right button moves rightStart to 262.
  double leftEnd = area.minX() + kSideMargin, rightStart = area.maxX() - kSideMargin;
  for (const Shown& shown : m_left) {
    const double width = widthOf(shown);
    place(shown, leftEnd, width);
    leftEnd += width;
  }
  for (const Shown& shown : m_right) {
    const double width = widthOf(shown);
    rightStart -= width;
    place(shown, rightStart, width);
  }
  // Centred on the bar when the items leave room, else between them.
  const double half = std::min(area.midX() - leftEnd, rightStart - area.midX());
  const Rect titleArea = half > 20 ? Rect{area.midX() - half, area.minY(), 2 * half, area.size.height}
                                   : Rect{leftEnd, area.minY(), std::max(0.0, rightStart - leftEnd), area.size.height};
  m_title->setFrame(titleArea);
  if (m_titleView) {
    const Size size = m_titleView->view()->frame().size;
    // The title view keeps its own size, centred in the title area.
    m_titleView->view()->setFrame({titleArea.midX() - size.width / 2, titleArea.midY() - size.height / 2, size.width, size.height});
  }
}

}  // namespace ui
