// Drawing one tap of the removal tool: a filled circle and a textured outline ring in screen space.
#include "OpenGL/Tools/RetouchTapPoint.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/ProgramLocators.h"
#include "OpenGL/GLUtils/TexturedVertexArrays.h"
#include "algotest/algotest/MyGLErrors.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int KCircleSegments = 22;
constexpr int KRingDegrees = 360;

}  // namespace

vect2<int> TapPoint::m_contour_tex_size{0, 0};
vect2<int> TapPoint::m_contour_tex_norm_size{0, 0};
vect2<float> TapPoint::m_screen_size{0, 0};
matr4 TapPoint::m_projection_matr{};
std::function<vect3<float>(const vect3<float>&)> TapPoint::m_image_to_screen;

void TapPoint::draw() const {
  // The radius is half the diameter times the growth scale; for example, size 41 at scale 0.5
  // gives 10.25.
  const float radius = static_cast<float>(size) * 0.5f * scale;
  MyGL::color4ub(colour[0], colour[1], colour[2], static_cast<unsigned char>(static_cast<float>(colour[3]) * alpha));
  // A fan around the middle of the box (x - R, y - R, 2R, 2R).
  std::vector<float> fan{static_cast<float>(x), static_cast<float>(y), 0};
  // k runs to KCircleSegments inclusive, so the last rim point repeats the first and closes the
  // fan: 24 vertices with the centre.
  for (int k = 0; k <= KCircleSegments; ++k) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / KCircleSegments;
    fan.insert(fan.end(), {static_cast<float>(x) + radius * std::cos(a), static_cast<float>(y) + radius * std::sin(a), 0});
  }
  renderArrayOfType(fan.data(), static_cast<int>(fan.size() / 3), GL_TRIANGLE_FAN);
  // The outline needs the image-to-screen mapping that drawTaps sets and a loaded texture;
  // otherwise only the disc is drawn.
  if (!m_image_to_screen || m_contour_tex_size.x <= 0) return;
  std::vector<vect3<float>> vertices;
  std::vector<float> lengths;
  float total = 0;
  calcVertices(&vertices, &lengths, &total);
  MyGL::color4ub(255, 255, 255, 255);
  const float textureWidth = static_cast<float>(m_contour_tex_size.x);
  // The length is rounded down to whole texture widths; for example, a total of 950 with width 100
  // gives 900, nine repeats.
  drawTexturedContour(vertices, std::floor(total / textureWidth) * textureWidth, &lengths, total);
}

float TapPoint::calcVertices(std::vector<vect3<float>>* vertices, std::vector<float>* lengths, float* total) const {
  const float radius = static_cast<float>(size) * 0.5f * scale;
  // The ring's half width is the texture height divided by 1.5.
  const float halfWidth = static_cast<float>(m_contour_tex_size.y) / 1.5f;
  // For example, a 1920 × 1080 display gives about 0.001; shorter steps are summed until a segment
  // reaches it.
  const float minimumSegment = 2 / std::max(m_screen_size.x, m_screen_size.y);
  const float cx = static_cast<float>(x);
  const float cy = static_cast<float>(y);
  // The walk starts at angle 0, where the left and right edges are offset sideways along x.
  vect3<float> previous = m_image_to_screen(vect3<float>{cx + radius, cy, 0});
  vect3<float> previousLeft{previous.x - halfWidth, previous.y, 0};
  vect3<float> previousRight{previous.x + halfWidth, previous.y, 0};
  float segment = 0;
  *total = 0;
  for (int degree = 1; degree <= KRingDegrees; ++degree) {
    const float a = static_cast<float>(degree) * std::numbers::pi_v<float> / 180;
    const vect3<float> point = m_image_to_screen(vect3<float>{cx + radius * std::cos(a), cy + radius * std::sin(a), 0});
    const float dx = point.x - previous.x;
    const float dy = point.y - previous.y;
    const float step = std::sqrt(dx * dx + dy * dy);
    segment += step;
    // step > 0 keeps the division for the normal away from zero when two degrees map to the same
    // point.
    if (segment >= minimumSegment && step > 0) {
      lengths->push_back(segment);
      const vect3<float> normal{dy / step, -dx / step, 0};
      const vect3<float> left{point.x - normal.x * halfWidth, point.y - normal.y * halfWidth, 0};
      const vect3<float> right{point.x + normal.x * halfWidth, point.y + normal.y * halfWidth, 0};
      // Two triangles per kept segment, six vertices, each taken to clip coordinates by the stored
      // projection.
      for (const vect3<float>& v : {previousLeft, left, right, previousLeft, right, previousRight})
        vertices->push_back(v * m_projection_matr);
      previousLeft = left;
      previousRight = right;
      *total += segment;
      segment = 0;
    }
    previous = point;
  }
  return *total;
}

void TapPoint::drawTexturedContour(const std::vector<vect3<float>>& vertices, float length, std::vector<float>* lengths,
                                   float total) const {
  // Nothing is drawn with no segments or a zero total.
  if (vertices.empty() || total <= 0) return;
  const float textureWidth = static_cast<float>(m_contour_tex_size.x);
  // Each segment moves u on so that the texture repeats length / texture width times in all.
  std::vector<float> texCoords;
  texCoords.reserve(vertices.size() * 2);
  float u = 0;
  for (float segment : *lengths) {
    // Over all segments u sums to length / texture width; for example, 900 / 100 gives u from 0 to
    // 9.
    const float next = u + length / total * segment / textureWidth;
    texCoords.insert(texCoords.end(), {u, 0, next, 0, next, 1, u, 0, next, 1, u, 1});
    u = next;
  }
  // The vertex vector is handed over as a flat float array, which needs three packed floats per
  // vertex.
  static_assert(sizeof(vect3<float>) == 3 * sizeof(float));
  const TexturedVertexArrays arrays(KSmoothRepeatLineProgram, vertices.data(), texCoords.data());
  const GLint* locators = arrays.locators();
  glUniform4f(locators[KColorLoc], 1, 1, 1, alpha);
  MYGL_CHECK("glUniform4f(locators[KColorLoc], 1, 1, 1, alpha)");
  // The share of the power-of-two texture that the image fills, for example 100 / 128.
  glUniform2f(locators[KEffParam0Loc], textureWidth / static_cast<float>(m_contour_tex_norm_size.x),
              static_cast<float>(m_contour_tex_size.y) / static_cast<float>(m_contour_tex_norm_size.y));
  MYGL_CHECK("glUniform2f(locators[KEffParam0Loc], width / normalised width, height / normalised height)");
  // Unit 0 is where drawTaps bound the outline texture.
  glUniform1i(locators[KSamplerLoc], 0);
  MYGL_CHECK("glUniform1i(locators[KSamplerLoc], 0)");
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  MYGL_CHECK("glDrawArrays(GL_TRIANGLES, 0, count)");
}
