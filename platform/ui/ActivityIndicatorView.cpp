// The activity indicator's spokes, stepped by a run-loop timer while it animates.
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/RunLoop.h"
#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style, const Rect& frame)
    : View(frame), m_style(style),
      m_color(style == ActivityIndicatorStyle::Gray ? Color::rgb(128, 128, 128) : Color::white()) {
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
  setUserInteractionEnabled(false);
  // m_hidesWhenStopped starts true, so a new indicator is hidden until it animates.
  setHidden(m_hidesWhenStopped);
}

ActivityIndicatorView::~ActivityIndicatorView() { stopAnimating(); }

void ActivityIndicatorView::startAnimating() {
  setHidden(false);
  // A second start only unhides; the running timer keeps its step.
  if (m_timer) return;
  m_timer = platform::RunLoop::main().scheduleTimer(kStepInterval, true, [this](platform::Timer&) {
    // The step wraps from 11 back to 0; the lambda holds this, so the timer must be invalidated
    // before the view goes, as the destructor does.
    m_step = (m_step + 1) % kSpokes;
    setNeedsDisplay();
  });
}

void ActivityIndicatorView::stopAnimating() {
  // Invalidating drops the callback and its captured this; resetting alone would leave the run
  // loop firing the timer.
  if (m_timer) m_timer->invalidate();
  m_timer.reset();
  if (m_hidesWhenStopped) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  m_hidesWhenStopped = hides;
  // While animating, only the setting changes; the next stop applies it.
  if (!isAnimating()) setHidden(hides);
}

void ActivityIndicatorView::setColor(const Color& color) { m_color = color, setNeedsDisplay(); }

Size ActivityIndicatorView::sizeThatFits(const Size&) const {
  const double side = m_style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
  return {side, side};
}

void ActivityIndicatorView::draw(cairo_t* cr, const Rect& bounds) const {
  const double radius = std::min(bounds.size.width, bounds.size.height) / 2;
  // Empty bounds draw nothing.
  if (radius <= 0) return;
  const double spokeWidth = radius * 0.2;
  cairo_set_line_width(cr, spokeWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int spoke = 0; spoke < kSpokes; ++spoke) {
    // The bright spoke, then fading behind it in the turning direction (clockwise).
    const int behind = (m_step - spoke + kSpokes) % kSpokes;
    // With m_step 3: spoke 3 is behind 0 and fully bright, spoke 2 is behind 1 at fade 1 - 0.8/11,
    // about 0.93, and spoke 4 is behind 11 at the floor of 0.2.
    const double fade = 1.0 - 0.8 * behind / (kSpokes - 1);
    // Spoke 0 points straight up; higher indexes go clockwise because y grows downwards.
    const double angle = 2 * M_PI * spoke / kSpokes - M_PI / 2;
    // The outer end is pulled in by half the width so the round cap stays inside the bounds.
    const double inner = radius * 0.5, outer = radius - spokeWidth / 2;
    cairo_move_to(cr, bounds.midX() + inner * std::cos(angle), bounds.midY() + inner * std::sin(angle));
    cairo_line_to(cr, bounds.midX() + outer * std::cos(angle), bounds.midY() + outer * std::sin(angle));
    setSourceColor(cr, m_color.withAlpha(m_color.alpha * fade));
    cairo_stroke(cr);
  }
}

}  // namespace ui
