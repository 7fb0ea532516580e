// The settings and help table's row cell.
#include "Retouch/Help/SettingsAndHelpCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"

#include <algorithm>

// The content view holds the three subviews; the pointers kept are the ones addSubview hands back,
// cast to the types just created, in the order icon, title, arrow.
CustomInfoCell::CustomInfoCell() : ui::TableViewCell(kReuseIdentifier) {
  m_iconImageView = static_cast<ui::ImageView*>(contentView().addSubview(std::make_unique<ui::ImageView>()));
  m_iconImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
  auto title = std::make_unique<ui::Label>();
  // Zero lines lets the title wrap to as many lines as its text needs, which is why its height is
  // measured rather than fixed.
  title->setNumberOfLines(0);
  title->setLineBreakMode(ui::LineBreakMode::WordWrap);
  title->setFont(helpFont(kTitleFont, kTitleFontSize));
  title->setTextColor(ui::Color::rgb(1, 40, 55));
  m_customTitleLabel = static_cast<ui::Label*>(contentView().addSubview(std::move(title)));
  m_arrowImageView = static_cast<ui::ImageView*>(contentView().addSubview(std::make_unique<ui::ImageView>()));
  m_arrowImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
}

// The width left between the title's left edge and the arrow: a 320-point cell gives 320 - 64 - 12
// - 9 - 20 = 215; cells narrower than 105 points give 0 rather than a negative width.
double CustomInfoCell::titleWidth(double cellWidth) const {
  return std::max(0.0, cellWidth - kTitleLeft - kTitleArrowGap - kArrowWidth - kArrowRight);
}

// Measures at the current bounds, so the caller must give the cell its width first, as the table's
// height calculation does.
double CustomInfoCell::compressedFittingHeight() const { return sizeThatFits(bounds().size).height; }

ui::Size CustomInfoCell::sizeThatFits(const ui::Size& size) const {
  const double title = m_customTitleLabel->sizeThatFits({titleWidth(size.width), 0}).height;
  // One 18-point title line gives max(30, 18) + 8 = 38; a two-line title of 36 gives 44.
  return {size.width, std::max(kIconSide, title) + 2 * kVerticalMargin};
}

void CustomInfoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView().bounds();
  const double width = titleWidth(content.size.width);
  const double titleHeight = m_customTitleLabel->sizeThatFits({width, 0}).height;
  // Each view is centred vertically in the content view; the title is measured at the same width
  // sizeThatFits uses, so layout and fitted height agree.
  m_iconImageView->setFrame({kIconLeft, (content.size.height - kIconSide) / 2, kIconSide, kIconSide});
  m_customTitleLabel->setFrame({kTitleLeft, (content.size.height - titleHeight) / 2, width, titleHeight});
  // The arrow is pinned to the right edge, 20 points in.
  m_arrowImageView->setFrame({content.size.width - kArrowRight - kArrowWidth, (content.size.height - kArrowHeight) / 2,
                              kArrowWidth, kArrowHeight});
}
