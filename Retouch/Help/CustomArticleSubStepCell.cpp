// A sub-step of a tutorial article as a table cell.
#include "Retouch/Help/CustomArticleSubStepCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialArticleLabels.h"

#include <algorithm>

// The icon keeps its own size centred on a white, clipped background. The text label is
// left-aligned beside it.
CustomArticleSubStepCell::CustomArticleSubStepCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
  auto icon = std::make_unique<ui::ImageView>();
  icon->setContentMode(ui::ContentMode::Center);
  icon->setBackgroundColor(ui::Color::white());
  icon->setClipsToBounds(true);
  m_iconImageView = icon.get();
  contentView().addSubview(std::move(icon));
  auto text = makeTutorialArticleLabel(helpFont("Roboto-Light", 12), ui::Color::rgb(65, 70, 81), ui::TextAlignment::Left);
  m_descriptionLabel = text.get();
  contentView().addSubview(std::move(text));
}

void CustomArticleSubStepCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  contentView().layoutIfNeeded();
  layoutForWidth(contentView().bounds().size.width, true);
}

ui::Size CustomArticleSubStepCell::sizeThatFits(const ui::Size& size) const {
  return {size.width, layoutForWidth(size.width, false)};
}

// The text always starts at x 110, whatever the icon. For a width of 320, it is 180 wide, and the
// cell is 10 + max(50, text height) + 10 tall, so it is never lower than 70.
double CustomArticleSubStepCell::layoutForWidth(double width, bool place) const {
  const double textWidth = width - kTextX - kSideMargin;
  const double textHeight = tutorialArticleFittedHeight(*m_descriptionLabel, textWidth);
  if (place) {
    m_iconImageView->setFrame({kSideMargin, kTopMargin, kIconSide, kIconSide});
    m_descriptionLabel->setFrame({kTextX, kTopMargin, textWidth, textHeight});
  }
  return kTopMargin + std::max(kIconSide, textHeight) + kBottomMargin;
}
