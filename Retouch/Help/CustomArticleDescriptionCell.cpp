// A tutorial article's overview as a table cell.
#include "Retouch/Help/CustomArticleDescriptionCell.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialArticleLabels.h"
#include "Retouch/Help/TutorialDescriptionView.h"

// Both labels are centred. The overview uses a light face and the heading uses the Latin face,
// which layoutSubviews may replace.
CustomArticleDescriptionCell::CustomArticleDescriptionCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
  auto overview = makeTutorialArticleLabel(helpFont("Roboto-Light", TutorialDescriptionView::kOverviewFontSize),
                                           ui::Color::rgb(113, 115, 119), ui::TextAlignment::Center);
  m_descriptionLabel = overview.get();
  contentView().addSubview(std::move(overview));
  auto howTo = makeTutorialArticleLabel(helpFont(HelpLanguageStyle::kLatinFont, TutorialDescriptionView::kHowToFontSize),
                                        ui::Color::rgb(42, 47, 61), ui::TextAlignment::Center);
  m_howToLabel = howTo.get();
  contentView().addSubview(std::move(howTo));
}

void CustomArticleDescriptionCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  // The font and letter case are applied before measuring, so that the frames placed below fit the
  // text as it will be drawn. The case is applied again on every pass.
  if (style.look.cyrillic) m_howToLabel->setFont(helpFont("Roboto-Medium", TutorialDescriptionView::kHowToFontSize));
  m_howToLabel->setText(style.look.titleCase(m_howToLabel->text()));
  contentView().layoutIfNeeded();
  layoutForWidth(contentView().bounds().size.width, true);
}

ui::Size CustomArticleDescriptionCell::sizeThatFits(const ui::Size& size) const {
  return {size.width, layoutForWidth(size.width, false)};
}

// Both labels share one width inside the side margins. The heading sits below the overview's
// fitted bottom plus the gap, and the fixed height adds the remaining margins to the two fitted
// heights.
double CustomArticleDescriptionCell::layoutForWidth(double width, bool place) const {
  using View = TutorialDescriptionView;
  const double labelWidth = width - 2 * View::kSideMargin;
  const double overview = tutorialArticleFittedHeight(*m_descriptionLabel, labelWidth);
  const double howTo = tutorialArticleFittedHeight(*m_howToLabel, labelWidth);
  if (place) {
    m_descriptionLabel->setFrame({View::kSideMargin, View::kOverviewTop, labelWidth, overview});
    m_howToLabel->setFrame(
        {View::kSideMargin, View::kOverviewTop + overview + View::kGapBetweenLabels, labelWidth, howTo});
  }
  return overview + howTo + View::kFixedHeight;
}
