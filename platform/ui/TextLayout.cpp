// Building the Pango layout of a text and its style.
#include "platform/ui/TextLayout.h"

#include "platform/ui/CairoDrawing.h"
#include "platform/ui/FontLibrary.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Hinting off, so that metrics do not depend on the scale a text is drawn at: the layout for
// measuring and the one for drawing set the same lines.
void setUnhinted(PangoContext* context) {
  // The font options are copied into the context, so they can be destroyed right after they are
  // set.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

// A value is clamped to 0 through 1, then scaled to 16 bits. For example, 0.5 becomes
// lround(32767.5), which is 32768, and 1.2 becomes 65535.
guint16 channel(double value) { return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535)); }

void insert(PangoAttrList* list, PangoAttribute* attribute, size_t start, size_t end) {
  // The start and end are UTF-8 byte offsets into the text. After the insert, the list owns the
  // attribute.
  attribute->start_index = static_cast<guint>(start);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

}  // namespace

TextLayout::TextLayout(const AttributedText& text, const TextStyle& style, double width)
    : m_text(text), m_style(style), m_width(width) {
  // A context of the calling thread's font map (pangocairo keeps one per thread), so that texts
  // may be measured off the main thread too.
  PangoContext* context = pango_font_map_create_context(threadFontMap());
  setUnhinted(context);
  // The layout holds its own reference to the context, so the local reference is released.
  m_layout = pango_layout_new(context);
  g_object_unref(context);
  // configure has to come before measure, which reads the configured layout.
  configure(m_layout);
  measure();
}

void TextLayout::configure(PangoLayout* layout) const {
  const AttributedText& text = m_text;
  const TextStyle& style = m_style;
  const double width = m_width;
  // The length is passed explicitly, so the whole std::string is set.
  pango_layout_set_text(layout, text.text.c_str(), static_cast<int>(text.text.size()));
  PangoFontDescription* description = style.font.createPangoDescription();
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);

  PangoAttrList* attributes = pango_attr_list_new();
  // The whole-text letter spacing is inserted first. A run's own spacing, added later at its
  // start, then wins within that run.
  if (style.kerning != 0) insert(attributes, pango_attr_letter_spacing_new(int(style.kerning * PANGO_SCALE)), 0, text.text.size());
  for (const AttributedRun& run : text.runs) {
    // The end is clipped to the text. For example, start 10 and length 50 on a 30-byte text give
    // an end of 30.
    const size_t end = std::min(run.start + run.length, text.text.size());
    if (run.font) {
      PangoFontDescription* runDescription = run.font->createPangoDescription();
      // The font attribute copies the description, so the description can be freed right after.
      insert(attributes, pango_attr_font_desc_new(runDescription), run.start, end);
      pango_font_description_free(runDescription);
    }
    if (run.color) {
      insert(attributes, pango_attr_foreground_new(channel(run.color->red), channel(run.color->green), channel(run.color->blue)),
             run.start, end);
      // An alpha of 0 is raised to 1 out of 65535.
      insert(attributes, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(run.color->alpha))), run.start, end);
    }
    if (run.kerning) insert(attributes, pango_attr_letter_spacing_new(int(*run.kerning * PANGO_SCALE)), run.start, end);
  }
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  // Spacing is in Pango units. For example, a lineSpacing of 4 becomes 4 × PANGO_SCALE.
  pango_layout_set_spacing(layout, int(text.lineSpacing * PANGO_SCALE));

  switch (style.alignment) {
    case TextAlignment::Center:
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      break;
    case TextAlignment::Right:
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
      break;
    case TextAlignment::Justified:
      pango_layout_set_justify(layout, TRUE);
      break;
    default:
      // Left and Natural both arrive here. The alignment stays at its default, and the base
      // direction comes from each paragraph's text.
      pango_layout_set_auto_dir(layout, TRUE);
      break;
  }

  const bool truncates = style.lineBreakMode == LineBreakMode::TruncateHead ||
                         style.lineBreakMode == LineBreakMode::TruncateTail ||
                         style.lineBreakMode == LineBreakMode::TruncateMiddle;
  // Without a width there is no wrapping and no ellipsizing. CharWrap breaks anywhere, and every
  // other mode breaks at words, falling back to characters for a word longer than a line.
  if (width > 0) {
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  }
  if (truncates && width > 0) {
    // Ellipsizing needs a width, so it is set only when width is positive.
    pango_layout_set_ellipsize(layout, style.lineBreakMode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                         : style.lineBreakMode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                                 : PANGO_ELLIPSIZE_END);
    // A negative height is a number of lines: the last one shown carries the ellipsis.
    pango_layout_set_height(layout, style.numberOfLines > 0 ? -style.numberOfLines : -1000000);
  }
}

