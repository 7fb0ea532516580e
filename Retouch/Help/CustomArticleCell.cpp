// A step of a tutorial article as a table cell.
#include "Retouch/Help/CustomArticleCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialArticleLabels.h"

#include <algorithm>

// Builds the views in order: the title label, the green underline, the white circle holding the
// icon image view, and the description label. Each raw pointer is taken before its unique_ptr is
// moved into addSubview, because the moved-from pointer is empty afterwards.
CustomArticleCell::CustomArticleCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
  auto title = makeTutorialArticleLabel(helpFont(HelpLanguageStyle::kLatinFont, 12), ui::Color::rgb(162, 161, 161),
                                        ui::TextAlignment::Left);
  m_stepLabel = title.get();
  contentView().addSubview(std::move(title));
  auto underline = std::make_unique<ui::View>();
  underline->setBackgroundColor(ui::Color::rgb(0, 190, 140));
  m_stepLine = underline.get();
  contentView().addSubview(std::move(underline));
  auto circle = std::make_unique<ui::View>();
  circle->setBackgroundColor(ui::Color::white());
  circle->setClipsToBounds(true);
  // A radius of 25 on a 50-point square makes the icon area a circle.
  circle->layer().setCornerRadius(kIconCornerRadius);
  auto icon = std::make_unique<ui::ImageView>();
  icon->setContentMode(ui::ContentMode::Center);
  m_iconImageView = icon.get();
  circle->addSubview(std::move(icon));
  m_iconBgView = circle.get();
  contentView().addSubview(std::move(circle));
  auto text = makeTutorialArticleLabel(helpFont("Roboto-Light", 12), ui::Color::rgb(65, 70, 81), ui::TextAlignment::Left);
  m_descriptionLabel = text.get();
  contentView().addSubview(std::move(text));
}

// With an icon name, the area is 50 by 50. Without one, it is 1 by 1 and hidden, so the text moves
// left from x 110 to x 61 (30 + 1 + 30).
void CustomArticleCell::showIcon(const std::optional<std::string>& iconName) {
  const double side = iconName ? kIconSide : kNoIconSide;
  m_widthConstraint.constant = side;
  m_heightConstraint.constant = side;
  m_iconBgView->setHidden(!iconName);
  if (iconName) {
    m_iconImageView->setImage(ui::Image::imageNamed(*iconName));
    m_iconImageView->layer().setCornerRadius(kIconCornerRadius);
  }
  setNeedsLayout();
}

// Lays the content view out first so that its width is current, then places every subview at that
// width.
void CustomArticleCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  contentView().layoutIfNeeded();
  layoutForWidth(contentView().bounds().size.width, true);
}

ui::Size CustomArticleCell::sizeThatFits(const ui::Size& size) const {
  return {size.width, layoutForWidth(size.width, false)};
}

// Shares the arithmetic between measuring and placing, so that the two always agree. For a width
// of 320, the title is 260 wide and the text starts at 110 with an icon, making it 180 wide. The
// underline sits at 15 + title height + 5, and the body starts 16.5 below that.
double CustomArticleCell::layoutForWidth(double width, bool place) const {
  const double titleWidth = width - 2 * kSideMargin;
  const double titleHeight = tutorialArticleFittedHeight(*m_stepLabel, titleWidth);
  const double underlineY = kTitleY + titleHeight + kUnderlineGap;
  const double bodyY = underlineY + kUnderlineHeight + kBodyGap;
  const double iconWidth = m_widthConstraint.constant;
  const double iconHeight = m_heightConstraint.constant;
  const double textX = kSideMargin + iconWidth + kSideMargin;
  const double textWidth = width - textX - kSideMargin;
  const double textHeight = tutorialArticleFittedHeight(*m_descriptionLabel, textWidth);
  if (place) {
    m_stepLabel->setFrame({kSideMargin, kTitleY, titleWidth, titleHeight});
    // The underline runs only under the title's natural width, capped at the column width.
    const double underlineWidth = std::min(titleWidth, m_stepLabel->sizeThatFits({titleWidth, 0}).width);
    m_stepLine->setFrame({kSideMargin, underlineY, underlineWidth, kUnderlineHeight});
    m_iconBgView->setFrame({kSideMargin, bodyY, iconWidth, iconHeight});
    m_iconImageView->setFrame({0, 0, iconWidth, iconHeight});
    m_descriptionLabel->setFrame({textX, bodyY, textWidth, textHeight});
  }
  // The body is as tall as the taller of the icon and the text. For a 30-point text beside a
  // 50-point icon, the cell ends 70 points below the body's top.
  return bodyY + std::max(iconHeight, textHeight) + kBottomMargin;
}
