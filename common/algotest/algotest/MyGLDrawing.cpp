// The engine GL layer's drawing functions.
#include "algotest/algotest/MyGLDrawing.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLPrograms.h"
#include "algotest/algotest/MyGLResources.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/PushProgram.h"
#include "algotest/algotest/PushVertexBuffers.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

namespace algotest {
namespace MyGL {
namespace {

// Chooses which default program CallProgram makes current when none is. None means no fallback,
// and get() then returns null.
enum class Fallback { None, Colour, Texture };

// The program of one call: the current one, or else a default program made current for the
// length of the call (no program is current again afterwards).
class CallProgram {
 public:
  // The PushProgram scope is created only when a default program is used, and ends with this
  // object. If the default program is also null, get() returns null and the caller decides what to
  // do.
  explicit CallProgram(Fallback fallback) : m_program(getCurrentProgram()) {
    if (m_program || fallback == Fallback::None) return;
    m_program = fallback == Fallback::Texture ? getDefaultTextureProgram() : getDefaultColorProgram();
    if (m_program) m_scope.emplace(m_program);
  }

  Program* get() const { return m_program; }

 private:
  Program* m_program;
  std::optional<PushProgram> m_scope;
};

// The vertex arrays of one call, fed from client memory and disabled again when the call ends.
class VertexArrays {
 public:
  // Disables every array still enabled, so an early return or an exception between enabling and
  // drawing does not leave arrays on.
  ~VertexArrays() {
    for (GLint location : m_enabled) {
      glDisableVertexAttribArray(static_cast<GLuint>(location));
      MYGL_CHECK("glDisableVertexAttribArray(location)");
    }
  }

  // Positions (x, y, z) transformed by view · projection; nothing when the program has no input.
  void setPositions(GLint location, const std::vector<vect3<float>>& points) {
    // A negative location means the program has no such attribute.
    if (location < 0) return;
    // Points are transformed on the CPU as row vectors (point * matrix), once per call, so the
    // program receives positions already transformed.
    const matr4 viewProjection = g_view_matrix * g_projection_matrix;
    // Each array's data lives in m_data until this object is destroyed, because client-memory
    // attribute pointers are read at draw time. If m_data reallocates, moving the inner vectors
    // keeps their buffers, so earlier pointers stay valid.
    std::vector<float>& xyz = m_data.emplace_back();
    xyz.reserve(points.size() * 3);
    for (const vect3<float>& point : points) {
      const vect3<float> p = point * viewProjection;
      xyz.insert(xyz.end(), {p.x, p.y, p.z});
    }
    enable(location, 3, GL_FALSE, xyz.data(), "glVertexAttribPointer(program->getVertexLoc1(), 3, GL_FLOAT, GL_FALSE, 0, v)");
  }

  // Coordinates (s, t) taken as the point (s, t, 0) through the texture matrix.
  void setTexCoords(GLint location, const std::vector<vect2<float>>& coords, GLboolean normalised = GL_FALSE) {
    if (location < 0) return;
    std::vector<float>& st = m_data.emplace_back();
    st.reserve(coords.size() * 2);
    for (const vect2<float>& coord : coords) {
      // The texture matrix is applied with z = 0, so only its 2D part and translation affect s and
      // t.
      const vect3<float> c = vect3<float>{coord.x, coord.y, 0} * g_texture_matrix;
      st.insert(st.end(), {c.x, c.y});
    }
    enable(location, 2, normalised, st.data(), "glVertexAttribPointer(program->getTexCoordLoc(), 2, GL_FLOAT, GL_FALSE, 0, t)");
  }

  // Disables one array before the others (the order some callers rely on when they unbind).
  void disable(GLint location) {
    // Disables only the first match and forgets it, so the destructor does not disable it again.
    // An unknown location does nothing.
    for (auto it = m_enabled.begin(); it != m_enabled.end(); ++it) {
      if (*it != location) continue;
      glDisableVertexAttribArray(static_cast<GLuint>(location));
      MYGL_CHECK("glDisableVertexAttribArray(location)");
      m_enabled.erase(it);
      return;
    }
  }

 private:
  // A stride of 0 means tightly packed floats.
  void enable(GLint location, GLint components, GLboolean normalised, const float* data, const char* callText) {
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, normalised, 0, data);
    MYGL_CHECK(callText);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    MYGL_CHECK("glEnableVertexAttribArray(location)");
    m_enabled.push_back(location);
  }

