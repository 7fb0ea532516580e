// The value bubble's text and drawing.
#include "Retouch/Sources/Controls/SliderValuePopupView.h"

#include "platform/ui/CairoDrawing.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <cmath>

namespace {

// Falls back to the system font at the same size when the named font cannot be loaded.
ui::Font sliderValuePopupFont() {
  return ui::Font::fontWithName("Roboto-Medium", SliderValuePopupView::kFontSize)
      .value_or(ui::Font::systemFont(SliderValuePopupView::kFontSize));
}

}  // namespace

SliderValuePopupView::SliderValuePopupView(const ui::Rect& frame) : SliderValuePopupView(frame, {}) {}

SliderValuePopupView::SliderValuePopupView(const ui::Rect& frame, const ui::Rect& sliderFrame)
    : ui::View(frame), m_sliderSize(sliderFrame), m_font(sliderValuePopupFont()) {
  // The layer calls draw whenever the view needs display; the setters below request it.
  layer().setDrawFunction([this](cairo_t* cr, const ui::Rect& bounds) { draw(cr, bounds); });
}

// static_cast truncates toward zero: 12.9 shows "12" and -0.7 shows "0".
void SliderValuePopupView::setValue(float value) {
  m_value = value;
  setText(std::to_string(static_cast<int>(value)));
}

void SliderValuePopupView::setText(const std::string& text) {
  m_text = text;
  setNeedsDisplay();
}

void SliderValuePopupView::setFont(const ui::Font& font) {
  m_font = font;
  setNeedsDisplay();
}

// For bounds 40x30.6 the box is floor(30.6) - 5 = 25 tall; the point runs from the box's bottom
// edge, x 16 to 24, down to (20, 30.6). Box and point are filled as one path.
void SliderValuePopupView::draw(cairo_t* cr, const ui::Rect& bounds) const {
  const double w = bounds.size.width;
  const ui::Rect box{0, 0, w, std::floor(bounds.size.height) - kPointerHeight};
  ui::addRoundedRect(cr, box, 2);
  cairo_move_to(cr, w / 2, bounds.size.height);
  cairo_line_to(cr, w / 2 - 4, box.maxY());
  cairo_line_to(cr, w / 2 + 4, box.maxY());
  cairo_close_path(cr);
  ui::setSourceColor(cr, ui::Color::rgb(139, 184, 1));
  cairo_fill(cr);
  // With empty text only the bubble is drawn.
  if (m_text.empty()) return;

  ui::TextStyle style;
  style.font = m_font;
  style.color = ui::Color::white().withAlpha(0.8);
  style.alignment = ui::TextAlignment::Center;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  style.numberOfLines = 0;
  ui::AttributedText attributed;
  attributed.text = m_text;
  const ui::TextLayout text(attributed, style, w);
  const double textHeight = text.size().height;
  // Text is centred in the box, not the whole view: box 25 with text 13 tall starts at trunc(6) =
  // 6.
  text.draw(cr, {0, std::trunc((box.size.height - textHeight) / 2)});
}
