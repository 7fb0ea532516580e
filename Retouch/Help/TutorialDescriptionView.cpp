// The overview block of a tutorial article's "read more" area.
#include "Retouch/Help/TutorialDescriptionView.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialArticleLabels.h"

// Both labels are built, added as subviews with plain pointers kept for later layout, and placed
// at once for the frame's width. The frame's height is left to the owner.
TutorialDescriptionView::TutorialDescriptionView(const ui::Rect& frame, const std::string& overview,
                                                 const std::string& howToText)
    : ui::View(frame) {
  auto overviewLabel = makeTutorialArticleLabel(helpFont("Roboto-Light", kOverviewFontSize),
                                                ui::Color::rgb(113, 115, 119), ui::TextAlignment::Center);
  overviewLabel->setText(overview);
  m_overviewLabel = overviewLabel.get();
  addSubview(std::move(overviewLabel));

  // The heading takes its font and title casing from the current language style; the overview uses
  // a fixed help font and its text as given.
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto howTo = makeTutorialArticleLabel(style.font(kHowToFontSize, "Roboto-Medium"), ui::Color::rgb(42, 47, 61),
                                        ui::TextAlignment::Center);
  howTo->setText(style.look.titleCase(howToText));
  m_howToLabel = howTo.get();
  addSubview(std::move(howTo));
  placeLabels(frame.size.width);
}

void TutorialDescriptionView::placeLabels(double width) {
  // Labels span the width less 15 on each side. For example, a width of 320 gives 290-wide labels,
  // and an overview 60 high at top 30 puts the heading at 60 + 30 + 30 = 120.
  const double labelWidth = width - 2 * kSideMargin;
  const double overviewHeight = placeTutorialArticleLabel(*m_overviewLabel, kSideMargin, kOverviewTop, labelWidth);
  const float howToTop = static_cast<float>(overviewHeight) + static_cast<float>(kOverviewTop + kGapBetweenLabels);
  placeTutorialArticleLabel(*m_howToLabel, kSideMargin, howToTop, labelWidth);
}

float TutorialDescriptionView::getTotalHeight() const {
  // Adds the fixed 90 to the labels' current frame heights, so the result matches the width only
  // after placeLabels has run for it.
  return static_cast<float>(m_overviewLabel->frame().size.height + m_howToLabel->frame().size.height + kFixedHeight);
}

void TutorialDescriptionView::updateControlsWithNewSize(const ui::Size& size) {
  // Does nothing if either label pointer is unset.
  if (!m_overviewLabel || !m_howToLabel) return;
  placeLabels(size.width);
}
