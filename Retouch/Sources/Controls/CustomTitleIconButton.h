// A three-state button that stacks its icon above its title, centred, at every layout.
#pragma once

#include "Retouch/Sources/Controls/CustomButton.h"

class CustomTitleIconButton : public CustomButton {
 public:
  using CustomButton::CustomButton;

  void layoutSubviews() override;
  // Icon centred at the top of the stack, the title below it, the title offset apart; the stack
  // centred vertically in the button.
  void adjustImageAndTitle();

  // Insets that centre icon and title one above the other, spacing points apart. Layout passes
  // place them by adjustImageAndTitle whatever these insets say.
  void centerImageAndTitle(float spacing);
  void centerImageAndTitle() { centerImageAndTitle(kDefaultSpacing); }
  void centerImgAndTextWithSpacing(float spacing);
  void centerImgAndTextForWholeHeightWithSpacing(float spacing);

  static constexpr float kDefaultSpacing = 6;
};
