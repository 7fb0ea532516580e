// The preview draws the frame's BGRA rows as cairo's ARGB32, which has that byte order here.
#include "Retouch/ImagePicker/Camera/CameraPreviewView.h"

#include <cairo.h>

// The view takes no touches, clips whatever the placed picture draws beyond its bounds, and
// stretches with its superview. Drawing is left to the layer's draw function.
CameraPreviewView::CameraPreviewView(const ui::Rect& frame, ui::ContentMode mode) : ui::View(frame), m_mode(mode) {
  setUserInteractionEnabled(false);
  setClipsToBounds(true);
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  layer().setDrawFunction([this](cairo_t* cr, const ui::Rect& bounds) { draw(cr, bounds); });
}

// The new frame replaces the held one. The old frame is released, and the picture is drawn later
// from m_frame, so the pixels stay alive for as long as the view holds the frame.
void CameraPreviewView::showFrame(platform::CaptureFramePtr frame) {
  m_frame = std::move(frame);
  setNeedsDisplay();
}

void CameraPreviewView::draw(cairo_t* cr, const ui::Rect& bounds) const {
  // With no frame, or a frame with an empty side, nothing is drawn and the background shows.
  if (!m_frame || m_frame->width <= 0 || m_frame->height <= 0) return;
  const int width = m_frame->width;
  const int height = m_frame->height;
  // The surface wraps the frame's own pixels without copying them. Its stride comes from
  // bytesPerRow, so padded rows are read correctly.
  cairo_surface_t* picture = cairo_image_surface_create_for_data(m_frame->pixels.data(), CAIRO_FORMAT_ARGB32, width,
                                                                 height, m_frame->bytesPerRow);
  const ui::Rect placed = ui::ImageView::placement(m_mode, ui::Size{double(width), double(height)}, bounds);
  cairo_save(cr);
  cairo_translate(cr, placed.origin.x, placed.origin.y);
  // This maps picture pixels onto the placed rect. For example, a 640 × 480 frame placed at 320 ×
  // 240 gets a scale of 0.5 on each axis.
  cairo_scale(cr, placed.size.width / width, placed.size.height / height);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels, so filtering at the border does not fade to transparent.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}
