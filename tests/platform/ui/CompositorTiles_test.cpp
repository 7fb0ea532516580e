// A layer taller than the GPU's largest texture is drawn whole, from tiles that each fit.
#include "ApplicationFixture.h"
#include "CompositorTestApi.h"

#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

namespace {

using ui::Color;
using uitest::ApplicationTest;
using uitest::Canvas;

TEST_F(ApplicationTest, ALayerTallerThanTheLargestTextureIsDrawnWholeFromTiles) {
  openWindow({64, 48}).glContext().makeCurrent();
  Canvas canvas(100, 100);
  ui::Compositor compositor;
  const int largest = ui::CompositorTestApi::maxTextureSize(compositor);
  ui::Layer root;
  root.setFrame({0, 0, 100, 100});
  root.setBackgroundColor(Color::white());
  // Red down to the largest texture's height, green below: the seam between the first two tiles.
  ui::Layer* tall = root.addSublayer(std::make_unique<ui::Layer>());
  tall->setFrame({0, 50.0 - largest, 100, largest + 600.0});
  tall->setDrawFunction([largest](cairo_t* cr, const ui::Rect& bounds) {
    ui::setSourceColor(cr, Color::rgb(255, 0, 0));
    cairo_rectangle(cr, 0, 0, bounds.size.width, largest);
    cairo_fill(cr);
    ui::setSourceColor(cr, Color::rgb(0, 255, 0));
    cairo_rectangle(cr, 0, largest, bounds.size.width, bounds.size.height - largest);
    cairo_fill(cr);
  });
  while (glGetError() != GL_NO_ERROR) {
  }
  compositor.render(root, {100, 100}, 1, 0, Color::black(), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(canvas.pixel(50, 25), (std::array<int, 3>{255, 0, 0})) << "the first tile";
  EXPECT_EQ(canvas.pixel(50, 49), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(canvas.pixel(50, 50), (std::array<int, 3>{0, 255, 0})) << "the second tile, right below the seam";
  EXPECT_EQ(canvas.pixel(50, 75), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
