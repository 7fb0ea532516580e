// The movie player's view: draws the newest frame fitted into its bounds.
#include "platform/ui/MoviePlayerView.h"

#include "platform/ui/ImageView.h"

#include <cairo.h>

namespace ui {

MoviePlayerView::MoviePlayerView() {
  // The view's layer calls this back with its cairo context and the view's bounds each time it
  // redraws.
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
}

void MoviePlayerView::showFrame(MovieFrame frame) {
  m_frame = std::move(frame);
  setNeedsDisplay();
}

void MoviePlayerView::clearFrame() {
  // With no frame shown there is nothing to erase, so no redraw is requested.
  if (!m_frame) return;
  m_frame.reset();
  setNeedsDisplay();
}

void MoviePlayerView::draw(cairo_t* cr, const Rect& bounds) const {
  if (!m_frame) return;
  const int width = cairo_image_surface_get_width(m_frame.get());
  const int height = cairo_image_surface_get_height(m_frame.get());
  // A surface that reports no pixels draws nothing, and this keeps the scale below from dividing
  // by zero.
  if (width <= 0 || height <= 0) return;
  const Rect placed = ImageView::placement(ContentMode::ScaleAspectFit, Size{double(width), double(height)}, bounds);
  cairo_save(cr);
  cairo_translate(cr, placed.origin.x, placed.origin.y);
  // Maps the frame's pixel grid onto the fitted rectangle: a 640×360 frame placed at 320×180 gets
  // a scale of 0.5 on both axes.
  cairo_scale(cr, placed.size.width / width, placed.size.height / height);
  cairo_set_source_surface(cr, m_frame.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels past the surface, so filtering at the rectangle's border does
  // not blend in transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace ui
