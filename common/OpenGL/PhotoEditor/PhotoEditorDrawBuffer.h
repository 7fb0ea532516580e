// The editor's off-screen draw buffer, its framebuffers, and flattening the layers.
#pragma once

#include "OpenGL/PhotoEditor/TDrawBufferRegion.h"

class ImageSplit;
class PhotoEditorDrawBufferOwner;

// Tools paint into the tiled image through one square off-screen texture: prepareDrawBuffer
// copies a region of the tiles into it, the tool draws, and saveDrawBufferToTextures writes the
// region back into every tile it overlaps (seam pixels into both tiles). Flattening renders all
// layers into the tiles of another image, or into a caller's RGBA array in bands that fit the
// buffer, so its memory does not grow with the image.
//
// It holds three GL names of its own (the buffer texture, the framebuffer that draws into it and
// the texture framebuffer that draws into tiles) plus the display framebuffer remembered at the
// last redraw. Names belong to the GL context generation they were made in: after the context
// is replaced they are forgotten, never deleted, since the new context may have reused them.
//
// GL thread: callers hold the current context and the GL lock, except getPixelsInRectScaled,
// which takes the lock itself.
class PhotoEditorDrawBuffer {
 public:
  static constexpr int KDrawBufferSize = 1024;

  // Makes no GL object: the owner calls recreateGLResources with its context current.
  explicit PhotoEditorDrawBuffer(PhotoEditorDrawBufferOwner& owner);
  // Deletes the GL objects still held from the current context generation.
  ~PhotoEditorDrawBuffer();
  PhotoEditorDrawBuffer(const PhotoEditorDrawBuffer&) = delete;
  PhotoEditorDrawBuffer& operator=(const PhotoEditorDrawBuffer&) = delete;

  // A new opaque white buffer texture (the old one deleted) and the framebuffers that are missing.
  void recreateGLResources();
  // Deletes the buffer texture; the framebuffers stay.
  void releaseGLResources();
  // Drops every GL name without deleting it: the context that made them is gone.
  void forgetGLNames();

  // Called at each redraw: the framebuffer bound now is the one selectDefaultFramebuffer binds.
  void rememberDisplayFramebuffer();
  // The framebuffer the editor attaches tiles and textures to for drawing into them.
  unsigned getTextureFramebuffer() const { return m_texture_framebuffer; }

  // Draw into `texture` through the texture framebuffer: viewport size x size and a pixel box
  // 0..size with identity view and texture matrices. The flag has no effect. An incomplete
  // framebuffer throws PEMemoryError.
  void selectTextureFramebuffer(unsigned texture, int size, bool flag);
  void selectTextureFramebuffer(unsigned texture, int viewportW, int viewportH, int orthoW, int orthoH, bool flag);
  void selectDefaultFramebuffer();

  int getDrawBufferSize() const { return KDrawBufferSize; }
  TDrawBufferRegion getDrawBufferRegion() const { return m_region; }
  // The region itself, for the editor's session form and for zeroing it when a new image comes.
  TDrawBufferRegion& drawBufferRegion() { return m_region; }

  // Copies the rectangle, clipped to the image, from the tiles into the buffer and leaves the
  // buffer bound for drawing in region pixels. False for an empty rectangle, one larger than the
  // buffer (the previous region stays) or an incomplete framebuffer (the region becomes zero).
  bool prepareDrawBuffer(int x, int y, int w, int h, ImageSplit* split);
  // Writes the region back into every tile it overlaps.
  void saveDrawBufferToTextures(ImageSplit* split);
  // Renders the image rectangle with all layers into the tiles of `destination`, scaled to its size.
  bool saveLayersToTextures(int x, int y, int w, int h, ImageSplit* destination);
  // Reads the rectangle of the flattened layers into RGBA bytes, rows strideBytes apart (0: w * 4).
  // With outW and outH both non-negative the image is first scaled to outW x outH and the
  // rectangle is taken in that scaled image.
  bool saveLayersToImage(int x, int y, int w, int h, unsigned char* pixels, int outW, int outH, int strideBytes);
  // Under the GL lock: all layers flattened for a negative layerIndex, else that layer's tiles
  // alone at their own resolution; an index outside the array reads nothing.
  void getPixelsInRectScaled(void* pixels, int x, int y, int w, int h, int outW, int outH, int strideBytes,
                             int layerIndex);

 private:
  friend class PhotoEditorDrawBufferTestApi;

  // Forgets the names once the context they were made in has been replaced.
  void followContextGeneration();
  void deleteGLObjects();
  // Draws every layer whose image split exists, through the current view.
  void drawLayers();

  PhotoEditorDrawBufferOwner& m_owner;
  unsigned m_texture_framebuffer = 0;
  unsigned m_draw_buffer_framebuffer = 0;
  unsigned m_display_framebuffer = 0;
  unsigned m_draw_buffer_texture = 0;
  unsigned m_generation = 0;  // of the context that made the names
  TDrawBufferRegion m_region;
};
