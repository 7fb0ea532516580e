// The editor's GL wrapper: matrices, colour, framebuffers, textures and the numbered-program primitives.
#include "OpenGL/GLUtils/MyGL.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/GLUtils/ProgramLocators.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/MyGLTextures.h"
#include "algotest/algotest/PushVertexBuffers.h"
#include "algotest/algotest/algotest_log.h"

namespace {

using algotest::g_color;
using algotest::g_projection_matrix;
using algotest::g_texture_matrix;
using algotest::g_view_matrix;
using algotest::MyGL::checkGLError;
using algotest::MyGL::checkUnhandledGLErrors;

// Saved copies of the view matrix only. g_matrixStackTop counts the saved entries and stays within
// 0..KMatrixStackDepth.
matr4 g_matrixStack[MyGL::KMatrixStackDepth];
int g_matrixStackTop = 0;

// The shared matrix a fixed-function matrix mode names. Any other mode is a programming error.
matr4& matrixOfMode(GLenum mode, const char* function) {
  switch (mode) {
    case GL_MODELVIEW:
      return g_view_matrix;
    case GL_PROJECTION:
      return g_projection_matrix;
    case GL_TEXTURE:
      return g_texture_matrix;
  }
  // The mode is logged in hex and the process ends, so a caller never receives a reference for an
  // unknown mode.
  algotest::logError(__FILE__, __LINE__, function, "Matrix mode 0x%x is not GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE",
                     mode);
  std::abort();
}

// The primitives draw only once the platform reports an OpenGL ES 2 or later context.
bool hasDrawingContext() {
  const int version = getOpenGLVersion();
  // Only versions 2, 3 and 4 pass. With 0, 1 or anything above 4, every primitive that checks this
  // returns without drawing.
  return version >= 2 && version <= 4;
}

// With the corners ordered as RectCorners lays them out, triangles (0,1,2) and (0,2,3) share the
// diagonal from (x, y) to (x+w, y+h).
constexpr GLubyte KRectIndices[6] = {0, 1, 2, 0, 2, 3};

// One draw with a numbered program: makes it current (a GL error on the way is fatal), feeds its
// attributes and uniforms by the locator table, transforms positions on the processor by
// view · projection, and disables the arrays it enabled when it ends, since they point at vertex
// data that lives only during the call.
class NumberedProgramDraw {
 public:
  // m_locators is the address of the program's row, not a copy. The values that useProgram fills
  // in when it builds the program are therefore seen through it.
  explicit NumberedProgramDraw(EProgramsId program) : m_locators(g_locators[program]) { MyGL::useProgram(program); }

  ~NumberedProgramDraw() {
    // Only the locations that setArray enabled are disabled here. Uniforms need no undoing.
    for (GLint location : m_enabled) {
      glDisableVertexAttribArray(static_cast<GLuint>(location));
      checkGLError("", __LINE__, "glDisableVertexAttribArray(location)");
    }
  }

  NumberedProgramDraw(const NumberedProgramDraw&) = delete;
  NumberedProgramDraw& operator=(const NumberedProgramDraw&) = delete;

  // Positions (x, y, z) in the current matrices; the transformed copy lives as long as the draw.
  void setPositions(const float* xyz, int count) {
    // Each point is a row vector multiplied by the product view · projection, so the view matrix
    // acts first. The result is written to the GL in clip coordinates.
    const matr4 viewProjection = g_view_matrix * g_projection_matrix;
    m_positions.resize(static_cast<size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
      const vect3<float> p = vect3<float>{xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]} * viewProjection;
      m_positions[i * 3] = p.x;
      m_positions[i * 3 + 1] = p.y;
      m_positions[i * 3 + 2] = p.z;
    }
    // The GL is given the transformed copy, not xyz. That copy lives in m_positions until the
    // destructor has disabled the array.
    setArray(KVertexLoc, 3, m_positions.data(), "glVertexAttribPointer(locators[KVertexLoc], 3, GL_FLOAT, GL_FALSE, 0, v)");
  }

