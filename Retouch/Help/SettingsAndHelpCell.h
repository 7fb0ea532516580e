// The settings and help table's row: an icon, a title that may wrap and an arrow.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <string>

// The row's views are built in code: the icon at the left, vertically centred, the title beside it
// wrapping within the width the arrow at the right leaves. The compressed fitting height is the
// taller of the icon and the title, with a margin above and below.
class CustomInfoCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "InfoCell";
  static constexpr double kIconLeft = 20;
  static constexpr double kIconSide = 30;
  static constexpr double kTitleLeft = 64;
  static constexpr double kTitleFontSize = 15;
  static constexpr double kArrowWidth = 9;
  static constexpr double kArrowHeight = 15;
  static constexpr double kArrowRight = 20;
  static constexpr double kTitleArrowGap = 12;
  static constexpr double kVerticalMargin = 4;
  static constexpr const char* kTitleFont = "Roboto-Regular";

  CustomInfoCell();

  ui::ImageView& iconImageView() { return *m_iconImageView; }
  ui::Label& customTitleLabel() { return *m_customTitleLabel; }
  ui::ImageView& arrowImageView() { return *m_arrowImageView; }

  // The height the row's content needs at the cell's current width.
  double compressedFittingHeight() const;
  ui::Size sizeThatFits(const ui::Size& size) const override;
  void layoutSubviews() override;

 private:
  double titleWidth(double cellWidth) const;

  ui::ImageView* m_iconImageView;
  ui::Label* m_customTitleLabel;
  ui::ImageView* m_arrowImageView;
};
