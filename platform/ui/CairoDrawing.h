// Small cairo helpers of the view layer: an owned image surface, rounded rectangles, colours.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// A premultiplied ARGB image surface and a context drawing into it, cleared to transparent.
class CairoImage {
 public:
  CairoImage(int width, int height);
  ~CairoImage();
  CairoImage(const CairoImage&) = delete;
  CairoImage& operator=(const CairoImage&) = delete;

  cairo_t* context() const { return m_context; }
  cairo_surface_t* surface() const { return m_surface; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  // The pixels as cairo's native-endian ARGB words, row after row without padding.
  std::vector<uint32_t> pixels() const;

 private:
  int m_width, m_height;
  cairo_surface_t* m_surface;
  cairo_t* m_context;
};

// Adds a rectangle with corners rounded by radius (clamped to half the shorter side) to the path.
void addRoundedRect(cairo_t* cr, const Rect& rect, double radius);
void setSourceColor(cairo_t* cr, const Color& color);

}  // namespace ui
