// A view whose layer is the UI layer's linear gradient layer.
#pragma once

#include "platform/ui/GradientLayer.h"
#include "platform/ui/View.h"

#include <memory>

// Its look is set on the gradient layer (colours, locations, start and end point).
class GradientViewQuick : public ui::View {
 public:
  explicit GradientViewQuick(const ui::Rect& frame = {}) : ui::View(frame, layerClass()) {}

  // The kind of layer the view is made with.
  static std::unique_ptr<ui::GradientLayer> layerClass() { return std::make_unique<ui::GradientLayer>(); }
  ui::GradientLayer& gradientLayer() { return static_cast<ui::GradientLayer&>(layer()); }
};
