// Icon-above-title placement and the centring insets of the stacked button.
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"

#include <cmath>

// The base layout runs first, then the icon and title are placed over it, so the stack wins over
// any insets on each pass.
void CustomTitleIconButton::layoutSubviews() {
  CustomButton::layoutSubviews();
  adjustImageAndTitle();
}

void CustomTitleIconButton::adjustImageAndTitle() {
  const double width = bounds().size.width, height = bounds().size.height;
  const ui::Size icon = imageView().frame().size;
  // Measured against a zero size, which gives the title's natural one-line size regardless of the
  // button's width.
  const ui::Size title = titleLabel().sizeThatFits({0, 0});
  // The stack is centred vertically: height 60, icon 30 and title 14 give (60 - 44) / 2 = 8, so
  // the icon's top is at 8 and the title's at 38 plus the title offset.
  const double iconY = std::trunc((height - (icon.height + title.height)) * 0.5);
  imageView().setFrame({std::trunc(width * 0.5 - icon.width * 0.5), iconY, icon.width, icon.height});
  const double iconBottom = iconY + icon.height;
  titleLabel().setFrame(
      {std::trunc(width * 0.5 - title.width * 0.5), std::trunc(getTitleOffset() + iconBottom), title.width, title.height});
}

void CustomTitleIconButton::centerImageAndTitle(float spacing) {
  const double width = bounds().size.width;
  const ui::Size icon = imageView().frame().size;
  const ui::Size title = titleLabel().frame().size;
  // The icon is raised by the spacing plus the title's height and centred sideways; the title is
  // shifted left by the icon's width and lowered by the spacing plus the icon's height, undoing
  // the side-by-side placement.
  setImageEdgeInsets({-(spacing + title.height), (width - icon.width) / 2, 0, (width - icon.width) / 2});
  setTitleEdgeInsets({0, -icon.width, -(spacing + icon.height), 0});
}

void CustomTitleIconButton::centerImgAndTextWithSpacing(float spacing) {
  const double width = bounds().size.width, height = bounds().size.height;
  const ui::Size icon = imageView().frame().size;
  const ui::Size title = titleLabel().frame().size;
  // Half the height left over by the icon, title and spacing: height 80, icon 30, title 14,
  // spacing 6 give a margin of 15.
  const double margin = (height - (spacing + icon.height + title.height)) * 0.5;
  setImageEdgeInsets({(height - icon.height - margin) * -0.5, (width - icon.width) / 2, 0, (width - icon.width) / 2});
  // The title is pushed down by a fraction of the margin and pulled up from the bottom by what the
  // title and margin leave of the height.
  setTitleEdgeInsets({margin / 2.5, -icon.width, -(height - (title.height + margin)), 0});
}

void CustomTitleIconButton::centerImgAndTextForWholeHeightWithSpacing(float spacing) {
  const double width = bounds().size.width, height = bounds().size.height;
  const ui::Size icon = imageView().frame().size;
  const ui::Size title = titleLabel().frame().size;
  const double margin = (height - (spacing + icon.height + title.height)) * 0.5;
  setImageEdgeInsets({margin, (width - icon.width) / 2, 0, spacing});
  // The title's top inset puts it at the bottom of the margin-less stack: with the numbers above,
  // 80 - (15 + 14) = 51.
  setTitleEdgeInsets({height - (margin + title.height), 0, 0, 0});
}
