// One step inside a titled group of a tutorial article: an optional round icon and a wrapping text.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

// Built for a width: the icon sits in a 50-point white circle 30 points in, the text 60 points past
// the circle (or 30 in without an icon, unless the step is an indented sub-step, which lines up with
// the texts beside icons).
class TutorialStepView : public ui::View {
 public:
  static constexpr double kIconLeft = 30;
  static constexpr double kIconSide = 50;
  static constexpr double kTextLeftPastIcon = kIconSide + 60;
  static constexpr double kTextLeftWithoutIcon = 30;
  static constexpr double kTextRightMargin = 30;
  static constexpr double kLongTextTop = 5;
  static constexpr double kFontSize = 12;

  // An empty imageName means no icon.
  TutorialStepView(const ui::Rect& frame, const std::string& imageName, const std::string& text, bool textOffset,
                   const ui::Color& textColor);

  // The circle's height or the text's, whichever is larger, with an icon; the text's bottom without.
  double getTotalHeight() const;
  // Lays the step out again for the frame's width; the step's own frame is left to the caller.
  void updateControlsToFitNewFrame(const ui::Rect& frame);

 private:
  void layoutForWidth(double width);

  ui::View* _imageBgView = nullptr;
  ui::ImageView* _imageView = nullptr;
  ui::Label* _textLabel = nullptr;
  bool _isEnabledTextOffset = false;
};