  std::vector<std::vector<float>> m_data;
  std::vector<GLint> m_enabled;
};

void setColour(const Program* program) {
  // The colour uniform comes from g_color and is set only if the program declares one.
  if (program->getColorLoc1() < 0) return;
  glUniform4f(program->getColorLoc1(), g_color.x, g_color.y, g_color.z, g_color.w);
  MYGL_CHECK("glUniform4f(program->getColorLoc1(), g_color.x, g_color.y, g_color.z, g_color.w)");
}

void setSampler(GLint location, GLint unit) {
  glUniform1i(location, unit);
  MYGL_CHECK("glUniform1i(sampler_location, unit)");
}

// Leaves the given unit active.
void bindOnUnit(GLenum unit, GLuint texture) {
  glActiveTexture(unit);
  MYGL_CHECK("glActiveTexture(unit)");
  glBindTexture(GL_TEXTURE_2D, texture);
  MYGL_CHECK("glBindTexture(GL_TEXTURE_2D, texture)");
}

// Two triangles, 0-1-2 and 0-2-3, over the corners in rectCorners order: top-left, top-right,
// bottom-right, bottom-left.
constexpr GLubyte KRectIndices[6] = {0, 1, 2, 0, 2, 3};

std::vector<vect3<float>> rectCorners(float x, float y, float w, float h, float z) {
  return {{x, y, z}, {x + w, y, z}, {x + w, y + h, z}, {x, y + h, z}};
}

// (s0, t0) goes to corner (x, y) and (s1, t1) to (x + w, y + h).
std::vector<vect2<float>> rectCoords(float s0, float t0, float s1, float t1) {
  return {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
}

void drawRect() {
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, KRectIndices);
  MYGL_CHECK("glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, vert_coord_indices)");
}

// Draws colour only; no texture coordinates are fed.
void drawArrays(GLenum type, const std::vector<vect3<float>>& points, Program* program) {
  VertexArrays arrays;
  arrays.setPositions(program->getVertexLoc1(), points);
  setColour(program);
  glDrawArrays(type, 0, static_cast<GLsizei>(points.size()));
  MYGL_CHECK("glDrawArrays(type, 0, count)");
}

}  // namespace

void displayRectF(float x, float y, float w, float h, float z, GLuint texture, float s0, float t0, float s1, float t1) {
  PushVertexBuffers vertexBuffers;
  // A textured call falls back to the default texture program, an untextured one to the colour
  // program. Having neither ends the process.
  const CallProgram program(texture ? Fallback::Texture : Fallback::Colour);
  if (!program.get()) {
    logError(__FILE__, __LINE__, "displayRectF", "No program to draw a rectangle with");
    std::abort();
  }
  ALGOTEST_ASSERT(program.get()->getProgramId() != 0);

  // A texture is bound only if the program samples one. It is unbound from unit 0 after the inner
  // block has disabled the arrays.
  const bool bindsTexture = texture != 0 && program.get()->getTexSamplerLoc1() >= 0;
  if (bindsTexture) {
    bindOnUnit(GL_TEXTURE0, texture);
    setSampler(program.get()->getTexSamplerLoc1(), 0);
  }
  {
    VertexArrays arrays;
    arrays.setPositions(program.get()->getVertexLoc1(), rectCorners(x, y, w, h, z));
    arrays.setTexCoords(program.get()->getTexCoordLoc1(), rectCoords(s0, t0, s1, t1));
    setColour(program.get());
    drawRect();
  }
  if (bindsTexture) bindOnUnit(GL_TEXTURE0, 0);
}

void displayRectX(float x, float y, float w, float h, float z, GLuint texture, float s0, float t0, float s1, float t1) {
  // Forwards unchanged.
  displayRectF(x, y, w, h, z, texture, s0, t0, s1, t1);
}

void displayDoubleTexRectF(float x, float y, float w, float h, float z, GLuint texture1, float s10, float t10,
                           float s11, float t11, GLuint texture2, float s20, float t20, float s21, float t21) {
  PushVertexBuffers vertexBuffers;
  // Unlike displayRectF, there is no fallback: without a current program nothing is drawn.
  Program* program = getCurrentProgram();
  if (!program) return;

  if (texture1 && program->getTexSamplerLoc1() >= 0) {
    bindOnUnit(GL_TEXTURE0, texture1);
    setSampler(program->getTexSamplerLoc1(), 0);
  }
  if (texture2 && program->getTexSamplerLoc2() >= 0) {
    bindOnUnit(GL_TEXTURE1, texture2);
    setSampler(program->getTexSamplerLoc2(), 1);
  }
  {
    VertexArrays arrays;
    arrays.setPositions(program->getVertexLoc1(), rectCorners(x, y, w, h, z));
    arrays.setTexCoords(program->getTexCoordLoc1(), rectCoords(s10, t10, s11, t11));
    arrays.setTexCoords(program->getTexCoordLoc2(), rectCoords(s20, t20, s21, t21));
    setColour(program);
    drawRect();
  }
  // Both units are unbound whether or not they were bound, with unit 1 first so that unit 0 is
  // left active.
  bindOnUnit(GL_TEXTURE1, 0);
  bindOnUnit(GL_TEXTURE0, 0);
}

void displayTriangleStripI(const std::vector<vect2<int>>& coordinates, GLuint tex,
                           const std::vector<vect2<float>>* texture_coordinates) {
  // A textured strip needs one texture coordinate per point.
  ALGOTEST_ASSERT((!tex || (texture_coordinates && texture_coordinates->size() == coordinates.size())));
  const CallProgram program(tex ? Fallback::Texture : Fallback::Colour);
  if (!program.get()) return;

  std::vector<vect3<float>> points;
  points.reserve(coordinates.size());
  for (const vect2<int>& p : coordinates) points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0});
  if (program.get()->getTexSamplerLoc1() >= 0) {
    // Binds on whichever unit is currently active, even when tex is 0.
    glBindTexture(GL_TEXTURE_2D, tex);
    MYGL_CHECK("glBindTexture(GL_TEXTURE_2D, tex)");
    setSampler(program.get()->getTexSamplerLoc1(), 0);
  }
  {
    VertexArrays arrays;
    arrays.setPositions(program.get()->getVertexLoc1(), points);
    if (texture_coordinates) arrays.setTexCoords(program.get()->getTexCoordLoc1(), *texture_coordinates);
    setColour(program.get());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(points.size()));
    MYGL_CHECK("glDrawArrays(GL_TRIANGLE_STRIP, 0, coordinates.size())");
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  MYGL_CHECK("glBindTexture(GL_TEXTURE_2D, 0)");
}

