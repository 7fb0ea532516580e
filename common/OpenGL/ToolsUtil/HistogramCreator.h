// Colour and luminance histograms of a pixel buffer or of rendered content.
#pragma once

#include <memory>
#include <vector>

#include "algotest/mathutils/vect.h"

class Renderer;

// Counts per value 0..255. An empty histogram has no bins and a total of 0.
struct Histogram {
  // 256 bins, each the counts of red (x), green (y), blue (z) and luminance (w) for that value.
  std::vector<vect4<int>> bins;
  // The number of pixels counted.
  int total = 0;
};

// Luminance of a colour with channels 0..255: 0.3 R + 0.59 G + 0.11 B.
float lum(const vect3<float>& c);

using LuminanceFunction = float (*)(const vect3<float>&);

// Makes the histograms the tools show beside the photo's information: of an RGBA buffer in memory,
// or of what a renderer draws, rendered off screen into a square texture and read back.
class HistogramCreator {
 public:
  // pixels holds 4 bytes per pixel (R, G, B, A; alpha is not counted), rows `stride` pixels apart.
  // The luminance bin is the truncated value of `luminance`, clamped to 0..255.
  static Histogram createHist(const unsigned char* pixels, int width, int height, int stride,
                              LuminanceFunction luminance);

  // The histogram of what `renderer` draws as content of width x height, scaled to fit a texture
  // of side x side pixels. framebuffer is one the caller created; textures must not be null but is
  // otherwise unused, as are the two integers and the point. Takes the GL lock for its whole run.
  static Histogram createHist(unsigned framebuffer, Renderer* renderer, unsigned* textures, int, int,
                              const vect2<int>&, int width, int height, int side, LuminanceFunction luminance);
  // The same, with the point made of `value` twice.
  static Histogram createHist(unsigned framebuffer, Renderer* renderer, unsigned* textures, int, int, int value,
                              int width, int height, int side, LuminanceFunction luminance);

  // Renders the content into a side x side RGBA texture attached to `framebuffer` and reads it
  // back (rows bottom-up). Only the bottom-left outWidth x outHeight pixels hold the content; the
  // rest is unspecified. Null when the framebuffer is not complete or the content has no size. The
  // GL state, the GL lock and the framebuffer binding are as before when it returns.
  static std::unique_ptr<unsigned char[]> renderOnTex(unsigned framebuffer, Renderer* renderer, unsigned* textures, int,
                                                      int, const vect2<int>&, int width, int height, int side,
                                                      int* outWidth, int* outHeight);
};