  // A set of (s, t) pairs, one per vertex; the caller keeps it alive during the draw.
  void setTexCoords(int slot, const float* st) {
    setArray(slot, 2, st, "glVertexAttribPointer(locators[slot], 2, GL_FLOAT, GL_FALSE, 0, texcoords)");
  }

  void setColour() {
    // The colour comes from the shared g_color that color4ub sets.
    glUniform4f(m_locators[KColorLoc], g_color.x, g_color.y, g_color.z, g_color.w);
    checkGLError("", __LINE__, "glUniform4f(locators[KColorLoc], g_color.x, g_color.y, g_color.z, g_color.w)");
  }

  void setInt(int slot, GLint value) {
    // slot is an index into the locator row, not a GL location. A location of -1 is ignored by the
    // GL, so a program without the uniform draws unaffected.
    glUniform1i(m_locators[slot], value);
    checkGLError("", __LINE__, "glUniform1i(locators[slot], value)");
  }

  void setFloat(int slot, float value) {
    glUniform1f(m_locators[slot], value);
    checkGLError("", __LINE__, "glUniform1f(locators[slot], value)");
  }

  void setVec2(int slot, float x, float y) {
    glUniform2f(m_locators[slot], x, y);
    checkGLError("", __LINE__, "glUniform2f(locators[slot], x, y)");
  }

  void drawRect() {
    // Six byte indices from KRectIndices, read from client memory during the call.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, KRectIndices);
    checkGLError("", __LINE__, "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, vert_coord_indices)");
  }

 private:
  void setArray(int slot, GLint components, const float* data, const char* callText) {
    const GLint location = m_locators[slot];
    if (location < 0) return;  // the program does not read this input
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, 0, data);
    checkGLError("", __LINE__, callText);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    checkGLError("", __LINE__, "glEnableVertexAttribArray(location)");
    // Recorded so the destructor can disable the location when the draw ends.
    m_enabled.push_back(location);
  }

  const GLint* m_locators;
  std::vector<float> m_positions;
  std::vector<GLint> m_enabled;
};

// The corners of a rectangle at depth z, in drawing order.
struct RectCorners {
  // For example, x=10, y=20, w=30, h=40 gives (10,20), (40,20), (40,60), (10,60).
  RectCorners(float x, float y, float w, float h, float z)
      : xyz{x, y, z, x + w, y, z, x + w, y + h, z, x, y + h, z} {}
  float xyz[12];
};

struct RectTexCoords {
  // Same corner order as RectCorners: (s0, t0) lands on (x, y) and (s1, t1) on (x+w, y+h).
  RectTexCoords(float s0, float t0, float s1, float t1) : st{s0, t0, s1, t0, s1, t1, s0, t1} {}
  float st[8];
};

// Acts on the texture bound to the active unit, so callers bind it first.
void setLinearFilters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  checkGLError("", __LINE__, "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  checkGLError("", __LINE__, "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)");
}

void bindOnUnit(GLenum unit, GLuint texture) {
  // Leaves the given unit active, and later texture-parameter calls apply to it; renderCloneStamp
  // depends on this.
  glActiveTexture(unit);
  checkGLError("", __LINE__, "glActiveTexture(unit)");
  glBindTexture(GL_TEXTURE_2D, texture);
  checkGLError("", __LINE__, "glBindTexture(GL_TEXTURE_2D, texture)");
}

void setWrap(GLint wrap) {
  // Both axes receive the same wrap mode on the texture bound to the active unit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  checkGLError("", __LINE__, "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  checkGLError("", __LINE__, "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap)");
}

// Writes colour but not alpha, blended by the source's alpha.
void blendColourOnly() {
  // The target's alpha channel keeps its value while red, green and blue are blended.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  checkGLError("", __LINE__, "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)");
}

}  // namespace

void MyGL::pushMatrix() {
  // A push beyond KMatrixStackDepth saves nothing. A pop on an empty stack leaves the view matrix
  // as it is.
  if (g_matrixStackTop < KMatrixStackDepth) g_matrixStack[g_matrixStackTop++] = g_view_matrix;
}

