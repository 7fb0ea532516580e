// Small cairo helpers of the view layer: rounded rectangles and colours.
#pragma once

#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace ui {

// Adds a rectangle with corners rounded by radius (clamped to half the shorter side) to the path.
void addRoundedRect(cairo_t* cr, const Rect& rect, double radius);
void setSourceColor(cairo_t* cr, const Color& color);

}  // namespace ui
