// The translucent dark backdrop behind the editing screen's panels: what lies behind is blurred
// and darkened, as a black translucent bar does. One radius and one tint for every panel.
#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

// Gives the view the dark blurred backdrop (its background colour becomes the tint).
void applyDarkBlurBackdrop(ui::View& view);

// A view of the frame with the dark blurred backdrop, flexible in width and height: the layer
// beneath a panel's content.
std::unique_ptr<ui::View> makeDarkBlurBackdropView(const ui::Rect& frame);
