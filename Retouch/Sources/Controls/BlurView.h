// A panel on the translucent dark backdrop: the base of panels that float over the photo and the
// backdrop of the tool work panels.
#pragma once

#include "platform/ui/View.h"

class BlurView : public ui::View {
 public:
  // Dark: the blurred backdrop dimmed further by a black veil of alpha 0.1. Light: the backdrop
  // alone.
  enum class Style { Dark, Light };

  explicit BlurView(const ui::Rect& frame, Style style = Style::Dark);

  static constexpr double KDimmingAlpha = 0.1;
};
