// One tap of the removal tool's tap tools: where it removes, how large, and its animated circle.
#pragma once

#include "algotest/mathutils/matr4.h"
#include "algotest/mathutils/vect.h"

#include <cstdint>
#include <functional>
#include <vector>

// A plain record kept by value. The circle grows from scale 0.2 to 1 by `speed` per drawn frame,
// then fades out; the outline is a textured ring drawn in screen coordinates.
struct TapPoint {
  int32_t x = 0;
  int32_t y = 0;
  // Diameter in layer pixels.
  int32_t size = 0;
  // Tap selection finds the spot; otherwise a plain disc is removed.
  uint8_t spot = 0;
  float scale = 0.2f;
  float speed = 0.08f;
  uint8_t done = 0;
  float alpha = 1.0f;
  uint8_t colour[4] = {0, 0, 0, 0};

  // The filled circle in the current image transformation, then the textured outline.
  void draw() const;
  // The outline ring as triangles in clip coordinates; the lengths of its merged segments; the
  // answer is their sum.
  float calcVertices(std::vector<vect3<float>>* vertices, std::vector<float>* lengths, float* total) const;
  // Draws the ring with the outline texture bound on unit 0, repeating it length / texture width times.
  void drawTexturedContour(const std::vector<vect3<float>>& vertices, float length, std::vector<float>* lengths,
                           float total) const;

  // Shared by every tap; the tool sets them when it attaches and when the display changes.
  static vect2<int> m_contour_tex_size;
  static vect2<int> m_contour_tex_norm_size;
  static vect2<float> m_screen_size;
  static matr4 m_projection_matr;
  // The editor's image-to-screen mapping of the tool that draws the taps.
  static std::function<vect3<float>(const vect3<float>&)> m_image_to_screen;
};
