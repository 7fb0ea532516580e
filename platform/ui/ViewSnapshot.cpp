// Rendering layer trees with cairo for view snapshots.
#include "platform/ui/ViewSnapshot.h"

#include "platform/DeviceProfile.h"
#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/View.h"

#include <cairo.h>

namespace ui {
namespace {

// cairo's matrix takes xx, yx, xy, yy, x0, y0, the same order as a, b, c, d, tx, ty;
// cairo_transform multiplies it onto the current matrix, so the sublayer's space nests inside its
// superlayer's.
void applyTransform(cairo_t* cr, const AffineTransform& t) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_transform(cr, &matrix);
}

void drawOwnContents(Layer& layer, cairo_t* cr, double backingScale) {
  // Layers whose contents live in a texture draw nothing here, and so do layers with no contents
  // of their own.
  if (layer.contentsTexture() != 0 || !layer.hasOwnContents()) return;
  const Layer::BackingImage& backing = layer.backingImage(backingScale);
  if (backing.empty()) return;
  cairo_save(cr);
  // The backing image is in pixels and has an inset border. Shifting by the inset and scaling by
  // 1/scale puts its content over the bounds: a 2x backing 200 pixels wide covers 100 points.
  cairo_translate(cr, layer.bounds().origin.x - backing.inset, layer.bounds().origin.y - backing.inset);
  cairo_scale(cr, 1 / backing.scale, 1 / backing.scale);
  cairo_set_source_surface(cr, backing.picture->surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

void renderLayerInContext(Layer& layer, cairo_t* cr, double backingScale) {
  if (layer.isHidden() || layer.opacity() <= 0) return;
  const bool grouped = layer.opacity() < 1;
  cairo_save(cr);
  // Below full opacity, contents and sublayers are drawn into a group and painted once with the
  // opacity, so overlapping sublayers do not show through each other.
  if (grouped) cairo_push_group(cr);
  drawOwnContents(layer, cr, backingScale);
  // The clip is set after the layer's own contents are drawn, so it limits only the sublayers.
  if (layer.masksToBounds()) {
    addRoundedRect(cr, layer.bounds(), layer.cornerRadius());
    cairo_clip(cr);
  }
  // Copied: a draw function run while drawing a backing may change the tree.
  const std::vector<Layer*> sublayers = layer.sublayers();
  for (Layer* sublayer : sublayers) {
    // Each sublayer gets its own save and restore, so its transform does not carry over to the
    // next sibling.
    cairo_save(cr);
    applyTransform(cr, sublayer->transformToSuperlayer());
    renderLayerInContext(*sublayer, cr, backingScale);
    cairo_restore(cr);
  }
  if (grouped) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, layer.opacity());
  }
  cairo_restore(cr);
}

ImagePtr imageWithView(View& view) {
  const Rect bounds = view.bounds();
  const double scale = platform::DeviceProfile::current().scale;
  std::unique_ptr<ImageContext> context = ImageContext::create(bounds.size, scale);
  if (!context) return nullptr;
  view.layoutIfNeeded();
  // The bounds origin becomes the image's top-left corner: with bounds at y 300 (a scrolled view),
  // what lies at 300 is drawn at row 0.
  cairo_translate(context->cairo(), -bounds.origin.x, -bounds.origin.y);
  renderLayerInContext(view.layer(), context->cairo(), scale);
  return context->image();
}

}  // namespace ui
