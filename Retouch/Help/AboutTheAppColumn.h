// The about page's column: seven elements stacked with gaps that stretch or shrink to the view.
#pragma once

#include <array>

// The column's gaps come in two sizes, A = H / 10 and B = H / 12 of the view height H, with three
// fixed ones (5 under "More at", 15 under "Like us on" and 15 under the closing line). When the
// column does not end exactly at H, the five stretchable gaps change by the same amount so that it
// does, unless the elements and fixed gaps alone are higher than the view: the page then keeps its
// default gaps and scrolls. Single precision throughout, as the page's positions are.
struct AboutTheAppColumn {
  enum Element { Icon, Description, MoreAt, MakerButton, LikeUsOn, SocialRow, Closing, kElementCount };
  enum class Fit { Exact, Shrunk, Grown, Kept };

  static constexpr float kGapUnderMoreAt = 5;
  static constexpr float kGapUnderLikeUsOn = 15;
  static constexpr float kGapUnderClosing = 15;

  std::array<float, kElementCount> tops{};
  // The gaps the column ended with.
  float a = 0;
  float b = 0;
  // Where the page's content ends: the closing line's bottom + 15.
  float contentHeight = 0;
  Fit fit = Fit::Exact;

  // The column for elements of these heights in a view of height viewHeight.
  static AboutTheAppColumn place(const std::array<float, kElementCount>& heights, float viewHeight);
};
