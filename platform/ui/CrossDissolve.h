// The fade a cross-dissolve transition plays on a layer.
#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"

namespace ui {

// The layer's opacity from transparent to its model value over the duration, eased in and out;
// what was changed just before shows fading in. View::transition plays it under its own key;
// a view that replays it under a key of its own (a caption changing its text) adds it itself.
inline LayerAnimation crossDissolveAnimation(const Layer& layer, double duration) {
  LayerAnimation animation = LayerAnimation::basic(LayerProperty::Opacity, 0.0, layer.opacity(), duration);
  animation.curve = TimingCurve::easeInOut();
  return animation;
}

}  // namespace ui