void MyGL::popMatrix() {
  if (g_matrixStackTop > 0) g_view_matrix = g_matrixStack[--g_matrixStackTop];
}

// The X variants below forward unchanged to the F ones.
void MyGL::translateF(float x, float y, float z) { g_view_matrix.multiplyLeft(shiftMatrix(x, y, z)); }

void MyGL::translateX(float x, float y, float z) { translateF(x, y, z); }

void MyGL::scaleF(float x, float y, float z) { g_view_matrix.multiplyLeft(scaleMatrix(x, y, z)); }

void MyGL::scaleX(float x, float y, float z) { scaleF(x, y, z); }

matr4 MyGL::getProjectionMatrix() { return g_projection_matrix; }

matr4 MyGL::getViewMatrix() { return g_view_matrix; }

matr4 MyGL::getTextureMatrix() { return g_texture_matrix; }

// The setters read through the pointer, so it must not be null.
void MyGL::setProjectionMatrix(const matr4* matrix) { g_projection_matrix = *matrix; }

void MyGL::setViewMatrix(const matr4* matrix) { g_view_matrix = *matrix; }

void MyGL::setTextureMatrix(const matr4* matrix) { g_texture_matrix = *matrix; }

void MyGL::setIdentityMatrix(GLenum mode) {
  checkUnhandledGLErrors();
  // Errors pending from earlier GL calls are checked before the matrix is touched.
  matrixOfMode(mode, "setIdentityMatrix") = identityMatrix();
}

void MyGL::transform(GLenum mode, const matr4& M) {
  checkUnhandledGLErrors();
  matrixOfMode(mode, "transform").multiplyLeft(M);
}

// For example, l=0 and r=320 give ortho(0,0)=2/320 and ortho(3,0)=-1, so x=0 maps to -1 and x=320
// maps to +1.
void MyGL::orthoProjectionX(float l, float r, float b, float t, float n, float f) {
  checkUnhandledGLErrors();
  matr4 ortho = identityMatrix();
  ortho(0, 0) = 2 / (r - l);
  ortho(1, 1) = 2 / (t - b);
  ortho(2, 2) = 2 / (f - n);  // depth n maps to -1 and f to +1
  ortho(3, 0) = (l + r) / (l - r);
  ortho(3, 1) = (b + t) / (b - t);
  ortho(3, 2) = (n + f) / (n - f);
  g_projection_matrix.multiplyLeft(ortho);
}

void MyGL::color4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  checkUnhandledGLErrors();
  algotest::MyGL::color4ub(r, g, b, a);
}

vect4<float> MyGL::getColor4ub() { return algotest::MyGL::getColor4ub(); }

void MyGL::useProgram(EProgramsId id) {
  checkUnhandledGLErrors();
  // Indexing g_programs may build the program. If it did not link, the stored id is 0 and no
  // program is in use.
  glUseProgram(*g_programs[id]);
  checkUnhandledGLErrors();
}

void MyGL::glLineWidth(float width) { ::glLineWidth(width); }

void MyGL::checkUnhandledGLErrors() { algotest::MyGL::checkUnhandledGLErrors(); }

bool MyGL::checkFramebufferStatus() {
  checkUnhandledGLErrors();
  // True only for GL_FRAMEBUFFER_COMPLETE. Any incomplete status gives false.
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GLuint MyGL::getCurrentFramebuffer() {
  checkUnhandledGLErrors();
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  return static_cast<GLuint>(framebuffer);
}

void MyGL::genFramebuffers(GLsizei n, GLuint* framebuffers) {
  checkUnhandledGLErrors();
  glGenFramebuffers(n, framebuffers);
  checkGLError("", __LINE__, "glGenFramebuffers(n, framebuffers)");
}

void MyGL::bindFramebuffer(GLuint framebuffer) {
  checkUnhandledGLErrors();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  checkGLError("", __LINE__, "glBindFramebuffer(GL_FRAMEBUFFER, framebuffer)");
}

void MyGL::deleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
  checkUnhandledGLErrors();
  glDeleteFramebuffers(n, framebuffers);
  checkGLError("", __LINE__, "glDeleteFramebuffers(n, framebuffers)");
}

