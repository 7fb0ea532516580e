// The colour picker's brightness bar: the chosen hue at full brightness fading to black.
#pragma once

#include "platform/ui/View.h"

#include <array>
#include <optional>

// Draws a horizontal gradient over its fixed 300 x 60 bar, from the colour's hue and saturation
// at full brightness (opaque) on the left to opaque black on the right; nothing beyond the bar.
// The gradient is built by setupGradient, which the owner calls after changing the colour; until
// then nothing is drawn.
class GradientView : public ui::View {
 public:
  static constexpr double KBarWidth = 300;
  static constexpr double KBarHeight = 60;

  explicit GradientView(const ui::Rect& frame = {});

  const ui::Color& theColor() const { return m_theColor; }
  void setTheColor(const ui::Color& color) { m_theColor = color; }
  // Rebuilds the gradient from the colour and draws it again.
  void setupGradient();

 private:
  void drawGradient(cairo_t* cr) const;

  ui::Color m_theColor;
  // The two stops, left and right.
  std::optional<std::array<ui::Color, 2>> m_gradient;
};
