// A label: read-only text in a font and colour, aligned, wrapped or truncated, set with Pango.
#pragma once

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace ui {

// The text is centred vertically in the bounds, as the design's labels are. A label fitting its
// font to its width shrinks a one-line text down to minimumScaleFactor times the font size.
// Labels take no touches by default.
class Label : public View {
 public:
  explicit Label(const Rect& frame = {});

  const std::string& text() const { return m_text.text; }
  void setText(const std::string& text);
  // Text with runs of their own font, colour or kerning and a line spacing.
  const AttributedText& attributedText() const { return m_text; }
  void setAttributedText(const AttributedText& text);

  const Font& font() const { return m_style.font; }
  void setFont(const Font& font);
  const Color& textColor() const { return m_style.color; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return m_style.alignment; }
  void setTextAlignment(TextAlignment alignment);
  int numberOfLines() const { return m_style.numberOfLines; }
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return m_style.lineBreakMode; }
  void setLineBreakMode(LineBreakMode mode);

  const std::optional<Color>& shadowColor() const { return m_shadowColor; }
  void setShadowColor(const std::optional<Color>& color);
  const Size& shadowOffset() const { return m_shadowOffset; }
  void setShadowOffset(const Size& offset);

  bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumScaleFactor() const { return m_minimumScaleFactor; }
  void setMinimumScaleFactor(double factor);

  // The font the text is drawn in: the label's font, or a smaller one when fitting it to the width.
  Font fittedFont() const;
  Size sizeThatFits(const Size& size) const override;

 private:
  void changed();
  // Assigns and redraws only when the value changes.
  template <typename T>
  void changeTo(T& field, const T& value) {
    if (field == value) return;
    field = value;
    changed();
  }
  void draw(cairo_t* cr, const Rect& bounds) const;
  TextStyle fittedStyle() const;
  double layoutWidth(double available) const;

  AttributedText m_text;
  TextStyle m_style;
  std::optional<Color> m_shadowColor;
  Size m_shadowOffset{0, -1};
  bool m_adjustsFontSizeToFitWidth = false;
  double m_minimumScaleFactor = 0;
};

}  // namespace ui