void MyGL::framebufferTexture2D(GLenum textarget, GLuint texture, GLint level) {
  checkUnhandledGLErrors();
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, textarget, texture, level);
  checkGLError("", __LINE__, "glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, textarget, texture, level)");
}

void MyGL::glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* dst) {
  checkUnhandledGLErrors();
  algotest::logError(__FILE__, __LINE__, "glReadPixels", "TODO: Optimize reading %d x %d texture (%s)", width, height, "");
  ::glReadPixels(x, y, width, height, format, type, dst);
  checkUnhandledGLErrors();
}

void MyGL::genTextures(GLsizei n, GLuint* textures) { algotest::MyGL::genTextures(n, textures); }

void MyGL::deleteTextures(GLsizei n, const GLuint* textures) { algotest::MyGL::deleteTextures(n, textures); }

void MyGL::deleteTextures(GLsizei n, GLuint* textures) {
  algotest::MyGL::deleteTextures(n, textures);
  // Zeroes the caller's names after deleting them, so they cannot be bound or deleted again by
  // mistake. The const overload leaves them as they are.
  std::fill(textures, textures + n, 0u);
}

void MyGL::bindTexture(GLenum target, GLuint texture) { algotest::MyGL::bindTexture(target, texture); }

GLuint MyGL::createRGBATexture(int width, int height, const void* pixels) {
  return algotest::MyGL::createRGBATexture(width, height, pixels);
}

GLuint MyGL::createTexture(GLenum format, GLenum type, const void* pixels, int width, int height, int alignment) {
  return algotest::MyGL::createTexture(format, type, pixels, width, height, alignment);
}

bool MyGL::texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                      GLenum format, GLenum type, const void* pixels) {
  checkUnhandledGLErrors();
  // Drains any errors still queued, so the check after glTexImage2D sees only that call's error,
  // for example a bad size or running out of memory.
  while (glGetError() != GL_NO_ERROR) {
  }
  glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
  return glGetError() == GL_NO_ERROR;
}

void MyGL::readRGBATexture(GLuint texture, int width, int height, void* dst) {
  algotest::MyGL::readRGBATexture(texture, width, height, static_cast<uint8_t*>(dst));
}

void MyGL::displayRectX(float x, float y, float w, float h, float z, float s0, float t0, float s1, float t1,
                        EProgramsId program, int unit) {
  checkUnhandledGLErrors();
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  const RectCorners corners(x, y, w, h, z);
  const RectTexCoords texCoords(s0, t0, s1, t1);
  // Declared after the corner and texture-coordinate arrays, so it is destroyed first and its
  // arrays are disabled while their data still exist.
  NumberedProgramDraw draw(program);
  draw.setPositions(corners.xyz, 4);
  draw.setTexCoords(KTexCoordLoc, texCoords.st);
  draw.setColour();
  // unit is the index of the texture unit the sampler reads, for example 0 for GL_TEXTURE0.
  draw.setInt(KSamplerLoc, unit);
  draw.drawRect();
}

void MyGL::displayCircleLoupe(float x, float y, float w, float h, float z, float s0, float t0, float s1, float t1,
                              float radius, float offset, EProgramsId program) {
  const RectCorners corners(x, y, w, h, z);
  const RectTexCoords texCoords(s0, t0, s1, t1);
  NumberedProgramDraw draw(program);
  draw.setPositions(corners.xyz, 4);
  draw.setTexCoords(KTexCoordLoc, texCoords.st);
  // Samples unit 0, with the radius in KParameter and the offset in both components of
  // KEffParam0Loc.
  draw.setInt(KSamplerLoc, 0);
  draw.setFloat(KParameter, radius);
  draw.setVec2(KEffParam0Loc, offset, offset);
  draw.drawRect();
}

