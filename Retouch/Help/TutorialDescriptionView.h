// The block at the top of a tutorial article's "read more" area: the overview paragraph and, 30
// points below it, the "how to" heading.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

// Sizes itself for a width; the owner asks getTotalHeight and sets the view's frame. It sets no
// background of its own.
class TutorialDescriptionView : public ui::View {
 public:
  static constexpr double kSideMargin = 15;
  static constexpr double kOverviewTop = 30;
  static constexpr double kGapBetweenLabels = 30;
  // Space above, between and below the two labels together.
  static constexpr double kFixedHeight = 90;
  static constexpr double kOverviewFontSize = 14;
  static constexpr double kHowToFontSize = 18;

  TutorialDescriptionView(const ui::Rect& frame, const std::string& overview, const std::string& howToText);

  float getTotalHeight() const;
  // Lays both labels out again for the width; the height is not used.
  void updateControlsWithNewSize(const ui::Size& size);

  ui::Label* overviewLabel() const { return m_overviewLabel; }
  ui::Label* howToLabel() const { return m_howToLabel; }

 private:
  void placeLabels(double width);

  ui::Label* m_overviewLabel = nullptr;
  ui::Label* m_howToLabel = nullptr;
};
