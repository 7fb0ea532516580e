// The about page's column: the gaps it keeps, shrinks or grows so that the page ends at the view's
// bottom, and when it gives up and scrolls.
#include "Retouch/Help/AboutTheAppColumn.h"

#include <gtest/gtest.h>

namespace {

using AboutColumnHeights = std::array<float, AboutTheAppColumn::kElementCount>;

struct AboutTheAppColumnCase {
  const char* name;
  AboutColumnHeights heights;
  float viewHeight;
  AboutTheAppColumn::Fit fit;
  float a, b, contentHeight;
};

class AboutTheAppColumnFits : public ::testing::TestWithParam<AboutTheAppColumnCase> {};

// Heights 31 and fixed gaps 35 in a view of 120: 66 + 2 A + 3 B with A = 12, B = 10 is exactly 120.
// Tall: the five gaps share the 66 points left (13.2 each). Short but fitting: the elements and fixed
// gaps (90) fit, the 24 points too many come off the five gaps. Too short: the elements and fixed
// gaps (135) alone are higher than the view, the gaps stay at A and B and the page scrolls.
INSTANTIATE_TEST_SUITE_P(
    Cases, AboutTheAppColumnFits,
    ::testing::Values(
        AboutTheAppColumnCase{"Exact", {10, 5, 3, 3, 3, 4, 3}, 120, AboutTheAppColumn::Fit::Exact, 12, 10, 120},
        AboutTheAppColumnCase{"Grown", {10, 5, 3, 3, 3, 4, 3}, 240, AboutTheAppColumn::Fit::Grown, 24 + 13.2f,
                              20 + 13.2f, 240},
        AboutTheAppColumnCase{"Shrunk", {20, 10, 5, 5, 5, 5, 5}, 120, AboutTheAppColumn::Fit::Shrunk, 12 - 4.8f,
                              10 - 4.8f, 120},
        AboutTheAppColumnCase{"Kept", {30, 20, 10, 10, 10, 10, 10}, 120, AboutTheAppColumn::Fit::Kept, 12, 10,
                              135 + 24 + 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AboutTheAppColumnFits, GapsAndTops) {
  const AboutTheAppColumnCase& c = GetParam();
  const AboutTheAppColumn column = AboutTheAppColumn::place(c.heights, c.viewHeight);
  EXPECT_EQ(column.fit, c.fit);
  EXPECT_FLOAT_EQ(column.a, c.a);
  EXPECT_FLOAT_EQ(column.b, c.b);
  EXPECT_NEAR(column.contentHeight, c.contentHeight, 1e-4);
  // Icon at A; below it B, A, 5, B, 15, B; 15 under the closing line.
  const float gaps[] = {column.a, column.b, column.a, 5, column.b, 15, column.b};
  float bottom = 0;
  for (int element = 0; element < AboutTheAppColumn::kElementCount; ++element) {
    SCOPED_TRACE(element);
    EXPECT_NEAR(column.tops[element], bottom + gaps[element], 1e-4);
    bottom = column.tops[element] + c.heights[element];
  }
  EXPECT_NEAR(bottom + 15, column.contentHeight, 1e-4);
}

}  // namespace
