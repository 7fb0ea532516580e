// The clone source's sight: a shader-drawn picture cached in a texture, drawn around the source.
#include "OpenGL/Tools/SightCloneCursor.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "algotest/algotest/PushTextureRender.h"
#include "algotest/mathutils/SaturatingInt.h"

#include <algorithm>

// The cursor is made with new, so whoever calls the factory owns it and must delete it.
ICloneStampCursor* ICloneStampCursor::createCursor() { return new SightCloneCursor(getResourceManager()); }

SightCloneCursor::~SightCloneCursor() { releaseResources(); }

void SightCloneCursor::createResources() {
  // One framebuffer is made on first use and reused each time the picture is redrawn.
  if (m_framebuffer == 0) MyGL::genFramebuffers(1, &m_framebuffer);
}

void SightCloneCursor::releaseResources() {
  if (m_sight_texture != 0) MyGL::deleteTextures(1, &m_sight_texture);
  if (m_framebuffer != 0) {
    MyGL::deleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = 0;
  }
  // A picture's side is never below 2, so a zero side makes the next prepareSightTexture draw the
  // picture again.
  m_texture_side = 0;
}

int SightCloneCursor::textureSideFor(int radius) {
  GLint maxSide = 0;
  // The limit is queried on every call rather than cached.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  // A huge brush at a high zoom would ask for a texture the GL refuses; the picture is then
  // stretched over the square, which a thin sight survives.
  const long side = 2L * radius;
  // The lower bound of 2 covers a zero or negative radius, and max(2, maxSide) keeps the range
  // valid if the query returns 0. For example, radius 3000 with a 4096 limit gives 4096 instead of
  // 6000.
  return static_cast<int>(std::clamp<long>(side, 2, std::max(2, maxSide)));
}

int SightCloneCursor::screenRadius(int radius, float zoom) {
  // The product is taken in float and then clamped into int range. For example, radius 40 at zoom
  // 2.5 gives 100.
  return saturatingInt(static_cast<double>(static_cast<float>(radius) * zoom));
}

void SightCloneCursor::prepareSightTexture(int radius) {
  const int side = textureSideFor(radius);
  // Cache hit: the picture is reused when the requested side equals the side it was drawn at.
  if (side == m_texture_side && m_sight_texture != 0) return;
  if (m_sight_texture != 0) MyGL::deleteTextures(1, &m_sight_texture);
  createResources();
  m_sight_texture = MyGL::createRGBATexture(side, side, nullptr);
  {
    // The braces limit the render target to the drawing of the picture, drawn in pixel coordinates
    // over the whole texture.
    algotest::MyGL::PushTextureRender target(m_sight_texture, side, side, m_framebuffer,
                                             algotest::MyGL::PushTextureRender::KSetViewport |
                                                 algotest::MyGL::PushTextureRender::KSetPixelProjection);
    // Clearing to transparent keeps every pixel the shader leaves out see-through when the picture
    // is later blended.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    MyGL::color4ub(255, 255, 255, 255);
    MyGL::useProgram(KCsCursorProgram);
    // The shader receives the side in pixels, so it can draw the sight at the exact resolution of
    // the texture.
    glUniform1f(g_locators[KCsCursorProgram][KEffParam0Loc], static_cast<float>(side));
    MyGL::displayRectX(0, 0, static_cast<float>(side), static_cast<float>(side), 0, 0, 0, 1, 1, KCsCursorProgram, 0);
    // Waits until the picture is fully drawn before the texture is bound for drawing.
    glFinish();
  }
  // The side is recorded only after drawing, so the early return never reuses a half-made picture.
  m_texture_side = side;
}

void SightCloneCursor::draw(bool) {
  // The caller's blend function, blend switch and current colour are saved here and restored at
  // the end, so drawing the cursor leaves GL state as it found it.
  GLint blendSource = 0, blendDestination = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
  const bool wasBlending = glIsEnabled(GL_BLEND) == GL_TRUE;
  const vect4<float> colour = MyGL::getColor4ub();
  if (!wasBlending) glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  MyGL::color4ub(255, 255, 255, 255);

  // The picture matches the cursor's size on screen; the square stays 2r in image pixels.
  prepareSightTexture(screenRadius(m_radius, m_zoom));
  MyGL::bindTexture(GL_TEXTURE_2D, m_sight_texture);
  // Clamping stops the edges from wrapping, and linear filtering smooths the picture whenever the
  // texture side differs from the square drawn on screen.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const float side = 2.0f * static_cast<float>(m_radius);
  // The square is centred on the source position.
  MyGL::displayRectX(static_cast<float>(m_position.x - m_radius), static_cast<float>(m_position.y - m_radius), side,
                     side, 0, 0, 0, 1, 1, KSingleTextureProgram, 0);
  MyGL::bindTexture(GL_TEXTURE_2D, 0);

  glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
  if (!wasBlending) glDisable(GL_BLEND);
  MyGL::color4ub(static_cast<unsigned char>(colour.x), static_cast<unsigned char>(colour.y),
                 static_cast<unsigned char>(colour.z), static_cast<unsigned char>(colour.w));
}
