// Measuring, fitting and drawing a label's text.
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// std::equal with both ranges is false when the run counts differ, before any run is compared.
bool sameRuns(const std::vector<AttributedRun>& a, const std::vector<AttributedRun>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AttributedRun& x, const AttributedRun& y) {
    return x.start == y.start && x.length == y.length && x.font == y.font && x.color == y.color && x.kerning == y.kerning;
  });
}

bool sameText(const AttributedText& a, const AttributedText& b) {
  // Lets setAttributedText skip the redraw when the text, the line spacing and every run match.
  return a.text == b.text && a.lineSpacing == b.lineSpacing && sameRuns(a.runs, b.runs);
}

}  // namespace

Label::Label(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
  // The layer calls back into draw with its cairo context whenever its backing image is stale.
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
}

void Label::changed() { setNeedsDisplay(); }

// Plain text replaces any runs with none and the line spacing with 0.
void Label::setText(const std::string& text) { setAttributedText(AttributedText{text, {}, 0}); }

void Label::setAttributedText(const AttributedText& text) {
  if (sameText(m_text, text)) return;
  m_text = text;
  changed();
}

void Label::setFont(const Font& font) { changeTo(m_style.font, font); }
void Label::setTextColor(const Color& color) { changeTo(m_style.color, color); }
void Label::setTextAlignment(TextAlignment alignment) { changeTo(m_style.alignment, alignment); }
// Negative counts are stored as 0.
void Label::setNumberOfLines(int lines) { changeTo(m_style.numberOfLines, std::max(0, lines)); }
void Label::setLineBreakMode(LineBreakMode mode) { changeTo(m_style.lineBreakMode, mode); }
void Label::setShadowColor(const std::optional<Color>& color) { changeTo(m_shadowColor, color); }
void Label::setShadowOffset(const Size& offset) { changeTo(m_shadowOffset, offset); }
void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  changeTo(m_adjustsFontSizeToFitWidth, adjusts);
}
void Label::setMinimumScaleFactor(double factor) { changeTo(m_minimumScaleFactor, factor); }

double Label::layoutWidth(double available) const {
  // One line is set unbounded and cut or truncated at the width only when drawn narrower.
  return available > 0 ? available : 0;
}

Font Label::fittedFont() const {
  const Font& font = m_style.font;
  const double width = bounds().size.width;
  // Only a one-line label with the flag on and a positive width shrinks; otherwise the font is
  // kept.
  if (!m_adjustsFontSizeToFitWidth || m_style.numberOfLines != 1 || width <= 0) return font;
  TextStyle natural = m_style;
  // Width 0 lays the text out on one unbounded line, which gives its natural width.
  const double naturalWidth = TextLayout(m_text, natural, 0).size().width;
  if (naturalWidth <= width) return font;
  const double smallest = font.pointSize() * m_minimumScaleFactor;
  // Widths grow about linearly with the size; the loop settles the rounding of the measure.
  double size = std::max(smallest, std::floor(font.pointSize() * width / naturalWidth * 2) / 2);
  // Each pass measures again and steps down half a point until the text fits or the smallest size
  // is reached; at the smallest size the loop stops whether or not the text fits.
  while (size > smallest) {
    natural.font = font.withSize(size);
    if (TextLayout(m_text, natural, 0).size().width <= width) break;
    size = std::max(smallest, size - 0.5);
  }
  return font.withSize(size);
}

TextStyle Label::fittedStyle() const {
  TextStyle style = m_style;
  style.font = fittedFont();
  return style;
}

Size Label::sizeThatFits(const Size& size) const {
  if (m_text.text.empty()) return {0, 0};
  // A one-line label measures unbounded; other labels wrap at the offered width, or at 0 when it
  // is not positive.
  const double width = m_style.numberOfLines == 1 ? 0 : layoutWidth(size.width);
  return TextLayout(m_text, m_style, width).size();
}

void Label::draw(cairo_t* cr, const Rect& bounds) const {
  if (m_text.text.empty()) return;
  // Drawing uses the fitted font, so a shrunk label draws narrower than sizeThatFits, which
  // measures with the label's own font.
  const TextLayout layout(m_text, fittedStyle(), layoutWidth(bounds.size.width));
  const Size text = layout.size();
  // Centred vertically; text taller than the bounds starts at the top, as on the platform.
  const double y = bounds.minY() + std::max(0.0, (bounds.size.height - text.height) / 2);
  if (m_shadowColor && !m_shadowColor->isClear()) {
    // The shadow is the same layout in the shadow colour, drawn first at the offset so the text
    // covers it.
    layout.draw(cr, {bounds.minX() + m_shadowOffset.width, y + m_shadowOffset.height}, *m_shadowColor);
  }
  layout.draw(cr, {bounds.minX(), y});
}

}  // namespace ui