void MyGL::displayCircleF(float x, float y, float w, float h, float z, EProgramsId program) {
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  const RectCorners corners(x, y, w, h, z);
  // Texture coordinates span 0..1 across the rectangle, which gives the program a unit square to
  // shape the circle in.
  const RectTexCoords texCoords(0, 0, 1, 1);
  NumberedProgramDraw draw(program);
  draw.setPositions(corners.xyz, 4);
  draw.setTexCoords(KTexCoordLoc, texCoords.st);
  draw.setColour();
  draw.drawRect();
}

void MyGL::displayRectF(float x, float y, float w, float h, float z, EProgramsId program) {
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  const RectCorners corners(x, y, w, h, z);
  NumberedProgramDraw draw(program);
  draw.setPositions(corners.xyz, 4);
  draw.setColour();
  draw.drawRect();
}

// An untextured fill in the current colour with KNoTexProgram.
void MyGL::displayRectX(float x, float y, float w, float h, float z) { displayRectF(x, y, w, h, z, KNoTexProgram); }

void MyGL::displayMultiRectX(const std::vector<float>& rects, float z) {
  // Four floats per rectangle (x, y, w, h). A length that is not a multiple of four ends the
  // process before anything is drawn.
  if (rects.size() % 4 != 0) {
    algotest::logError(__FILE__, __LINE__, "displayMultiRectX", "Bad MultiRect array!");
    std::abort();
  }
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  // 16-bit indices address 65536 corners: longer lists are drawn in batches of that many.
  constexpr size_t KRectsPerBatch = 16384;
  const size_t rectCount = rects.size() / 4;
  std::vector<float> corners;
  std::vector<GLushort> indices;
  for (size_t first = 0; first < rectCount; first += KRectsPerBatch) {
    // For example, 20000 rectangles make one batch of 16384 and a second of 3616.
    const size_t count = std::min(KRectsPerBatch, rectCount - first);
    corners.clear();
    indices.clear();
    for (size_t k = 0; k < count; ++k) {
      const float* r = &rects[(first + k) * 4];
      const RectCorners rect(r[0], r[1], r[2], r[3], z);
      corners.insert(corners.end(), std::begin(rect.xyz), std::end(rect.xyz));
      // Indices restart at 0 in each batch. The last corner of a full batch is 16383 * 4 + 3 =
      // 65535.
      for (GLubyte corner : KRectIndices) indices.push_back(static_cast<GLushort>(k * 4 + corner));
    }
    // A new draw per batch disables its arrays at the end of each pass. The next pass can then
    // clear the vectors safely.
    NumberedProgramDraw draw(KNoTexProgram);
    draw.setPositions(corners.data(), static_cast<int>(count * 4));
    draw.setColour();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
    checkGLError("", __LINE__, "glDrawElements(GL_TRIANGLES, num_indices, GL_UNSIGNED_SHORT, indices)");
  }
}

void MyGL::displayLineX(float x1, float y1, float x2, float y2, float z, float width) {
  if (!hasDrawingContext()) return;
  const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  // A zero-length line returns here, before the division by length.
  if (length == 0) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  // (h, g) is half the width across the line. For example, (0,0) to (10,0) with width 2 gives h=0
  // and g=-1, so the corners are (0,-1), (0,1), (10,1), (10,-1).
  const float h = (y2 - y1) / length * width * 0.5f;
  const float g = (x1 - x2) / length * width * 0.5f;
  const float corners[12] = {x1 + h, y1 + g, z, x1 - h, y1 - g, z, x2 - h, y2 - g, z, x2 + h, y2 + g, z};
  NumberedProgramDraw draw(KNoTexProgram);
  draw.setPositions(corners, 4);
  draw.setColour();
  draw.drawRect();
}

