// A short step of a tutorial article as a table cell.
#include "Retouch/Help/CustomShortStepsCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialArticleLabels.h"

#include <algorithm>

// The step name is centred in its column, and the sentence is left-aligned. Both lines are placed
// by layoutForWidth.
CustomShortStepsCell::CustomShortStepsCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
  auto step = makeTutorialArticleLabel(helpFont(HelpLanguageStyle::kLatinFont, 12), ui::Color::rgb(162, 161, 161),
                                       ui::TextAlignment::Center);
  m_stepLabel = step.get();
  contentView().addSubview(std::move(step));
  auto sentence = makeTutorialArticleLabel(helpFont("Roboto-Light", 12), ui::Color::black(), ui::TextAlignment::Left);
  m_descriptionLabel = sentence.get();
  contentView().addSubview(std::move(sentence));
  auto underline = std::make_unique<ui::View>();
  underline->setBackgroundColor(ui::Color::rgb(0, 190, 140));
  m_stepLine = underline.get();
  contentView().addSubview(std::move(underline));
  auto separator = std::make_unique<ui::View>();
  separator->setBackgroundColor(ui::Color::rgb(191, 191, 191));
  m_separatorLine = separator.get();
  contentView().addSubview(std::move(separator));
}

void CustomShortStepsCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  // Only the Cyrillic look changes the face, but the case function is applied on every pass to
  // whatever text the label holds.
  if (style.look.cyrillic) m_stepLabel->setFont(helpFont("Roboto-Medium", 12));
  m_stepLabel->setText(style.look.titleCase(m_stepLabel->text()));
  contentView().layoutIfNeeded();
  layoutForWidth(contentView().bounds().size.width, true);
}

ui::Size CustomShortStepsCell::sizeThatFits(const ui::Size& size) const {
  return {size.width, layoutForWidth(size.width, false)};
}

// The step column is 15% of the width. For a width of 320, the column is 48, the sentence starts
// at 88 and is 222 wide. The arithmetic is done in float before being passed back as double.
double CustomShortStepsCell::layoutForWidth(double width, bool place) const {
  const float column = static_cast<float>(width * kColumnShare);
  const float sentenceX = column + static_cast<float>(kSentenceGap);
  const float sentenceWidth = static_cast<float>(width) - sentenceX - static_cast<float>(kRightMargin);
  const double stepHeight = tutorialArticleFittedHeight(*m_stepLabel, column);
  const double sentenceHeight = tutorialArticleFittedHeight(*m_descriptionLabel, sentenceWidth);
  // The row ends at the lower of the two labels' bottoms plus 13.5, plus room for the 1.5-point
  // line.
  const double height = std::max(kStepY + stepHeight, kSentenceY + sentenceHeight) + kBottomMargin + kLineHeight;
  if (place) {
    m_stepLabel->setFrame({kStepX, kStepY, column, stepHeight});
    m_descriptionLabel->setFrame({sentenceX, kSentenceY, sentenceWidth, sentenceHeight});
    // The underline and the separator share the same top. The separator is a third as thick, 0.5
    // points, and spans the whole row.
    m_stepLine->setFrame({kStepX, height - kLineHeight, column, kLineHeight});
    m_separatorLine->setFrame({0, height - kLineHeight, width, kLineHeight / 3});
  }
  return height;
}
