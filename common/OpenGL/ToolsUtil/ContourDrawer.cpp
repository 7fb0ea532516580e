// Contour drawing: band geometry in screen pixels, the edge texture, and the line style.
#include "OpenGL/ToolsUtil/ContourDrawer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/GLUtils/ProgramLocators.h"
#include "OpenGL/GLUtils/TexturedVertexArrays.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/ToolsUtil/EditorViewMapping.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/ScopedDrawingColour.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// Small 2D helpers for the band geometry; isZero compares exactly, so only a truly repeated screen
// point or a straight-on corner counts as zero.
vect2<float> minus(vect2<float> a, vect2<float> b) { return {a.x - b.x, a.y - b.y}; }
vect2<float> scaled(vect2<float> v, float factor) { return {v.x * factor, v.y * factor}; }
float length(vect2<float> v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool isZero(vect2<float> v) { return v.x == 0 && v.y == 0; }

// The smallest power of two not below side: 100 gives 128, 128 stays 128, and 0 or less gives 1.
int powerOfTwoNotBelow(int side) {
  int power = 1;
  while (power < side) power *= 2;
  return power;
}

// Exact comparison; a contour counts as closed only when its last point repeats its first exactly.
bool samePoint(const vect3<float>& a, const vect3<float>& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// The identity projection leaves band vertices in screen pixels until setScreenDimensions is
// called.
ContourDrawer::ContourDrawer(EditorViewMapping& view)
    : m_view(view), m_contours(std::make_unique<ContourSet>()), m_projection(identityMatrix()) {}

ContourDrawer::~ContourDrawer() { releaseTexture(); }

void ContourDrawer::addPoint(const vect2<int>& p, int index) {
  if (index < 0) {
    // With no current contour a new one is appended and made current; in line mode an empty line
    // copy is added too, keeping the copies index-aligned with the contours.
    if (m_current_contour < 0) {
      m_contours->emplace_back();
      if (m_draw_mode & KDrawLines) m_line_copies.emplace_back();
      m_current_contour = static_cast<int>(m_contours->size()) - 1;
    }
    index = m_current_contour;
  }
  // An index past the end is logged and the process aborts.
  if (index >= static_cast<int>(m_contours->size())) {
    algotest::logError(__FILE__, __LINE__, __func__, "Contour %d does not exist (%d contours)", index,
                       static_cast<int>(m_contours->size()));
    std::abort();
  }
  const float x = static_cast<float>(p.x);
  const float y = static_cast<float>(p.y);
  (*m_contours)[index].push_back({x, y, 0});
  // The line copy gets the same point as a flat x, y pair, but only when a copy exists for this
  // index.
  if ((m_draw_mode & KDrawLines) && index < static_cast<int>(m_line_copies.size()))
    m_line_copies[index].insert(m_line_copies[index].end(), {x, y});
}

// Swapping the owning pointers moves no contour data; the old line copies describe the old set, so
// they are dropped and, in line mode, rebuilt.
void ContourDrawer::swapInternalContours(std::unique_ptr<ContourSet>& other) {
  std::swap(m_contours, other);
  dropLineCopies();
  m_current_contour = -1;
  if (!m_contours) m_contours = std::make_unique<ContourSet>();
  if (m_draw_mode & KDrawLines) syncGlContour();
}

void ContourDrawer::syncGlContour() {
  // Flattens each contour to x, y floats with z dropped: three points give six floats.
  m_line_copies.assign(m_contours->size(), {});
  for (size_t i = 0; i < m_contours->size(); ++i)
    for (const vect3<float>& point : (*m_contours)[i])
      m_line_copies[i].insert(m_line_copies[i].end(), {point.x, point.y});
}

void ContourDrawer::clear() {
  for (Contour& contour : *m_contours) contour.clear();
  for (std::vector<float>& copy : m_line_copies) copy.clear();
  m_current_contour = -1;
}

void ContourDrawer::setDrawMode(EDrawMode mode) {
  if (mode == m_draw_mode) return;
  m_draw_mode = mode;
  // Line mode rebuilds the copies and hands back the texture; the textured modes change nothing
  // here, since ensureTexture loads it on the next textured draw.
  if (mode & KDrawLines) {
    syncGlContour();
    releaseTexture();
  } else if (mode == KDrawNothing) {
    dropLineCopies();
    releaseTexture();
  }
}

void ContourDrawer::setContourLineColor(unsigned rgba) {
  // High byte first: 0xFF8000FF gives red 255, green 128, blue 0, alpha 255.
  m_line_color[0] = static_cast<unsigned char>(rgba >> 24);
  m_line_color[1] = static_cast<unsigned char>(rgba >> 16);
  m_line_color[2] = static_cast<unsigned char>(rgba >> 8);
  m_line_color[3] = static_cast<unsigned char>(rgba);
}

unsigned ContourDrawer::getContourLineColor() const {
  return (unsigned{m_line_color[0]} << 24) | (unsigned{m_line_color[1]} << 16) | (unsigned{m_line_color[2]} << 8) |
         unsigned{m_line_color[3]};
}

void ContourDrawer::setScreenDimensions(int x, int y, int width, int height) {
  // The shared projection is borrowed to build the screen rectangle's orthographic matrix, which
  // is kept in m_projection, and then restored, so other drawing sees no change.
  const matr4 saved = MyGL::getProjectionMatrix();
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::orthoProjectionX(static_cast<float>(x), static_cast<float>(x + width - 1), static_cast<float>(y + height - 1),
                         static_cast<float>(y), -200, 200);
  m_projection = MyGL::getProjectionMatrix();
  MyGL::setProjectionMatrix(&saved);
}

void ContourDrawer::draw(float zoom) {
  // Bit 1 wins: modes 1 and 257 draw bands, and only 4 draws lines.
  if (m_draw_mode & KDrawTextured) {
    drawTexturedContours();
  } else if (m_draw_mode & KDrawLines) {
    drawLines(zoom);
  }
}

bool ContourDrawer::ensureTexture() {
  // A texture of an ended context is gone with it; its name may already belong to something else.
  if (m_texture != 0 && m_texture_generation != getGLContextGeneration()) m_texture = 0;
  if (m_texture != 0) return true;
  int width = 0;
  int height = 0;
  const unsigned texture = getResourceManager()->getTexture(m_resource_texture, &width, &height, false);
  if (texture == 0) {
    algotest::logError(__FILE__, __LINE__, __func__, "Cannot load resorce texture in ContourDrawer");
    return false;
  }
  m_texture = texture;
  m_texture_generation = getGLContextGeneration();
  m_texture_width = width;
  m_texture_height = height;
  m_texture_width_pow2 = powerOfTwoNotBelow(width);
  m_texture_height_pow2 = powerOfTwoNotBelow(height);
  return true;
}

void ContourDrawer::releaseTexture() {
  if (m_texture == 0) return;
  if (m_texture_generation == getGLContextGeneration())
    getResourceManager()->releaseTexture(m_texture);
  m_texture = 0;
}

void ContourDrawer::drawTexturedContours() {
  if (!ensureTexture()) return;
  glEnable(GL_BLEND);
  MYGL_CHECK("glEnable(GL_BLEND)");
  std::vector<vect3<float>> strip;
  for (int i = 0; i < static_cast<int>(m_contours->size()); ++i) {
    // In the 257 mode only the current contour is drawn, and none when that index is -1.
    if (m_draw_mode == KDrawCurrentTextured && i != m_current_contour) continue;
    const Contour& contour = (*m_contours)[i];
    if (contour.size() < 2) continue;
    calcContourVertices(contour, strip);
    drawTexturedContour(strip);
  }
  glDisable(GL_BLEND);
  MYGL_CHECK("glDisable(GL_BLEND)");
}

void ContourDrawer::drawLines(float zoom) {
  m_last_zoom = zoom;
  // Lines are drawn opaque; the stored alpha byte is not used here.
  const algotest::ScopedDrawingColour colour(m_line_color[0], m_line_color[1], m_line_color[2], 255);
  MyGL::glLineWidth(1);
  for (const std::vector<float>& copy : m_line_copies)
    if (copy.size() >= 4) MyGL::displayPolyLineX(copy.data(), static_cast<int>(copy.size() / 2), 0);
}

void ContourDrawer::calcContourVertices(const Contour& points, std::vector<vect3<float>>& strip) const {
  strip.clear();
  const size_t n = points.size();
  if (n < 2) return;
  // A closed contour repeats its first point, so the loop visits its n-1 distinct points and wraps
  // from the last of them to screen[0].
  const bool closed = samePoint(points.front(), points.back());
  // Band half-width in screen pixels: a texture 16 pixels high pushes each side out by 8. Before
  // the texture is loaded it is 0.
  const float halfWidth = m_texture_height / 2.0f;

  std::vector<vect2<float>> screen(n);
  for (size_t i = 0; i < n; ++i) screen[i] = m_view.imageToScreen({points[i].x, points[i].y});
  auto emitPair = [&](vect2<float> p, vect2<float> offset) {
    strip.push_back(vect3<float>{p.x + offset.x, p.y + offset.y, 0} * m_projection);
    strip.push_back(vect3<float>{p.x - offset.x, p.y - offset.y, 0} * m_projection);
  };

  // incoming points backward, from the current point to the previous one, and outgoing points
  // forward, so the sum of their unit vectors bisects the corner.
  vect2<float> incoming;
  if (closed) {
    incoming = minus(screen[n - 2], screen[0]);
  } else {
    incoming = minus(screen[0], screen[1]);
    if (!isZero(incoming)) {
      const vect2<float> direction = minus(screen[1], screen[0]);
      // An open contour starts with a pair perpendicular to its first segment: a segment along
      // (10, 0) gives the offset (0, halfWidth).
      emitPair(screen[0], scaled({-direction.y, direction.x}, halfWidth / length(direction)));
    }
  }

  const size_t first = closed ? 0 : 1;
  const size_t end = closed ? n - 1 : n;
  for (size_t i = first; i < end; ++i) {
    const vect2<float> next = i + 1 < end ? screen[i + 1] : screen[0];
    const vect2<float> outgoing = minus(next, screen[i]);
    // Until an incoming direction is known the point gets no vertex, and the reversed outgoing
    // direction becomes incoming.
    if (isZero(incoming)) {
      if (!isZero(outgoing)) incoming = scaled(outgoing, -1);
      continue;
    }
    if (isZero(outgoing)) continue;
    const vect2<float> in = scaled(incoming, 1 / length(incoming));
    const vect2<float> out = scaled(outgoing, 1 / length(outgoing));
    const vect2<float> bisector = {in.x + out.x, in.y + out.y};
    if (isZero(bisector)) continue;  // straight on: the band needs no vertex here
    // Incoming (-10, 0) and outgoing (0, 10) give the bisector (-1, 1) and an offset of halfWidth
    // times (-0.707, 0.707); its length is not stretched at sharp corners.
    vect2<float> offset = scaled(bisector, halfWidth / length(bisector));
    // Keeps each offset on the positive cross-product side of the outgoing segment, the side of
    // the first pair's perpendicular, so the strip does not twist. In the case above the cross
    // product is 7.07 times halfWidth, so there is no flip.
    if (outgoing.x * offset.y - outgoing.y * offset.x < 0) offset = scaled(offset, -1);
    emitPair(screen[i], offset);
    incoming = scaled(outgoing, -1);
  }

  // Repeating the first pair joins the band of a closed contour into a ring.
  if (closed && strip.size() >= 2) {
    const vect3<float> a = strip[0];
    const vect3<float> b = strip[1];
    strip.push_back(a);
    strip.push_back(b);
  }
}

void ContourDrawer::drawTexturedContour(const std::vector<vect3<float>>& strip) const {
  if (strip.empty()) return;
  // Every first vertex of a pair samples the texture's corner, every second the far end of the
  // image's diagonal, so the band shows the image's profile along that diagonal.
  const float far = m_texture_width_pow2 > 0 ? static_cast<float>(m_texture_width) / m_texture_width_pow2 : 0;
  // s and t both get 0 on even vertices and far on odd ones: with width 100 and a power-of-two
  // width of 128, far is 0.78125.
  std::vector<float> texCoords(strip.size() * 2);
  for (size_t i = 0; i < strip.size(); ++i) texCoords[i * 2] = texCoords[i * 2 + 1] = (i % 2) * far;

  glActiveTexture(GL_TEXTURE0);
  MYGL_CHECK("glActiveTexture(GL_TEXTURE0)");
  MyGL::bindTexture(GL_TEXTURE_2D, m_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)");
  // Clamping keeps the coordinates 0 and far from blending in the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)");

  {
    const TexturedVertexArrays arrays(KSingleTextureProgram, strip.data(), texCoords.data());
    const GLint* locators = arrays.locators();
    glUniform4f(locators[KColorLoc], 1, 1, 1, 1);
    MYGL_CHECK("glUniform4f(locators[KColorLoc], 1, 1, 1, 1)");
    glUniform1i(locators[KSamplerLoc], 0);
    MYGL_CHECK("glUniform1i(locators[KSamplerLoc], 0)");
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    MYGL_CHECK("glDrawArrays(GL_TRIANGLE_STRIP, 0, count)");
  }
  glFinish();
  MYGL_CHECK("glFinish()");
}