void MyGL::displayPolyLineX(const float* xy, int n, float z) {
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  std::vector<float> xyz;
  xyz.reserve(static_cast<size_t>(n) * 3);
  // Each (x, y) pair gets the shared z, so setPositions can read triples.
  for (int i = 0; i < n; ++i) xyz.insert(xyz.end(), {xy[i * 2], xy[i * 2 + 1], z});
  NumberedProgramDraw draw(KNoTexProgram);
  draw.setPositions(xyz.data(), n);
  draw.setColour();
  // One strip through all n points, drawing n-1 segments. Fewer than two points draw nothing.
  glDrawArrays(GL_LINE_STRIP, 0, n);
  checkGLError("", __LINE__, "glDrawArrays(GL_LINE_STRIP, 0, n)");
}

void MyGL::renderCloneStamp(float x, float y, float w, float h, float z, GLuint texture1, float s10, float t10,
                            float s11, float t11, GLuint texture2, float s20, float t20, float s21, float t21,
                            ECloneStampType type, GLuint texture3, float s30, float t30, float s31, float t31,
                            EProgramsId program) {
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  // The third texture is used only with a program other than KDoubleTexProgram and a nonzero
  // texture3.
  const bool useThirdTexture = program != KDoubleTexProgram && texture3 != 0;
  if (useThirdTexture) {
    // Unit 2 is bound before units 0 and 1 so that unit 1 is the active unit when the wrap is set
    // below.
    bindOnUnit(GL_TEXTURE2, texture3);
    setLinearFilters();
  }
  bindOnUnit(GL_TEXTURE0, texture1);
  setLinearFilters();
  bindOnUnit(GL_TEXTURE1, texture2);
  setLinearFilters();

  // Unit 1 stays active: the wrap mode belongs to the cloned texture.
  if (type == KCloneBlendedRepeat) {
    setWrap(GL_REPEAT);
    blendColourOnly();
  } else {
    setWrap(GL_CLAMP_TO_EDGE);
    // A type other than the three named ones keeps the clamp and leaves the colour mask and
    // blending as they were.
    if (type == KCloneLayer) {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDisable(GL_BLEND);
    } else if (type == KCloneBlended) {
      blendColourOnly();
    }
  }

  {
    // The inner block destroys the draw, disabling its arrays, before the texture and blend state
    // are restored below.
    const RectCorners corners(x, y, w, h, z);
    const RectTexCoords first(s10, t10, s11, t11), second(s20, t20, s21, t21), third(s30, t30, s31, t31);
    NumberedProgramDraw draw(program);
    draw.setPositions(corners.xyz, 4);
    draw.setTexCoords(KTexCoordLoc, first.st);
    draw.setTexCoords(KTexCoordLoc2, second.st);
    if (useThirdTexture) {
      draw.setTexCoords(KTexCoordLoc3, third.st);
      draw.setInt(KSamplerLoc3, 2);
    }
    draw.setInt(KSamplerLoc, 0);
    draw.setInt(KSamplerLoc2, 1);
    // 1 only for KCloneLayer, 0 for every other type.
    draw.setFloat(KAlphaTestLoc, type == KCloneLayer ? 1.0f : 0.0f);
    draw.drawRect();
  }

  if (useThirdTexture) bindOnUnit(GL_TEXTURE2, 0);
  glActiveTexture(GL_TEXTURE1);
  // The wrap of the cloned texture is reset to the clamp before it is unbound from unit 1.
  setWrap(GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Unit 0 is left active, with nothing bound on units 0 to 2, all channels writable and blending
  // off.
  bindOnUnit(GL_TEXTURE0, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
  checkGLError("", __LINE__, "glDisable(GL_BLEND)");
}

// Draws n vertices given as xyz triples in any GL primitive mode, for example GL_TRIANGLES, in the
// current colour.
void renderArrayOfType(const float* xyz, int n, GLenum type) {
  if (!hasDrawingContext()) return;
  algotest::MyGL::PushVertexBuffers vertexBuffers;
  NumberedProgramDraw draw(KNoTexProgram);
  draw.setPositions(xyz, n);
  draw.setColour();
  glDrawArrays(type, 0, n);
  checkGLError("", __LINE__, "glDrawArrays(type, 0, n)");
}
