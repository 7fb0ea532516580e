// The about page's column: seven elements stacked with gaps that stretch or shrink to the view.
#include "Retouch/Help/AboutTheAppColumn.h"

namespace {

// Stacks the elements with the gaps a and b; answers the bottom of the page (closing line + 15).
float aboutTheAppStack(const std::array<float, AboutTheAppColumn::kElementCount>& heights, float a, float b,
                       std::array<float, AboutTheAppColumn::kElementCount>& tops) {
  const std::array<float, AboutTheAppColumn::kElementCount> gapsAbove{
      a, b, a, AboutTheAppColumn::kGapUnderMoreAt, b, AboutTheAppColumn::kGapUnderLikeUsOn, b};
  float bottom = 0;
  for (int element = 0; element < AboutTheAppColumn::kElementCount; ++element) {
    tops[element] = bottom + gapsAbove[element];
    bottom = tops[element] + heights[element];
  }
  return bottom + AboutTheAppColumn::kGapUnderClosing;
}

}  // namespace

AboutTheAppColumn AboutTheAppColumn::place(const std::array<float, kElementCount>& heights, float viewHeight) {
  // Five gaps stretch: two of size A, three of size B.
  constexpr float kStretchableGaps = 5;
  AboutTheAppColumn column;
  column.a = viewHeight / 10;
  column.b = viewHeight / 12;
  const float bottom = aboutTheAppStack(heights, column.a, column.b, column.tops);
  if (bottom == viewHeight) {
    column.contentHeight = bottom;
    return column;
  }
  float fixed = kGapUnderMoreAt + kGapUnderLikeUsOn + kGapUnderClosing;
  for (const float height : heights) fixed += height;
  float change = 0;
  if (bottom > viewHeight && fixed < viewHeight) {
    change = -(bottom - viewHeight) / kStretchableGaps;
    column.fit = Fit::Shrunk;
  } else if (bottom < viewHeight) {
    change = (viewHeight - bottom) / kStretchableGaps;
    column.fit = Fit::Grown;
  } else {
    column.fit = Fit::Kept;
  }
  column.a += change;
  column.b += change;
  column.contentHeight = aboutTheAppStack(heights, column.a, column.b, column.tops);
  return column;
}
