// Rounded-rectangle paths, colour sources and alpha blurs for cairo.
#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

// The radius is clamped to half the shorter side, so a 100×40 rectangle asked for radius 30 gets
// 20 and its short ends become half circles; a radius of zero or less falls back to a plain
// rectangle.
void addRoundedRect(cairo_t* cr, const Rect& rect, double radius) {
  radius = std::clamp(radius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
  if (radius <= 0) {
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
    return;
  }
  // A new sub-path keeps the first arc from being joined by a line to the current point; the four
  // arcs then run from the top-right corner round to the top-left in cairo's y-down angles.
  cairo_new_sub_path(cr);
  cairo_arc(cr, rect.maxX() - radius, rect.minY() + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, rect.minX() + radius, rect.maxY() - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, rect.minX() + radius, rect.minY() + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Samples beyond either end of a row or column count as zero, so the blur fades toward the image's
// edges.
void blurAlpha(unsigned char* data, int width, int height, int stride, double sigma) {
  // Three boxes of width w have a variance of 3(w²-1)/12, so w ≈ 2σ, a box radius of about σ.
  const int radius = static_cast<int>(std::lround(sigma));
  if (radius < 1) return;
  // One scratch line, long enough for a row or a column, holds the unblurred copy that the running
  // sum reads while results are written back in place.
  std::vector<unsigned char> line(std::max(width, height));
  auto boxPass = [&](int count, int length, auto at) {
    for (int i = 0; i < count; ++i) {
      for (int pass = 0; pass < 3; ++pass) {
        for (int k = 0; k < length; ++k) line[k] = at(i, k);
        int sum = 0;
        // The running sum starts as the window centred on position 0, with the part before the
        // line counted as zero.
        for (int k = -radius; k <= radius; ++k) sum += (k >= 0 && k < length) ? line[k] : 0;
        for (int k = 0; k < length; ++k) {
          at(i, k) = static_cast<unsigned char>(sum / (2 * radius + 1));
          // The window slides one place: the sample leaving on the left is taken out and the one
          // entering on the right is added, so each output costs constant time whatever the
          // radius.
          const int out = k - radius, in = k + radius + 1;
          if (out >= 0) sum -= line[out];
          if (in < length) sum += line[in];
        }
      }
    }
  };
  // Rows first, then columns, through the same pass with the index order swapped; stride allows
  // rows padded beyond width.
  boxPass(height, width, [&](int y, int x) -> unsigned char& { return data[y * stride + x]; });
  boxPass(width, height, [&](int x, int y) -> unsigned char& { return data[y * stride + x]; });
}

void setSourceColor(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

}  // namespace ui
