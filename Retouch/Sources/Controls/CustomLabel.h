// A multi-line label that sizes itself to its text and sets it with extra line spacing.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <string>

// The headings and descriptions of the export screens, the EXIF tables and the tutorial screens.
// Made from a text, a font and a maximum width, it wraps by words on as many lines as needed and
// takes the size of its text, at most the maximum width wide. It remembers the width of the last
// text it measured.
class CustomLabel : public ui::Label {
 public:
  // A measure's height limit; an empty text measures this high.
  static constexpr double KMeasureHeightLimit = 1000;
  static constexpr int KLabelLineSpacing = 3;
  static constexpr int KDefaultLineSpacing = 6;
  static constexpr const char* KDefaultFontName = "NeoSansW1G-Regular";

  // The minimum width starts as the frame's width.
  explicit CustomLabel(const ui::Rect& frame = {});
  // Sized to the text wrapped within maxWidth, at labelFrame's origin, in the named font (the
  // system font when the name is unknown) with the label line spacing.
  CustomLabel(const std::string& text, const std::string& fontName, int fontSize, const ui::Rect& labelFrame,
              float maxWidth);

  // The text in the default font at the size with the default line spacing.
  static ui::AttributedText getAttributedStringForLabel(const std::string& text, int fontSize);
  // The text in the named font (the system font when the name is unknown) with the line spacing.
  static ui::AttributedText getAttributedStringForLabelWithText(const std::string& text, int fontSize, int lineSpace,
                                                                const std::string& fontName);

  // The size of the text wrapped within maxWidth, each side rounded up to a whole point; the font
  // is the text's own, the first argument is not consulted. Remembers the width.
  ui::Size attributedSizeWithFont(const ui::Font& font, double maxWidth, const ui::AttributedText& text);
  // The height of the label's plain text in its font wrapped at its width (at most the height
  // limit); remembers the measured width. An empty text measures the limit high and as wide as
  // the label.
  double OptimizeUILabel(const ui::Label& label);

  float getMinimumWidth() const { return m_minimumWidth; }

 private:
  float m_minimumWidth;
};
