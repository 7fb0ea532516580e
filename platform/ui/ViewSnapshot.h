// Drawing a layer tree into a cairo context, and pictures of a view made that way.
#pragma once

#include "platform/ui/Image.h"

typedef struct _cairo cairo_t;

namespace ui {

class Layer;
class View;

// Draws the layer and its sublayers with their model values (running animations are not shown)
// in the context's current space, taken as the layer's own coordinates. Hidden layers and those
// fully transparent draw nothing; a layer below full opacity is drawn as one group; a layer that
// masks to its bounds clips its sublayers to them (rounded by its corner radius). Contents that
// live in a GL texture (the OpenGL view's frames) are not read back and leave their area empty.
// backingScale: the pixels per point of the backing images drawn.
void renderLayerInContext(Layer& layer, cairo_t* cr, double backingScale);

// A picture of what the view's bounds show, the size of the bounds at the main screen's scale,
// transparent where nothing is drawn; null for an empty view.
ImagePtr imageWithView(View& view);

}  // namespace ui