void displayPolyLineF(const std::vector<vect2<float>>& points, float z) {
  PushVertexBuffers vertexBuffers;
  const CallProgram program(Fallback::Colour);
  if (!program.get()) return;
  std::vector<vect3<float>> xyz;
  xyz.reserve(points.size());
  // The same z is given to every point.
  for (const vect2<float>& p : points) xyz.push_back({p.x, p.y, z});
  drawArrays(GL_LINE_STRIP, xyz, program.get());
}

void displayArrayOfType(const vect3<float>* points, int count, GLenum type) {
  PushVertexBuffers vertexBuffers;
  const CallProgram program(Fallback::Colour);
  if (!program.get()) return;
  // Copies count points from the pointer into a vector.
  drawArrays(type, std::vector<vect3<float>>(points, points + count), program.get());
}

void displayEllipseF(const vect2<float>& center, const vect2<float>& axis, float radius, float z, int count) {
  if (count < 1) return;
  const float axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y);
  // The minor half-axis is axis turned a quarter turn and scaled to length radius. Axis (10, 0)
  // with radius 5 gives minor (0, 5), so the points are center + cos·(10, 0) + sin·(0, 5).
  const vect2<float> minor{-axis.y * radius / axisLength, axis.x * radius / axisLength};
  std::vector<vect2<float>> outline(static_cast<size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    // 6.2831855f is 2π in float. There are count + 1 points, giving count segments.
    const float angle = static_cast<float>(i) * 6.2831855f / static_cast<float>(count);
    const float c = std::cos(angle), s = std::sin(angle);
    outline[i] = {center.x + c * axis.x + s * minor.x, center.y + c * axis.y + s * minor.y};
  }
  outline[count] = outline[0];  // closed exactly, whatever the rounding of the last angle
  displayPolyLineF(outline, z);
}

void displayEllipseI(const vect2<int>& center, const vect2<int>& axis, int radius, int z, int count) {
  // Integer arguments converted to float and forwarded.
  displayEllipseF({static_cast<float>(center.x), static_cast<float>(center.y)},
                  {static_cast<float>(axis.x), static_cast<float>(axis.y)}, static_cast<float>(radius),
                  static_cast<float>(z), count);
}

