// Measuring text for the gallery's views.
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"

#include "platform/ui/TextLayout.h"

#include <cmath>

ui::Size VisualSettings::getTextBoundsUsingFont(const std::optional<ui::Font>& font, const std::string& text) {
  if (!font || text.empty()) return {0, 0};
  ui::TextStyle style;
  style.font = *font;
  style.numberOfLines = 0;
  const ui::Size size = ui::TextLayout(ui::AttributedText{text, {}, 0}, style, 0).size();
  return {std::ceil(size.width), std::ceil(size.height)};
}
