// One line of a tutorial article's short summary: the step name in a narrow column, its sentence
// beside it, and a green underline under the name.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

// The name column is 15% of the width, 25 points in; the sentence starts 40 points past the column
// and keeps 10 points from the right edge. The bottom lines come from addGreenAndSeparatorLine.
class TutorialsShortStepView : public ui::View {
 public:
  static constexpr double kColumnShare = 0.15;
  static constexpr double kStepLeft = 25;
  static constexpr double kSentenceGap = 40;
  static constexpr double kSentenceRightMargin = 10;
  static constexpr double kFontSize = 12;
  static constexpr double kBottomSpace = 24;
  static constexpr double kInitialBottomSpace = 13.5;
  static constexpr double kUnderlineHeight = 1.5;
  static constexpr int kSeparatorTag = 100;
  static constexpr int kGreenLineTag = 101;

  TutorialsShortStepView(const ui::Rect& frame, const std::string& stepText, const std::string& descriptionText);

  // Adds the separator along the bottom (1 point thick on a 5.5-inch phone, else 0.5) and the
  // underline under the step name, both at y - 1.5, transparent unless visible.
  void addGreenAndSeparatorLine(bool visible, double y);
  // The taller label, the bottom space and the underline once it exists.
  double getTotalHeight() const;
  // Lays the labels out again for the frame's width and keeps the underline on the bottom edge.
  void updateControlsToFitNewFrame(const ui::Rect& frame);

 private:
  double tallerLabelHeight() const;
  void layoutForWidth(double width);

  ui::Label* _stepLabel = nullptr;
  ui::Label* _textLabel = nullptr;
  ui::View* _greenLineView = nullptr;
};
