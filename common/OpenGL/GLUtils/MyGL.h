// The editor's fixed-function-style facade over OpenGL ES 2: matrices, colour and the numbered programs.
#pragma once

#include <GLES2/gl2.h>

#include <vector>

#include "OpenGL/GLUtils/EProgramsId.h"
#include "algotest/mathutils/matr4.h"
#include "algotest/mathutils/vect.h"

// The matrix modes of the fixed-function GL, which OpenGL ES 2 no longer defines.
#ifndef GL_MODELVIEW
#define GL_MODELVIEW 0x1700
#endif
#ifndef GL_PROJECTION
#define GL_PROJECTION 0x1701
#endif
#ifndef GL_TEXTURE
#define GL_TEXTURE 0x1702
#endif

// How a clone-stamp dab is laid onto the target.
enum ECloneStampType {
  KCloneBlended = 0,        // colour blended by the dab's alpha, the target's alpha kept
  KCloneLayer = 1,          // all four channels replaced
  KCloneBlendedRepeat = 2,  // as KCloneBlended, with the source texture repeated
};

// What the editor core, the tools, the selection drawers and the texture renderer draw with.
// It keeps no matrices of its own: the view, projection and texture matrices and the colour are
// the engine GL layer's process-wide state, so both layers always see the same transform. Only
// the stack of saved view matrices is its own. Every vertex is transformed on the processor by
// view · projection; the shaders apply no matrix.
//
// Not thread-safe: callers run on the thread where the GL context is current and hold the
// process-wide GL lock. Operations that start GL work first check for GL errors left pending by
// earlier code and end the process when they find any.
class MyGL {
 public:
  static constexpr int KMatrixStackDepth = 32;

  // Matrices. A push beyond the stack's depth and a pop of an empty stack are ignored.
  static void pushMatrix();
  static void popMatrix();
  // view = shiftMatrix(x, y, z) · view; the two names behave alike.
  static void translateF(float x, float y, float z);
  static void translateX(float x, float y, float z);
  // view = scaleMatrix(x, y, z) · view; the two names behave alike.
  static void scaleF(float x, float y, float z);
  static void scaleX(float x, float y, float z);
  static matr4 getProjectionMatrix();
  static matr4 getViewMatrix();
  static matr4 getTextureMatrix();
  static void setProjectionMatrix(const matr4* matrix);
  static void setViewMatrix(const matr4* matrix);
  static void setTextureMatrix(const matr4* matrix);
  // mode is GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE; any other ends the process.
  static void setIdentityMatrix(GLenum mode);
  // The mode's matrix = M · matrix.
  static void transform(GLenum mode, const matr4& M);
  // projection = O · projection, with depth n mapped to -1 and f to +1.
  static void orthoProjectionX(float l, float r, float b, float t, float n, float f);

  // Colour, programs and GL state.
  static void color4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  // The colour in 0..255, the inverse of color4ub: callers save the colour with it.
  static vect4<float> getColor4ub();
  // A GL error on the way ends the process.
  static void useProgram(EProgramsId id);
  static void glLineWidth(float width);
  static void checkUnhandledGLErrors();
  static bool checkFramebufferStatus();
  static GLuint getCurrentFramebuffer();
  static void genFramebuffers(GLsizei n, GLuint* framebuffers);
  static void bindFramebuffer(GLuint framebuffer);
  static void deleteFramebuffers(GLsizei n, const GLuint* framebuffers);
  // Attaches to GL_COLOR_ATTACHMENT0 of the bound framebuffer.
  static void framebufferTexture2D(GLenum textarget, GLuint texture, GLint level);
  static void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* dst);

  // Textures, through the engine GL layer.
  static void genTextures(GLsizei n, GLuint* textures);
  static void deleteTextures(GLsizei n, const GLuint* textures);
  // The same, then sets the n names to 0.
  static void deleteTextures(GLsizei n, GLuint* textures);
  static void bindTexture(GLenum target, GLuint texture);
  static GLuint createRGBATexture(int width, int height, const void* pixels);
  static GLuint createTexture(GLenum format, GLenum type, const void* pixels, int width, int height, int alignment);
  // True when the upload raised no GL error.
  static bool texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels);
  static void readRGBATexture(GLuint texture, int width, int height, void* dst);

  // Drawing with the numbered programs, in the current colour and matrices. Except where noted
  // they draw nothing until the platform reports an OpenGL ES 2 or later context. A rectangle's
  // corners are (x, y), (x+w, y), (x+w, y+h), (x, y+h), with the texture coordinates (s0, t0),
  // (s1, t0), (s1, t1), (s0, t1).

  // A textured rectangle; the caller binds the texture on `unit`.
  static void displayRectX(float x, float y, float w, float h, float z, float s0, float t0, float s1, float t1,
                           EProgramsId program, int unit);
  // The magnifier loupe: radius and offset go to the program, the magnified texture is bound on
  // unit 0 by the caller. Draws even before a GL version is reported.
  static void displayCircleLoupe(float x, float y, float w, float h, float z, float s0, float t0, float s1, float t1,
                                 float radius, float offset, EProgramsId program);
  // A rectangle with coordinates 0..1 from which the program shapes a circle.
  static void displayCircleF(float x, float y, float w, float h, float z, EProgramsId program);
  static void displayRectF(float x, float y, float w, float h, float z, EProgramsId program);
  // A plain rectangle in the colour.
  static void displayRectX(float x, float y, float w, float h, float z);
  // Plain rectangles given as (x, y, w, h) quadruples; a list whose length is not a multiple of
  // four ends the process. At most 16384 rectangles fit the 16-bit indices.
  static void displayMultiRectX(const std::vector<float>& rects, float z);
  // A band of the given width around the segment; a segment of length 0 draws nothing.
  static void displayLineX(float x1, float y1, float x2, float y2, float z, float width);
  // A line strip through n (x, y) points at depth z.
  static void displayPolyLineX(const float* xy, int n, float z);
  // A clone-stamp dab: texture1 (unit 0) and texture2 (unit 1) each with their coordinates, and
  // texture3 (unit 2) when the program is not double_tex and texture3 is not 0.
  static void renderCloneStamp(float x, float y, float w, float h, float z, GLuint texture1, float s10, float t10,
                               float s11, float t11, GLuint texture2, float s20, float t20, float s21, float t21,
                               ECloneStampType type, GLuint texture3, float s30, float t30, float s31, float t31,
                               EProgramsId program);
};

// n (x, y, z) points drawn as the given primitive with the plain colour program, like the drawing
// operations of MyGL.
void renderArrayOfType(const float* xyz, int n, GLenum type);
