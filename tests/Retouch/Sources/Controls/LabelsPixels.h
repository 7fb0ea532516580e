// Pictures of views drawn with cairo at one pixel per point, for the label, bar and gradient tests.
#pragma once

#include "platform/ui/ImageContext.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewSnapshot.h"

#include <array>
#include <cstdint>

namespace labels_test {

// The view's tree as drawn (model values), transparent where nothing is drawn.
class LabelsPicture {
 public:
  explicit LabelsPicture(ui::View& view) {
    view.layoutIfNeeded();
    auto context = ui::ImageContext::create(view.bounds().size, 1);
    if (!context) return;
    ui::renderLayerInContext(view.layer(), context->cairo(), 1);
    m_image = context->image();
  }
  bool valid() const { return m_image != nullptr; }
  // Premultiplied RGBA.
  std::array<uint8_t, 4> at(int x, int y) const { return m_image->picture()->pixel(x, y); }

 private:
  ui::ImagePtr m_image;
};

}  // namespace labels_test
