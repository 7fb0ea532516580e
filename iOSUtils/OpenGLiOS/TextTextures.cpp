// Text drawn into textures: a string in a rectangle, and a label's text with stroke and glow.
#include "iOSUtils/OpenGLiOS/TextureManager.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/TextLayout.h"

namespace {

// Used for both kinds of texture. textFont falls back to the system font of the same size when
// this one cannot be loaded.
constexpr char KTextFont[] = "NeoSansW1G-Medium";
constexpr double KStringPointSize = 18;
constexpr double KLabelPointSize = 26;
constexpr double KLabelWidthPoints = 98;
constexpr double KLabelTop = 3;

// Worked values: 100 gives 128, 128 stays 128, and 0 or a negative length gives 1.
int powerOfTwoAtLeast(double length) {
  int side = 1;
  while (side < length) side *= 2;
  return side;
}

ui::Font textFont(double pointSize) {
  return ui::Font::fontWithName(KTextFont, pointSize).value_or(ui::Font::systemFont(pointSize));
}

// A transparent canvas of the size rounded up to powers of two; the program cannot go on without.
std::unique_ptr<ui::ImageContext> powerOfTwoCanvas(const ui::Size& size) {
  // The canvas is created at scale 1, so one canvas unit is one texture pixel.
  std::unique_ptr<ui::ImageContext> canvas =
      ui::ImageContext::create({double(powerOfTwoAtLeast(size.width)), double(powerOfTwoAtLeast(size.height))}, 1);
  if (!canvas) {
    ALGOTEST_LOG_ERROR("Failed creating CGBitmapContext");
    std::abort();
  }
  return canvas;
}

// The label's text and look as the texture sets it: white, as many lines as needed, in the
// width, the font fitted.
struct FittedText {
  ui::AttributedText text;
  ui::TextStyle style;
  double width;
  ui::Size size;
};

// The width is 98 points times the device scale, for example 196 at scale 2. A scratch label with
// word wrap, unlimited lines and shrink-to-width lets the UI layer pick the fitted font. On iPad
// the label's own font is the starting point; elsewhere it is a 26-point font.
FittedText fitLabel(const ui::Label& label) {
  const double width = KLabelWidthPoints * platform::DeviceProfile::current().scale;
  ui::Label fitted({0, 0, width, 0});
  fitted.setAttributedText(label.attributedText());
  fitted.setTextAlignment(label.textAlignment());
  fitted.setNumberOfLines(0);
  fitted.setLineBreakMode(ui::LineBreakMode::WordWrap);
  fitted.setFont(SysInfo::sharedInfo().getIsiPadDevice() ? label.font() : textFont(KLabelPointSize));
  fitted.setAdjustsFontSizeToFitWidth(true);
  ui::TextStyle style;
  style.font = fitted.fittedFont();
  style.color = ui::Color::white();
  style.alignment = label.textAlignment();
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  style.numberOfLines = 0;
  // The returned text is the label's own; only the style carries the fitted font.
  return {label.attributedText(), style, width, fitted.sizeThatFits({width, 0})};
}

}  // namespace

// The canvas spans from the origin to the rectangle's far corner, so the text sits at the
// rectangle's own position. For example, a rect of (10, 20, 100, 50) has maxX 110 and maxY 70,
// giving a 128x128 canvas. The clip keeps wrapped lines inside the rectangle.
unsigned TextureManager::createTexture(const std::string& text, const ui::Rect& rect) {
  const std::unique_ptr<ui::ImageContext> canvas = powerOfTwoCanvas({rect.maxX(), rect.maxY()});
  ui::TextStyle style;
  style.font = textFont(KStringPointSize);
  style.color = ui::Color::white();
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  cairo_rectangle(canvas->cairo(), rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_clip(canvas->cairo());
  ui::AttributedText attributed;
  attributed.text = text;
  ui::TextLayout(attributed, style, rect.size.width).draw(canvas->cairo(), rect.origin);
  return uploadFlipped(*canvas->image()->picture(), 0, 4, false);
}

// Only maxRect's size is used: text starts at (0, 3) whatever maxRect's origin is. returnSize
// receives the fitted text size, not the canvas size.
unsigned TextureManager::createTextureWithLabel(const ui::Label& label, const ui::Rect& maxRect, ui::Size* returnSize) {
  const FittedText fitted = fitLabel(label);
  const std::unique_ptr<ui::ImageContext> canvas = powerOfTwoCanvas(maxRect.size);
  cairo_t* cr = canvas->cairo();
  const ui::TextLayout layout(fitted.text, fitted.style, fitted.width);
  const double pointSize = fitted.style.font.pointSize();
  const ui::Point origin{0, KLabelTop};

  // The glow: the glyphs' alpha blurred, painted white at 70 %.
  const int width = powerOfTwoAtLeast(maxRect.size.width), height = powerOfTwoAtLeast(maxRect.size.height);
  // An alpha-only surface with the same power-of-two size as the canvas, so the mask lines up at
  // (0, 0).
  cairo_surface_t* glow = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* glowContext = cairo_create(glow);
  layout.draw(glowContext, origin, ui::Color::white());
  cairo_destroy(glowContext);
  // The surface is flushed before its raw bytes are blurred and marked dirty afterwards, so cairo
  // reads the blurred data. The blur radius is pointSize / 20, for example 1.3 for 26 points.
  cairo_surface_flush(glow);
  ui::blurAlpha(cairo_image_surface_get_data(glow), width, height, cairo_image_surface_get_stride(glow), pointSize / 10 / 2);
  cairo_surface_mark_dirty(glow);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_mask_surface(cr, glow, 0, 0);
  cairo_surface_destroy(glow);

  // The glyphs are filled, then their outline is stroked at 80% white with a width of pointSize /
  // 60, about 0.43 for 26 points.
  layout.draw(cr, origin);
  layout.addPath(cr, origin);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, pointSize / 60);
  cairo_stroke(cr);

  if (returnSize) *returnSize = fitted.size;
  return uploadFlipped(*canvas->image()->picture(), 0, 4, false);
}

// Uses the same fitting as createTextureWithLabel, so the size matches the returnSize of a texture
// made from the same label.
ui::Size TextureManager::getTextSizeForLabel(const ui::Label& label) { return fitLabel(label).size; }
