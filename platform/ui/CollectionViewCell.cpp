// The cell's views, its selected background and its reuse.
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const Rect& frame) : View(frame) {
  // The content view fills the cell and resizes with it; the cell owns it as a subview and keeps
  // only a pointer.
  m_contentView = addSubview(std::make_unique<View>(bounds()));
  m_contentView->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
}

void CollectionViewCell::setSelected(bool selected) {
  m_selected = selected;
  updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
  m_highlighted = highlighted;
  updateSelectedBackground();
}

void CollectionViewCell::updateSelectedBackground() {
  // The background shows while the cell is selected or highlighted; with no background view the
  // state is only stored.
  if (m_selectedBackgroundView) m_selectedBackgroundView->setHidden(!m_selected && !m_highlighted);
}

void CollectionViewCell::setSelectedBackgroundView(std::unique_ptr<View> view) {
  // The old background is removed before the new one is taken, so at most one is in the cell.
  if (m_selectedBackgroundView) m_selectedBackgroundView->removeFromSuperview();
  m_selectedBackgroundView = nullptr;
  if (view) {
    view->setFrame(bounds());
    view->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    // Inserted at index 0, behind the content view, filling and resizing with the cell, then shown
    // or hidden to match the current state.
    m_selectedBackgroundView = insertSubview(std::move(view), 0);
  }
  updateSelectedBackground();
}

void CollectionViewCell::prepareForReuse() {
  // Only the selected and highlighted state are reset; the reuse identifier and the content view's
  // subviews stay.
  m_selected = m_highlighted = false;
  updateSelectedBackground();
}

void CollectionViewCell::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) {
  // Frame, alpha and hidden state are applied in that order.
  setFrame(attributes.frame);
  setAlpha(attributes.alpha);
  setHidden(attributes.hidden);
}

void CollectionViewCell::layoutSubviews() {
  // Autoresizing cannot grow views out of a cell made without a size.
  for (View* filling : {m_selectedBackgroundView, m_contentView}) {
    if (filling) filling->setFrame(bounds());
  }
}

}  // namespace ui