void TextLayout::measure() {
  const TextStyle& style = m_style;
  const int lines = pango_layout_get_line_count(m_layout);
  // For example, a WordWrap text that sets 5 lines with numberOfLines 2 shows 2. A truncating
  // mode's negative height has already capped Pango's line count.
  m_shownLines = style.numberOfLines > 0 ? std::min(lines, style.numberOfLines) : lines;
  PangoRectangle logical;
  pango_layout_get_extents(m_layout, nullptr, &logical);
  double height = double(logical.height) / PANGO_SCALE;
  if (m_shownLines < lines && m_shownLines > 0) {
    // The lines below the last shown one are cut: the height ends at that line's bottom.
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    for (int i = 1; i < m_shownLines; ++i) pango_layout_iter_next_line(iter);
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    pango_layout_iter_free(iter);
    height = double(y1) / PANGO_SCALE;
  }
  double measuredWidth = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
  // The width is the widest logical extent among the shown lines. For example, widths of 101.2 and
  // 87.6 give 102 after rounding up.
  for (int i = 0; i < m_shownLines; ++i) {
    PangoRectangle lineExtent;
    pango_layout_iter_get_line_extents(iter, nullptr, &lineExtent);
    measuredWidth = std::max(measuredWidth, double(lineExtent.width) / PANGO_SCALE);
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  m_size = {std::ceil(measuredWidth), std::ceil(height)};
}

TextLayout::~TextLayout() { g_object_unref(m_layout); }

double TextLayout::baseline() const { return double(pango_layout_get_baseline(m_layout)) / PANGO_SCALE; }

Rect TextLayout::inkBounds() const {
  PangoRectangle ink;
  pango_layout_get_extents(m_layout, &ink, nullptr);
  return {double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
          double(ink.height) / PANGO_SCALE};
}

Rect TextLayout::caretRect(size_t byteIndex) const {
  PangoRectangle strong;
  // The index is clamped to the text's length, so an index past the end gives the caret after the
  // last byte.
  pango_layout_get_cursor_pos(m_layout, static_cast<int>(std::min(byteIndex, m_text.text.size())), &strong, nullptr);
  return {double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0, double(strong.height) / PANGO_SCALE};
}

PangoLayout* TextLayout::layoutFor(cairo_t* cr) const {
  // This layout takes its context from cr. The unhinted options are set on that context, and
  // pango_layout_context_changed makes the layout take them up before configure sets the text.
  PangoLayout* layout = pango_cairo_create_layout(cr);
  setUnhinted(pango_layout_get_context(layout));
  pango_layout_context_changed(layout);
  configure(layout);
  return layout;
}

void TextLayout::addPath(cairo_t* cr, const Point& origin) const {
  // Pango draws the path with the current point as the text's top left.
  cairo_move_to(cr, origin.x, origin.y);
  PangoLayout* layout = layoutFor(cr);
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

void TextLayout::draw(cairo_t* cr, const Point& origin, const std::optional<Color>& colour) const {
  cairo_save(cr);
  // Cut the lines below the shown ones.
  cairo_rectangle(cr, origin.x - 1e4, origin.y, 2e4, m_size.height);
  cairo_clip(cr);
  // Runs with their own foreground attributes override this source colour unless those attributes
  // are removed below.
  setSourceColor(cr, colour.value_or(m_style.color));
  cairo_move_to(cr, origin.x, origin.y);
  PangoLayout* layout = layoutFor(cr);
  if (colour) {
    // One colour for every run (a shadow): the runs' own colours are left out.
    PangoAttrList* plain = pango_attr_list_filter(
        pango_layout_get_attributes(layout),
        [](PangoAttribute* attribute, gpointer) -> gboolean {
          return attribute->klass->type == PANGO_ATTR_FOREGROUND || attribute->klass->type == PANGO_ATTR_FOREGROUND_ALPHA;
        },
        nullptr);
    if (plain) pango_attr_list_unref(plain);
    pango_layout_set_attributes(layout, pango_layout_get_attributes(layout));
  }
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_restore(cr);
}

}  // namespace ui
