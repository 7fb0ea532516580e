// The page dots: how many, which is current, where they stand.
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

PageControl::PageControl(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::clear());
  // The control only displays; touches pass through it.
  setUserInteractionEnabled(false);
}

void PageControl::setNumberOfPages(int pages) {
  m_numberOfPages = std::max(0, pages);
  while (static_cast<int>(m_dots.size()) > m_numberOfPages) {
    // Surplus dots are taken off the end and destroyed along with the pointer that
    // removeFromSuperview returns.
    m_dots.back()->removeFromSuperview();
    m_dots.pop_back();
  }
  while (static_cast<int>(m_dots.size()) < m_numberOfPages) {
    auto dot = std::make_unique<View>(Rect{0, 0, kDotDiameter, kDotDiameter});
    // A corner radius of half the diameter makes each square dot round.
    dot->layer().setCornerRadius(kDotDiameter / 2);
    dot->setUserInteractionEnabled(false);
    m_dots.push_back(addSubview(std::move(dot)));
  }
  // Clamps the current page into the new count again and colours any new dots.
  setCurrentPage(m_currentPage);
  setNeedsLayout();
}

void PageControl::setCurrentPage(int page) {
  // Example: with 5 pages, 7 becomes 4 and −1 becomes 0; with 0 pages, any value becomes 0.
  m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
  updateDots();
}

void PageControl::setHidesForSinglePage(bool hides) {
  m_hidesForSinglePage = hides;
  updateDots();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
  m_pageTint = color;
  updateDots();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
  m_currentTint = color;
  updateDots();
}

Size PageControl::sizeForNumberOfPages(int pages) {
  const int shown = std::max(0, pages);
  // 3 pages need 3×7 + 2×9 = 39 points of width and 37 of height; 0 pages need no width.
  return {shown * kDotDiameter + std::max(0, shown - 1) * kDotSpacing, kHeight};
}

Size PageControl::sizeThatFits(const Size&) const { return sizeForNumberOfPages(m_numberOfPages); }

void PageControl::layoutSubviews() {
  const Rect area = bounds();
  const double rowWidth = sizeForNumberOfPages(m_numberOfPages).width;
  // The row starts half its width left of centre: a 39-wide row in bounds 100 wide starts at 30.5.
  double x = area.midX() - rowWidth / 2;
  for (View* dot : m_dots) {
    dot->setFrame({x, area.midY() - kDotDiameter / 2, kDotDiameter, kDotDiameter});
    x += kDotDiameter + kDotSpacing;
  }
}

void PageControl::updateDots() {
  // The dots hide rather than the control, so that a control its owner hid stays hidden.
  const bool hideDots = m_hidesForSinglePage && m_numberOfPages <= 1;
  for (int page = 0; page < static_cast<int>(m_dots.size()); ++page) {
    m_dots[page]->setBackgroundColor(page == m_currentPage ? m_currentTint : m_pageTint);
    m_dots[page]->setHidden(hideDots);
  }
}

}  // namespace ui
