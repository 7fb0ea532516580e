// A row of page dots: one per page, the current one brighter.
#pragma once

#include "platform/ui/View.h"

#include <vector>

namespace ui {

// The dots stand centred in the bounds, kDotDiameter wide with kDotSpacing between them; the
// current page's dot takes the current-page tint, the others the page tint. It shows the page it
// is told; the screen that owns the pages keeps it in step with them.
class PageControl : public View {
 public:
  static constexpr double kDotDiameter = 7;
  static constexpr double kDotSpacing = 9;
  static constexpr double kHeight = 37;

  explicit PageControl(const Rect& frame = {});

  int numberOfPages() const { return m_numberOfPages; }
  // Not below 0; the current page is clamped into the new range.
  void setNumberOfPages(int pages);
  int currentPage() const { return m_currentPage; }
  // Clamped to the pages that exist (0 when there are none).
  void setCurrentPage(int page);
  // No dot shows while there is at most one page.
  bool hidesForSinglePage() const { return m_hidesForSinglePage; }
  void setHidesForSinglePage(bool hides);

  void setPageIndicatorTintColor(const Color& color);
  void setCurrentPageIndicatorTintColor(const Color& color);
  const Color& pageIndicatorTintColor() const { return m_pageTint; }
  const Color& currentPageIndicatorTintColor() const { return m_currentTint; }

  // The size the dots of that many pages need (a row kHeight high).
  static Size sizeForNumberOfPages(int pages);
  // The dots, in page order.
  const std::vector<View*>& dots() const { return m_dots; }

  void layoutSubviews() override;
  Size sizeThatFits(const Size& size) const override;

 private:
  void updateDots();

  int m_numberOfPages = 0;
  int m_currentPage = 0;
  bool m_hidesForSinglePage = false;
  Color m_pageTint{1, 1, 1, 0.5};
  Color m_currentTint = Color::white();
  std::vector<View*> m_dots;
};

}  // namespace ui
