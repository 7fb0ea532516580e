// The custom gallery's shared look helpers; for now the text measure its navigation bar centres by.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>

// Static helpers of the gallery's look.
class VisualSettings {
 public:
  // The size of the text set on one line per paragraph in the font (its only attribute), each side
  // rounded up to a whole point; (0, 0) without a font or text.
  static ui::Size getTextBoundsUsingFont(const std::optional<ui::Font>& font, const std::string& text);
};
