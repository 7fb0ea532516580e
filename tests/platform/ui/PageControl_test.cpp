// The page dots: the current page clamped to the pages that exist, one bright dot, a centred row.
#include "platform/ui/PageControl.h"

#include <gtest/gtest.h>

namespace {

// Returns the index of the one dot painted in the current-page tint, or -1 if there is none; a
// second bright dot fails the test.
int brightDotOfPageControl(const ui::PageControl& control) {
  int bright = -1;
  for (size_t i = 0; i < control.dots().size(); ++i) {
    if (control.dots()[i]->backgroundColor() == control.currentPageIndicatorTintColor()) {
      EXPECT_EQ(bright, -1) << "two bright dots";
      bright = static_cast<int>(i);
    }
  }
  return bright;
}

TEST(PageControl, TheCurrentPageStaysAmongThePagesThatExist) {
  struct Case {
    int pages;
    int asked;
    int shown;
  };
  // Page 7 of 3 clamps to 2 and page -2 clamps to 0. Zero or negative page counts give no dots, a
  // current page of 0 and no bright dot.
  for (const Case& c : {Case{3, 1, 1}, Case{3, 7, 2}, Case{3, -2, 0}, Case{0, 2, 0}, Case{-4, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.pages << " pages, page " << c.asked);
    ui::PageControl control({0, 0, 100, 20});
    control.setNumberOfPages(c.pages);
    control.setCurrentPage(c.asked);
    EXPECT_EQ(control.currentPage(), c.shown);
    EXPECT_EQ(static_cast<int>(control.dots().size()), std::max(0, c.pages));
    EXPECT_EQ(brightDotOfPageControl(control), c.pages > 0 ? c.shown : -1);
  }
}

TEST(PageControl, FewerPagesPullTheCurrentPageBackAndDropTheirDots) {
  ui::PageControl control({0, 0, 100, 20});
  control.setNumberOfPages(4);
  control.setCurrentPage(3);
  // Shrinking from 4 pages to 2 pulls page 3 back to the last page, 1. The dropped dots also leave
  // the subviews.
  control.setNumberOfPages(2);
  EXPECT_EQ(control.currentPage(), 1);
  EXPECT_EQ(control.subviews().size(), 2u);
  EXPECT_EQ(brightDotOfPageControl(control), 1);
}

TEST(PageControl, TheDotsStandCentredInTheBounds) {
  ui::PageControl control({0, 0, 50, 20});
  control.setNumberOfPages(3);
  control.layoutIfNeeded();
  // The row is three dot diameters plus two gaps, centred on x 25 of the 50-wide bounds and on y
  // 10 of the 20-high bounds. Its width is also what `sizeThatFits` reports.
  const double row = 3 * ui::PageControl::kDotDiameter + 2 * ui::PageControl::kDotSpacing;
  EXPECT_DOUBLE_EQ(control.dots()[0]->frame().minX(), 25 - row / 2);
  EXPECT_DOUBLE_EQ(control.dots()[2]->frame().maxX(), 25 + row / 2);
  EXPECT_DOUBLE_EQ(control.dots()[1]->frame().midY(), 10);
  EXPECT_EQ(control.sizeThatFits({}).width, row);
}

// With `hidesForSinglePage` set, only the dot is hidden, and only while there is exactly one page;
// going to two pages shows it again.
TEST(PageControl, ASinglePageHidesItsDotOnlyWhenAsked) {
  ui::PageControl control({0, 0, 50, 20});
  control.setNumberOfPages(1);
  EXPECT_FALSE(control.dots()[0]->isHidden());
  control.setHidesForSinglePage(true);
  EXPECT_TRUE(control.dots()[0]->isHidden());
  control.setNumberOfPages(2);
  EXPECT_FALSE(control.dots()[0]->isHidden());
  control.setHidden(true);
  // Changing the page does not undo a `setHidden` made by the owner.
  control.setCurrentPage(1);
  EXPECT_TRUE(control.isHidden()) << "the owner's choice stands";
}

}  // namespace