void displayArrayWithTextures(GLenum type, const std::vector<vect3<float>>& vertices,
                              const std::vector<GLuint>& textures,
                              const std::vector<std::vector<vect2<float>>>& texs_coords) {
  const size_t num_vertexes = vertices.size();
  ALGOTEST_ASSERT(textures.size() == texs_coords.size());
  for (size_t i = 0; i < texs_coords.size(); ++i) ALGOTEST_ASSERT(texs_coords[i].size() == num_vertexes);
  ALGOTEST_ASSERT(textures.size() <= 3);

  PushVertexBuffers vertexBuffers;
  const CallProgram program(Fallback::Colour);
  if (!program.get()) return;
  Program* p = program.get();
  // Index j of these tables belongs to texture j and coordinate set j.
  const GLint coordLocations[3] = {p->getTexCoordLoc1(), p->getTexCoordLoc2(), p->getTexCoordLoc3()};
  const GLint samplerLocations[3] = {p->getTexSamplerLoc1(), p->getTexSamplerLoc2(), p->getTexSamplerLoc3()};

  VertexArrays arrays;
  arrays.setPositions(p->getVertexLoc1(), vertices);
  for (size_t i = 0; i < texs_coords.size(); ++i) arrays.setTexCoords(coordLocations[i], texs_coords[i], GL_TRUE);
  for (size_t j = 0; j < textures.size(); ++j) {
    if (!textures[j] || samplerLocations[j] < 0) continue;
    bindOnUnit(GL_TEXTURE0 + static_cast<GLenum>(j), textures[j]);
    // Unit 0 is made active again after each binding.
    glActiveTexture(GL_TEXTURE0);
    MYGL_CHECK("glActiveTexture(GL_TEXTURE0)");
    setSampler(samplerLocations[j], static_cast<GLint>(j));
  }
  glDrawArrays(type, 0, static_cast<GLsizei>(num_vertexes));
  MYGL_CHECK("glDrawArrays(type, 0, num_vertexes)");

  // Coordinate arrays are disabled before the textures are unbound, and the textures are unbound
  // from the highest unit down to unit 0. The position array is disabled last, by the destructor.
  for (size_t i = 0; i < texs_coords.size(); ++i) arrays.disable(coordLocations[i]);
  for (size_t j = textures.size(); j-- > 0;) bindOnUnit(GL_TEXTURE0 + static_cast<GLenum>(j), 0);
}

void drawBitmapTextI(int x, int y, int z, const std::string& text, GLuint texture, float scale) {
  // Glyphs are alpha-blended over what is already drawn. Blending is switched off at the end
  // whatever its state was before.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  MYGL_CHECK("glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)");
  // The text program stays current for the whole string, so each displayRectF call below uses it
  // instead of a fallback.
  const PushProgram textProgram(getTextProgram());
  // Without a texture argument the global font texture is used.
  const GLuint glyphs = texture ? texture : g_font_texture;
  if (!glyphs) return;

  // The font texture is a 16 x 16 grid of cells starting at code 32. 'A' (65) is cell 33, which is
  // column 1 and row 2, giving s from 1/16 to 1.875/16 and t from 2/16 to 3/16. On screen each
  // glyph is 12 x 16 units times scale.
  constexpr int KCells = 16, KGlyphWidth = 12, KGlyphHeight = 16;
  int line = 0, column = 0;
  for (const char ch : text) {
    if (ch == '\n') {
      ++line;
      column = 0;
      continue;
    }
    const int code = static_cast<unsigned char>(ch);
    // Bytes outside 32 to 127 draw nothing.
    if (code >= 32 && code <= 127) {
      const int cell = code - 32;
      const float cellColumn = static_cast<float>(cell % KCells), cellRow = static_cast<float>(cell / KCells);
      // A glyph uses 14/16 of its cell's width.
      displayRectF(static_cast<float>(x) + static_cast<float>(KGlyphWidth * column) * scale,
                   static_cast<float>(y) + static_cast<float>(KGlyphHeight * line) * scale, KGlyphWidth * scale,
                   KGlyphHeight * scale, static_cast<float>(z), glyphs, cellColumn / KCells, cellRow / KCells,
                   (cellColumn + 0.875f) / KCells, (cellRow + 1) / KCells);
    }
    // Every character other than a newline advances the column, including those not drawn.
    ++column;
  }
  glDisable(GL_BLEND);
  MYGL_CHECK("glDisable(GL_BLEND)");
}

}  // namespace MyGL
}  // namespace algotest
