// Measuring and sizing the self-sizing label.
#include "Retouch/Sources/Controls/CustomLabel.h"

#include <algorithm>
#include <cmath>

namespace {

// The named font, or the system font at the size when the name is unknown, for drawing and
// measuring alike.
ui::Font customLabelFont(const std::string& name, int size) {
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

// Words wrap and the line count is unlimited, so only the width bounds the text.
ui::TextStyle customLabelWrappingStyle(const ui::Font& font) {
  ui::TextStyle style;
  style.font = font;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  style.numberOfLines = 0;
  return style;
}

}  // namespace

// m_minimumWidth starts as the frame's width. Every measuring call below overwrites it with the
// measured width.
CustomLabel::CustomLabel(const ui::Rect& frame) : ui::Label(frame), m_minimumWidth(float(frame.size.width)) {}

CustomLabel::CustomLabel(const std::string& text, const std::string& fontName, int fontSize, const ui::Rect& labelFrame,
                         float maxWidth)
    : ui::Label(labelFrame), m_minimumWidth(maxWidth) {
  const ui::Font font = customLabelFont(fontName, fontSize);
  setBackgroundColor(ui::Color::clear());
  setFont(font);
  setNumberOfLines(0);
  setLineBreakMode(ui::LineBreakMode::WordWrap);
  setText(text);
  // The plain text is measured at labelFrame's width, not at maxWidth. The label then becomes
  // maxWidth wide and as tall as that result.
  const double plainHeight = OptimizeUILabel(*this);
  setFrame({labelFrame.origin.x, labelFrame.origin.y, maxWidth, plainHeight});

  setAttributedText(getAttributedStringForLabelWithText(text, fontSize, KLabelLineSpacing, fontName));
  // The attributed text, with its line spacing, is measured at maxWidth. The label keeps its
  // origin and takes the measured size.
  const ui::Size size = attributedSizeWithFont(font, maxWidth, attributedText());
  setFrame({frame().origin, size});
  // The line spacing stays on the attributed text; the font applies to all of it.
  setFont(font);
}

ui::AttributedText CustomLabel::getAttributedStringForLabel(const std::string& text, int fontSize) {
  return getAttributedStringForLabelWithText(text, fontSize, KDefaultLineSpacing, KDefaultFontName);
}

ui::AttributedText CustomLabel::getAttributedStringForLabelWithText(const std::string& text, int fontSize,
                                                                    int lineSpace, const std::string& fontName) {
  // A single run covers the whole text with the one font. lineSpace becomes the text's line
  // spacing.
  return ui::AttributedText{
      text, {ui::AttributedRun{0, text.size(), customLabelFont(fontName, fontSize), std::nullopt, std::nullopt}}, double(lineSpace)};
}

ui::Size CustomLabel::attributedSizeWithFont(const ui::Font& /*font*/, double maxWidth, const ui::AttributedText& text) {
  ui::Size size;
  if (!text.text.empty()) {
    const ui::Size set = ui::TextLayout(text, customLabelWrappingStyle(ui::Font::systemFont(17)), maxWidth).size();
    // Rounding up keeps the last line from being clipped: 101.2 x 33.6 becomes 102 x 34. Empty
    // text gives 0 x 0, and m_minimumWidth then becomes 0.
    size = {std::ceil(set.width), std::ceil(set.height)};
  }
  m_minimumWidth = float(size.width);
  return size;
}

double CustomLabel::OptimizeUILabel(const ui::Label& label) {
  const double width = label.bounds().size.width;
  // Empty text gives KMeasureHeightLimit as its height, and m_minimumWidth becomes the label's
  // current width.
  if (label.text().empty()) {
    m_minimumWidth = float(width);
    return KMeasureHeightLimit;
  }
  const ui::Size size = ui::TextLayout(ui::AttributedText{label.text(), {}, 0}, customLabelWrappingStyle(label.font()), width).size();
  m_minimumWidth = float(size.width);
  // Taller text is capped at KMeasureHeightLimit. m_minimumWidth takes the wrapped text's widest
  // line.
  return std::min(size.height, KMeasureHeightLimit);
}
