// Small cairo helpers of the view layer: rounded rectangles, colours and blurred alpha.
#pragma once

#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace ui {

// Adds a rectangle with corners rounded by radius (clamped to half the shorter side) to the path.
void addRoundedRect(cairo_t* cr, const Rect& rect, double radius);
void setSourceColor(cairo_t* cr, const Color& color);
// Blurs an A8 image in place with three box passes each way, close to a Gaussian of the given
// standard deviation in pixels.
void blurAlpha(unsigned char* data, int width, int height, int stride, double sigma);

}  // namespace ui
