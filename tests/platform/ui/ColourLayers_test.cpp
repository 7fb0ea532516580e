// Layers with only a background colour, corner radius and border are drawn without a bitmap, and
// look as the bitmap of the same layer does; their colour animates.
#include "ApplicationFixture.h"
#include "CompositorTestApi.h"

#include "platform/ui/CairoDrawing.h"
#include "platform/ui/View.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

namespace {

using ui::Color;
using uitest::ApplicationTest;
using uitest::Canvas;

// One layer's look. The transform turns the layer about its middle, as drawnByCairo applies it.
struct Look {
  const char* name;
  ui::Rect frame;
  Color fill;
  double cornerRadius;
  double borderWidth;
  ui::AffineTransform transform;
};

class ColourOnlyLayer : public ApplicationTest, public ::testing::WithParamInterface<Look> {};

// 160 × 120 pixels at scale 2 is 80 × 60 points.
constexpr int kCanvasWidth = 160, kCanvasHeight = 120;
constexpr double kScale = 2;

// The look drawn by cairo over white at the canvas's resolution: what the quad should show.
std::vector<std::array<int, 3>> drawnByCairo(const Look& look) {
  // Painted opaque white first, so the premultiplied ARGB32 values read back as plain colour.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvasWidth, kCanvasHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Scaling first lets the look's point coordinates be used as they are.
  cairo_scale(cr, kScale, kScale);
  const ui::AffineTransform& t = look.transform;
  // Translating to the frame's centre before applying the matrix turns the shape about its middle,
  // and then places it by tx and ty.
  cairo_translate(cr, look.frame.midX(), look.frame.midY());
  const cairo_matrix_t turn{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr, &turn);
  // The bounds are centred on the origin that the translate moved to the layer's middle.
  const ui::Rect bounds{-look.frame.size.width / 2, -look.frame.size.height / 2, look.frame.size.width, look.frame.size.height};
  ui::addRoundedRect(cr, bounds, look.cornerRadius);
  ui::setSourceColor(cr, look.fill);
  cairo_fill(cr);
  if (look.borderWidth > 0) {
    const double half = look.borderWidth / 2;
    // A stroke straddles its path, so insetting by half the width keeps the border inside the
    // bounds. The radius shrinks by the same half so the border follows the outer corner, and it
    // never goes below 0.
    ui::addRoundedRect(cr, bounds.insetBy(half, half), std::max(0.0, look.cornerRadius - half));
    cairo_set_line_width(cr, look.borderWidth);
    // The same orange the layer is given for its border.
    ui::setSourceColor(cr, Color::rgb(255, 160, 0));
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  // Flush before reading so that cairo's drawing is in the data.
  cairo_surface_flush(surface);
  std::vector<std::array<int, 3>> pixels;
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      uint32_t argb;
      // Cairo keeps each ARGB32 pixel as a native 32-bit word with alpha in the top byte, so
      // reading it whole and shifting gives red, green and blue on any byte order.
      std::memcpy(&argb, data + y * stride + x * 4, 4);
      pixels.push_back({int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)});
    }
  }
  cairo_surface_destroy(surface);
  return pixels;
}

TEST_P(ColourOnlyLayer, IsDrawnWithoutABitmapAsCairoWouldDrawIt) {
  const Look& look = GetParam();
  openWindow({64, 48}).glContext().makeCurrent();
  Canvas canvas(kCanvasWidth, kCanvasHeight);
  ui::Compositor compositor;
  ui::Layer root;
  // The root covers the whole canvas in points: 80 × 60.
  root.setFrame({0, 0, kCanvasWidth / kScale, kCanvasHeight / kScale});
  root.setBackgroundColor(Color::white());
  ui::Layer* layer = root.addSublayer(std::make_unique<ui::Layer>());
  layer->setFrame(look.frame);
  layer->setTransform(look.transform);
  layer->setBackgroundColor(look.fill);
  layer->setCornerRadius(look.cornerRadius);
  layer->setBorderWidth(look.borderWidth);
  layer->setBorderColor(Color::rgb(255, 160, 0));
  compositor.render(root, {kCanvasWidth / kScale, kCanvasHeight / kScale}, kScale, 0, Color::black(), 1);
  // Version 0 means the layer never got a backing image, and no texture was uploaded either.
  EXPECT_EQ(layer->backingVersion(), 0u) << "no backing image drawn";
  EXPECT_EQ(ui::CompositorTestApi::uploads(compositor), 0u);

  const std::vector<std::array<int, 3>> expected = drawnByCairo(look);
  // The largest channel difference over every pixel, so one badly drawn spot fails the test.
  int worst = 0;
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      const std::array<int, 3> drawn = canvas.pixel(x, y);
      int difference = 0;
      for (int channel = 0; channel < 3; ++channel) {
        difference = std::max(difference, std::abs(drawn[channel] - expected[y * kCanvasWidth + x][channel]));
      }
      worst = std::max(worst, difference);
    }
  }
  // Edge pixels shade a little differently; a wrong shape, radius or colour differs by far more.
  EXPECT_LE(worst, 48) << look.name;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ColourOnlyLayer,
    ::testing::Values(Look{"square", {10, 10, 40, 30}, Color::rgb(35, 40, 53), 0, 0, {}},
                      Look{"between pixels", {10.3, 10.7, 40.4, 30.2}, Color::rgb(0, 199, 140), 0, 0, {}},
                      Look{"rounded", {10, 10, 50, 40}, Color::rgb(0, 199, 140), 12, 0, {}},
                      Look{"rounded border", {10, 10, 50, 40}, Color::rgb(35, 40, 53), 12, 3, {}},
                      Look{"border only", {10, 10, 50, 40}, Color::clear(), 8, 2, {}},
                      Look{"translucent", {10, 10, 50, 40}, Color::rgb(0, 0, 0, 0.5), 20, 0, {}},
                      Look{"turned", {20, 15, 40, 30}, Color::rgb(200, 30, 30), 6, 1, ui::AffineTransform::rotation(0.4)}),
    [](const ::testing::TestParamInfo<Look>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so "between pixels"
      // becomes between_pixels.
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(ApplicationTest, ABackgroundColourAnimatesInsideAnAnimationBlock) {
  ui::Window& window = openWindow({40, 40});
  application->launch(std::nullopt);
  ui::View* dimming = window.rootView().addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 40, 40}));
  dimming->setBackgroundColor(Color::black());
  window.render();
  // One second from black to white.
  ui::View::animate(1.0, [&] { dimming->setBackgroundColor(Color::rgb(255, 255, 255)); });
  EXPECT_EQ(dimming->backgroundColor(), Color::rgb(255, 255, 255)) << "the model takes the new colour at once";
  clock.advance(0.5);
  window.render();
  // Half way on the red channel is about 255 / 2 = 128.
  EXPECT_NEAR(window.readPixels()->pixel(20, 20)[0], 128, 3) << "half way";
  // A colour animated to clear keeps the layer drawn until the end; components and alpha mix
  // alike: half-way grey at half alpha.
  clock.advance(0.6);
  // Run the pending work after the first animation has ended, before the next one starts.
  application->runLoop().runPending();
  ui::View::animate(1.0, [&] { dimming->setBackgroundColor(Color::clear()); });
  clock.advance(0.5);
  window.render();
  // 128 at half alpha reads about 64.
  EXPECT_NEAR(window.readPixels()->pixel(20, 20)[0], 64, 3);
  clock.advance(0.6);
  application->runLoop().runPending();
  window.render();
  // Once the clear colour is final, the pixel reads 0.
  EXPECT_EQ(window.readPixels()->pixel(20, 20)[0], 0);
}

}  // namespace
