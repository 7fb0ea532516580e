// The clone source's sight: a shader-drawn picture cached in a texture, drawn around the source.
#pragma once

#include "OpenGL/Tools/CloneStampCursorCommon.h"

#include <GLES2/gl2.h>

// The picture is made at the size it will cover on screen (radius times zoom) and remade only
// when that size changes, so zooming keeps the sight sharp without redrawing it every frame.
class SightCloneCursor : public CloneStampCursorCommon {
 public:
  explicit SightCloneCursor(VLResourceManager* resources) : CloneStampCursorCommon(resources) {}
  ~SightCloneCursor() override;
  SightCloneCursor(const SightCloneCursor&) = delete;
  SightCloneCursor& operator=(const SightCloneCursor&) = delete;

  void createResources() override;
  void releaseResources() override;
  void draw(bool flag) override;

  // The side of the picture for a radius: 2r kept within 2 and the largest texture the GL takes.
  static int textureSideFor(int radius);
  // The radius as it covers the screen at the zoom, within int's range (a huge brush at a huge
  // zoom included).
  static int screenRadius(int radius, float zoom);
  GLuint sightTexture() const { return m_sight_texture; }
  int textureSide() const { return m_texture_side; }

 private:
  // Makes the picture for the radius unless the cached one already has its side.
  void prepareSightTexture(int radius);

  GLuint m_sight_texture = 0;
  GLuint m_framebuffer = 0;
  // The side the cached picture was made with (the clamped 2r): two radii clamped to the same
  // side share one picture.
  int m_texture_side = 0;
};
