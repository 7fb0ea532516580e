// The square thumbnail of a history state, cut from the middle of its picture.
#include "Retouch/Sources/Controls/CustomHistoryTableView.h"

#include <algorithm>

#include <cairo.h>

#include "platform/ui/ImageContext.h"
#include "platform/ui/Screen.h"

ui::ImagePtr CustomHistoryTableView::squareImageFromImage(const ui::Image* image, double edge) {
  const double screenScale = ui::Screen::mainScreen().scale();
  std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create({edge, edge}, screenScale > 0 ? screenScale : 1);
  if (!context) return nullptr;
  cairo_t* cr = context->cairo();
  // Opaque: a state without a picture shows an empty dark square.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  const ui::Size size = image ? image->size() : ui::Size{};
  if (size.width > 0 && size.height > 0) {
    const double factor = edge / std::min(size.width, size.height);
    const double width = size.width * factor, height = size.height * factor;
    image->drawInRect(cr, {(edge - width) / 2, (edge - height) / 2, width, height});
  }
  return context->image();
}
