// Text set with Pango: styles, attributed runs, measuring and drawing into a cairo context.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// A stretch of the text (UTF-8 byte offsets) with its own font, colour or kerning.
struct AttributedRun {
  size_t start = 0;
  size_t length = 0;
  std::optional<Font> font;
  std::optional<Color> color;
  std::optional<double> kerning;  // extra points between letters
};

struct AttributedText {
  std::string text;
  std::vector<AttributedRun> runs;
  double lineSpacing = 0;  // extra points between lines
};

// How the whole text is set; runs override font, colour and kerning.
struct TextStyle {
  Font font = Font::systemFont(17);
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::Natural;
  LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
  int numberOfLines = 1;  // 0: as many as needed
  double kerning = 0;
};

// Text laid out for a width (0 or less: one unbounded line per paragraph). Measuring and drawing
// use the same unhinted metrics, so a size measured without a surface is the size drawn at any
// scale. At most numberOfLines lines are set: the truncating modes end the last one with an
// ellipsis, the others cut the lines below.
class TextLayout {
 public:
  TextLayout(const AttributedText& text, const TextStyle& style, double width);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The size the shown lines take, in points.
  Size size() const { return m_size; }
  int lineCount() const { return m_shownLines; }
  // How far below the text's top the first line's baseline lies, in points.
  double baseline() const;
  // The rectangle the glyphs' ink covers, relative to the text's top left.
  Rect inkBounds() const;
  // Where a caret before the byte at index stands: a zero-width rectangle as tall as its line,
  // relative to the text's top left.
  Rect caretRect(size_t byteIndex) const;
  // Draws with the top left of the text at origin, in the text's colours (or all in colour).
  void draw(cairo_t* cr, const Point& origin, const std::optional<Color>& colour = std::nullopt) const;
  // Adds the glyphs' outlines of every line, top left at origin, to cairo's path (to stroke them).
  void addPath(cairo_t* cr, const Point& origin) const;

 private:
  // A layout for drawing into cr, configured; the caller releases it.
  PangoLayout* layoutFor(cairo_t* cr) const;
  // Sets text, attributes, alignment, width and line breaking on a layout.
  void configure(PangoLayout* layout) const;
  void measure();

  AttributedText m_text;
  TextStyle m_style;
  double m_width;
  PangoLayout* m_layout;
  Size m_size;
  int m_shownLines = 0;
};

}  // namespace ui
