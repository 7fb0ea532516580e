// The editor's off-screen draw buffer, its framebuffers, and flattening the layers.
#include "OpenGL/PhotoEditor/PhotoEditorDrawBuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorDrawBufferOwner.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"
#include "algotest/algotest/ImsplitRendering.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// Viewport (0, 0, viewportW, viewportH), a pixel box x 0..orthoW, y 0..orthoH, z -200..200, and
// identity view and texture matrices: every render target of the editor is drawn in pixels.
void setPixelBox(int viewportW, int viewportH, int orthoW, int orthoH) {
  glViewport(0, 0, viewportW, viewportH);
  MyGL::setIdentityMatrix(GL_PROJECTION);
  // The pixel box may differ from the viewport, which stretches orthoW × orthoH pixels over the
  // viewport.
  MyGL::orthoProjectionX(0, static_cast<float>(orthoW), 0, static_cast<float>(orthoH), -200, 200);
  MyGL::setIdentityMatrix(GL_TEXTURE);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
}

// The three matrices and the viewport, put back at the end of a block.
class SavedMatricesAndViewport {
 public:
  // The state is captured on construction and put back in the destructor, so it is restored even
  // when a block leaves by an exception.
  SavedMatricesAndViewport()
      : m_projection(MyGL::getProjectionMatrix()), m_view(MyGL::getViewMatrix()), m_texture(MyGL::getTextureMatrix()) {
    glGetIntegerv(GL_VIEWPORT, m_viewport);
  }
  ~SavedMatricesAndViewport() {
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    MyGL::setProjectionMatrix(&m_projection);
    MyGL::setViewMatrix(&m_view);
    MyGL::setTextureMatrix(&m_texture);
  }
  SavedMatricesAndViewport(const SavedMatricesAndViewport&) = delete;
  SavedMatricesAndViewport& operator=(const SavedMatricesAndViewport&) = delete;

 private:
  matr4 m_projection, m_view, m_texture;
  GLint m_viewport[4] = {0, 0, 0, 0};
};

// Tiles first..last along one axis of a grid of `count` tiles, clamped into the grid.
struct TileSpan {
  int first, last;
};

// Tiles overlap by one pixel, so step is tex_size − 1. Example: step 255, from 300, to 700, count
// 4 gives tiles 1..2. A negative from such as −2 truncates to 0, and clamping keeps it inside the
// grid.
TileSpan tileSpan(int from, int to, int step, int count) {
  return {std::clamp(from / step, 0, count - 1), std::clamp(to / step, 0, count - 1)};
}

void logRegionBeyondImage(const char* function, int x, int y, int w, int h, int width, int height) {
  algotest::logError(__FILE__, __LINE__, function,
                     "Size of region (x=%d; y=%d; w=%d; h=%d) exceeds size of image (w=%d; h=%d)!", x, y, w, h, width,
                     height);
}

// A region that is empty or negative would scale by infinity or read a negative block.
bool checkRegionSize(const char* function, int w, int h) {
  // Only strictly positive sizes pass; anything else is logged.
  if (w > 0 && h > 0) return true;
  algotest::logError(__FILE__, __LINE__, function, "Size of region must be greater than zero! (w=%d; h=%d)", w, h);
  return false;
}

}  // namespace

PhotoEditorDrawBuffer::PhotoEditorDrawBuffer(PhotoEditorDrawBufferOwner& owner) : m_owner(owner) {}

PhotoEditorDrawBuffer::~PhotoEditorDrawBuffer() {
  // Names made under an earlier context generation are forgotten before deleting, so no delete
  // call reaches names that belong to a lost context.
  followContextGeneration();
  deleteGLObjects();
}

void PhotoEditorDrawBuffer::followContextGeneration() {
  const unsigned generation = getGLContextGeneration();
  // When the generation differs, the names are dropped without any glDelete call and the new
  // generation is recorded.
  if (generation == m_generation) return;
  forgetGLNames();
  m_generation = generation;
}

void PhotoEditorDrawBuffer::forgetGLNames() {
  m_texture_framebuffer = 0;
  m_draw_buffer_framebuffer = 0;
  // The display framebuffer is forgotten too, so selectDefaultFramebuffer binds 0 until
  // rememberDisplayFramebuffer runs again.
  m_display_framebuffer = 0;
  m_draw_buffer_texture = 0;
}

void PhotoEditorDrawBuffer::deleteGLObjects() {
  if (m_draw_buffer_texture != 0) MyGL::deleteTextures(1, &m_draw_buffer_texture);
  // The display framebuffer is only remembered, never made here, so it is left out of the
  // deletion.
  for (unsigned* framebuffer : {&m_draw_buffer_framebuffer, &m_texture_framebuffer}) {
    if (*framebuffer == 0) continue;
    MyGL::deleteFramebuffers(1, framebuffer);
    *framebuffer = 0;
  }
}

void PhotoEditorDrawBuffer::recreateGLResources() {
  followContextGeneration();
  // The new buffer starts as opaque white: KDrawBufferSize² pixels of 4 bytes each.
  const std::vector<unsigned char> white(static_cast<size_t>(KDrawBufferSize) * KDrawBufferSize * 4, 0xFF);
  // An existing texture is deleted before it is replaced, so repeated calls do not stack up
  // textures.
  if (m_draw_buffer_texture != 0) MyGL::deleteTextures(1, &m_draw_buffer_texture);
  m_draw_buffer_texture = MyGL::createRGBATexture(KDrawBufferSize, KDrawBufferSize, white.data());
  // Framebuffers survive releaseGLResources; making new ones each time would leak the old.
  if (m_draw_buffer_framebuffer == 0) MyGL::genFramebuffers(1, &m_draw_buffer_framebuffer);
  if (m_texture_framebuffer == 0) MyGL::genFramebuffers(1, &m_texture_framebuffer);
}

void PhotoEditorDrawBuffer::releaseGLResources() {
  followContextGeneration();
  // Only the texture goes; the framebuffers stay for the next recreateGLResources to reuse.
  if (m_draw_buffer_texture != 0) MyGL::deleteTextures(1, &m_draw_buffer_texture);
}

void PhotoEditorDrawBuffer::rememberDisplayFramebuffer() {
  followContextGeneration();
  // This must run while the display's framebuffer is bound, because selectDefaultFramebuffer later
  // returns to whatever was recorded here.
  m_display_framebuffer = MyGL::getCurrentFramebuffer();
}

void PhotoEditorDrawBuffer::selectTextureFramebuffer(unsigned texture, int size, bool flag) {
  selectTextureFramebuffer(texture, size, size, size, size, flag);
}

void PhotoEditorDrawBuffer::selectTextureFramebuffer(unsigned texture, int viewportW, int viewportH, int orthoW,
                                                     int orthoH, bool) {
  MyGL::bindFramebuffer(m_texture_framebuffer);
  MyGL::framebufferTexture2D(GL_TEXTURE_2D, texture, 0);
  // An incomplete attachment is logged and raised as PEMemoryError before the viewport and
  // matrices are touched.
  if (!MyGL::checkFramebufferStatus()) {
    ALGOTEST_LOG_ERROR("Texture framebuffer %u is incomplete with texture %u", m_texture_framebuffer, texture);
    throw PEMemoryError();
  }
  setPixelBox(viewportW, viewportH, orthoW, orthoH);
}

void PhotoEditorDrawBuffer::selectDefaultFramebuffer() { MyGL::bindFramebuffer(m_display_framebuffer); }

bool PhotoEditorDrawBuffer::prepareDrawBuffer(int x, int y, int w, int h, ImageSplit* split) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // The region is clipped to the image. Example: x −10, w 100 and image width 500 give x0 0 and w
  // min(90, 500) = 90. The clipped region must also fit the buffer's side.
  w = std::min(w + std::min(x, 0), split->image_width - x0);
  h = std::min(h + std::min(y, 0), split->image_height - y0);
  if (w <= 0 || h <= 0 || w > KDrawBufferSize || h > KDrawBufferSize) return false;

  // The buffer texture must not stay bound while it is the target.
  MyGL::bindTexture(GL_TEXTURE_2D, 0);
  bool complete = false;
  // Without a framebuffer, or with an incomplete one, the region is emptied; a later
  // saveDrawBufferToTextures then copies nothing, because every copy width comes out as 0.
  if (m_draw_buffer_framebuffer != 0) {
    MyGL::bindFramebuffer(m_draw_buffer_framebuffer);
    MyGL::framebufferTexture2D(GL_TEXTURE_2D, m_draw_buffer_texture, 0);
    complete = MyGL::checkFramebufferStatus();
  }
  if (!complete) {
    m_region = TDrawBufferRegion();
    selectDefaultFramebuffer();
    return false;
  }
  m_region = TDrawBufferRegion(x0, y0, w, h);
  setPixelBox(w, h, w, h);

  // Neighbouring tiles share one pixel column and row, so tile c starts at grid pixel c × step.
  const int texSize = split->tex_size, step = texSize - 1;
  // gx and gy are grid coordinates, since the image starts at image_startx, image_starty within
  // its tile grid.
  const int gx = split->image_startx + x0, gy = split->image_starty + y0;
  // A region ending on the last seam of the grid would name a column (row) past it otherwise.
  const TileSpan columns = tileSpan(gx, w + gx - 1, step, split->num_w);
  const TileSpan rows = tileSpan(gy, h + gy - 1, step, split->num_h);
  const float side = static_cast<float>(texSize);
  // Tiles without a texture are handled in one pass and textured tiles in a second, each over only
  // the rows and columns the region touches.
  auto forEachTile = [&](bool textured, auto draw) {
    for (int r = rows.first; r <= rows.last; ++r)
      for (int c = columns.first; c <= columns.last; ++c) {
        const int index = c + r * split->num_w;
        if ((split->m_texture_arr[index] != 0) == textured)
          draw(index, static_cast<float>(c * step - gx), static_cast<float>(r * step - gy));
      }
  };

  // With blending off, drawn tiles replace the buffer's pixels, alpha included, rather than mixing
  // with them.
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The tiles are copied through the current colour, which must not tint them.
  MyGL::color4ub(255, 255, 255, 255);
  // A tile without a texture, meaning name 0, becomes transparent black in the buffer; the colour
  // goes back to white so the next draw is not tinted.
  forEachTile(false, [&](int, float left, float top) {
    MyGL::color4ub(0, 0, 0, 0);
    MyGL::displayRectX(left, top, side, side, 0);
    MyGL::color4ub(255, 255, 255, 255);
  });
  forEachTile(true, [&](int index, float left, float top) {
    MyGL::bindTexture(GL_TEXTURE_2D, split->m_texture_arr[index]);
    MYGL_CHECK("glBindTexture(GL_TEXTURE_2D, imsplit->m_texture_arr[ind])");
    // Nearest filtering copies texels one to one, since each tile is drawn at its own size at its
    // offset from the region.
    algotest::bindTileTexture(split->m_texture_arr[index], GL_NEAREST);
    MyGL::displayRectX(left, top, side, side, 0, 0, 0, 1, 1, KSingleTextureProgram, 0);
    MyGL::bindTexture(GL_TEXTURE_2D, 0);
  });
  return true;
}

void PhotoEditorDrawBuffer::saveDrawBufferToTextures(ImageSplit* split) {
  // The region is the one prepareDrawBuffer stored, so the two must run in that order on the same
  // split.
  const int x0 = m_region.x, y0 = m_region.y, w = m_region.w, h = m_region.h;
  const int texSize = split->tex_size, step = texSize - 1;
  const int gx = split->image_startx + x0, gy = split->image_starty + y0;
  // Starting two pixels early reaches the tile whose last column (row) is the region's first.
  const TileSpan columns = tileSpan(gx - 2, w + gx - 1, step, split->num_w);
  const TileSpan rows = tileSpan(gy - 2, h + gy - 1, step, split->num_h);
  // The copies read the buffer, whoever drew into it last.
  MyGL::bindFramebuffer(m_draw_buffer_framebuffer);
  for (int r = rows.first; r <= rows.last; ++r)
    for (int c = columns.first; c <= columns.last; ++c) {
      // Example: step 255 and gx 300. Tile 1 gets xInTile 45 and xInBuffer 0; tile 2 gets xInTile
      // 0 and xInBuffer 210.
      const int xInTile = std::max(gx - c * step, 0), xInBuffer = std::max(c * step - gx, 0);
      const int yInTile = std::max(gy - r * step, 0), yInBuffer = std::max(r * step - gy, 0);
      const int copyW = std::min(w - xInBuffer, texSize - xInTile);
      const int copyH = std::min(h - yInBuffer, texSize - yInTile);
      // A tile that clamping or the early start pulled in may not overlap the region at all; it is
      // skipped.
      if (copyW <= 0 || copyH <= 0) continue;
      const int index = c + r * split->num_w;
      split->prepareTextureForChanges(index, true);
      MyGL::bindTexture(GL_TEXTURE_2D, split->m_texture_arr[index]);
      // The copy reads from the bound draw-buffer framebuffer into the tile at the computed
      // offset.
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, xInTile, yInTile, xInBuffer, yInBuffer, copyW, copyH);
      MYGL_CHECK("glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x_in_tex, y_in_tex, x_in_buf, y_in_buf, w, h)");
    }
  MyGL::bindTexture(GL_TEXTURE_2D, 0);
}

void PhotoEditorDrawBuffer::drawLayers() {
  PhotoEditorLayerArray* layers = m_owner.getLayerArray();
  // Layers are drawn in array order, so later layers cover earlier ones; a layer without an image
  // draws nothing.
  for (int i = 0; i < layers->getNumLayers(); ++i) {
    PhotoEditorLayer* layer = layers->getLayer(i);
    ImageSplit* image = layer->getImageSplit();
    if (!image) continue;
    MyGL::color4ub(255, 255, 255, 255);
    layer->pushLayerTransformation();
    // Each layer's whole image is rendered in grid coordinates under its own transformation, and
    // popMatrix afterwards gives the next layer the caller's matrix.
    TextureRenderer::renderTextures(image, image->image_startx, image->image_starty,
                                    image->image_startx + image->image_width, image->image_starty + image->image_height,
                                    0, 0, KSingleTextureProgram, GL_LINEAR);
    MyGL::popMatrix();
  }
}

bool PhotoEditorDrawBuffer::saveLayersToTextures(int x, int y, int w, int h, ImageSplit* destination) {
  if (!destination) {
    ALGOTEST_LOG_ERROR("Destination ImageSplit object is null!");
    return false;
  }
  if (x < 0 || y < 0) {
    ALGOTEST_LOG_ERROR("Position of source region is out of bounds (x=%d, y=%d)!", x, y);
    return false;
  }
  const int width = m_owner.getImageWidth(), height = m_owner.getImageHeight();
  if (x + w > width || y + h > height) {
    logRegionBeyondImage(__func__, x, y, w, h, width, height);
    return false;
  }
  // The size check comes after the bounds check, so a negative w or h passes the bounds test and
  // is refused here.
  if (!checkRegionSize(__func__, w, h)) return false;
  const int destW = destination->image_width, destH = destination->image_height;
  if (destW <= 0 || destH <= 0) {
    ALGOTEST_LOG_ERROR("Destination size must be greater than zero! (w=%d; h=%d)", destW, destH);
    return false;
  }

  const int texSize = destination->tex_size, step = texSize - 1;
  MyGL::bindFramebuffer(m_texture_framebuffer);
  // Every destination tile is its own render target of tex_size square pixels, drawn in one pass
  // per tile.
  setPixelBox(texSize, texSize, texSize, texSize);
  for (int r = 0; r < destination->num_h; ++r)
    for (int c = 0; c < destination->num_w; ++c) {
      const int index = c + r * destination->num_w;
      destination->prepareTextureForChanges(index, false);
      MyGL::framebufferTexture2D(GL_TEXTURE_2D, destination->m_texture_arr[index], 0);
      // An incomplete attachment returns false; tiles drawn before it keep their new content.
      if (!MyGL::checkFramebufferStatus()) {
        selectDefaultFramebuffer();
        return false;
      }
      MyGL::pushMatrix();
      MyGL::translateF(static_cast<float>(-c * step), static_cast<float>(-r * step), 0);
      MyGL::pushMatrix();
      // A layer point p lands at (p − x) × scale − c × step. Example: a 1000 × 800 region into a
      // 500 × 400 destination scales by 0.5, so tile 1 with step 255 shows region pixels 510
      // onward.
      MyGL::scaleF(static_cast<float>(destW) / static_cast<float>(w), static_cast<float>(destH) / static_cast<float>(h),
                   1);
      MyGL::translateF(static_cast<float>(-x), static_cast<float>(-y), 0);
      drawLayers();
      glFinish();
      MyGL::popMatrix();
      MyGL::popMatrix();
    }
  selectDefaultFramebuffer();
  return true;
}

bool PhotoEditorDrawBuffer::saveLayersToImage(int x, int y, int w, int h, unsigned char* pixels, int outW, int outH,
                                              int strideBytes) {
  if (!pixels) {
    ALGOTEST_LOG_ERROR("Destination array is NULL!");
    return false;
  }
  if (x < 0 || y < 0) {
    ALGOTEST_LOG_ERROR("Position of source region is out of bounds (x=%d, y=%d)!", x, y);
    return false;
  }
  const int imageWidth = m_owner.getImageWidth(), imageHeight = m_owner.getImageHeight();
  // A negative outW or outH means no scaling; the region is then checked against the image size
  // instead of the output size.
  const bool scaled = outW >= 0 && outH >= 0;
  const float sx = scaled ? static_cast<float>(outW) / static_cast<float>(imageWidth) : 1.0f;
  // Example: a 2000 × 1000 image with output 500 × 250 scales by 0.25, and x, y, w, h are then
  // measured in those output pixels.
  const float sy = scaled ? static_cast<float>(outH) / static_cast<float>(imageHeight) : 1.0f;
  const int boundW = scaled ? outW : imageWidth, boundH = scaled ? outH : imageHeight;
  if (x + w > boundW || y + h > boundH) {
    logRegionBeyondImage(__func__, x, y, w, h, boundW, boundH);
    return false;
  }
  if (!checkRegionSize(__func__, w, h)) return false;
  // A stride of 0 means rows packed at 4 bytes per pixel.
  if (strideBytes == 0) strideBytes = w * 4;
  if (strideBytes < w * 4) {
    ALGOTEST_LOG_ERROR("Number of stride_bytes is too small!");
    return false;
  }

  // The region is read in buffer-sized chunks; the last column and row of chunks take only what is
  // left of w and h.
  const int chunkW = std::min(w, KDrawBufferSize), chunkH = std::min(h, KDrawBufferSize);
  const size_t stride = static_cast<size_t>(strideBytes);
  // glReadPixels can write straight into the caller's rows only when one chunk spans the whole
  // width and rows are packed.
  const bool readStraight = chunkW == w && strideBytes == w * 4;
  std::vector<unsigned char> chunk;
  if (!readStraight) chunk.resize(static_cast<size_t>(chunkW) * chunkH * 4);
  {
    // The saved matrices and viewport are put back even if selectTextureFramebuffer throws.
    const SavedMatricesAndViewport saved;
    selectTextureFramebuffer(m_draw_buffer_texture, KDrawBufferSize, false);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int r = 0; r <= (h - 1) / KDrawBufferSize; ++r)
      for (int c = 0; c <= (w - 1) / KDrawBufferSize; ++c) {
        // Whatever the buffer held before must not show where no layer covers the chunk.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        MyGL::pushMatrix();
        // Chunk (c, r) shifts the scene so that output pixels from c × chunkW and r × chunkH land
        // at the buffer's origin.
        MyGL::translateF(static_cast<float>(-c * chunkW), static_cast<float>(-r * chunkH), 0);
        MyGL::translateF(static_cast<float>(-x), static_cast<float>(-y), 0);
        MyGL::scaleF(sx, sy, 1);
        drawLayers();
        MyGL::popMatrix();
        const int cw = std::min(chunkW, w - c * chunkW), ch = std::min(chunkH, h - r * chunkH);
        // Chunk (c, r) starts r × chunkH rows and c × chunkW pixels into the caller's buffer.
        unsigned char* firstRow =
            pixels + static_cast<size_t>(r) * chunkH * stride + static_cast<size_t>(c) * chunkW * 4;
        if (readStraight) {
          MyGL::glReadPixels(0, 0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, firstRow);
          continue;
        }
        // Otherwise the chunk is read into scratch memory and copied row by row at the caller's
        // stride.
        MyGL::glReadPixels(0, 0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, chunk.data());
        for (int i = 0; i < ch; ++i)
          std::memcpy(firstRow + i * stride, &chunk[static_cast<size_t>(i) * cw * 4], static_cast<size_t>(cw) * 4);
      }
    selectDefaultFramebuffer();
  }
  return true;
}

void PhotoEditorDrawBuffer::getPixelsInRectScaled(void* pixels, int x, int y, int w, int h, int outW, int outH,
                                                  int strideBytes, int layerIndex) {
  // The GL view lock is held for the whole read.
  const GLViewLockScope lock;
  if (layerIndex < 0) {
    saveLayersToImage(x, y, w, h, static_cast<unsigned char*>(pixels), outW, outH, strideBytes);
    return;
  }
  PhotoEditorLayerArray* layers = m_owner.getLayerArray();
  // A layer index past the last layer, or a layer without an image, writes nothing into pixels.
  if (layerIndex >= layers->getNumLayers()) return;
  // A single layer is read from its own tiles; the output size arguments are not used on this
  // path.
  if (const ImageSplit* image = layers->getLayer(layerIndex)->getImageSplit())
    image->getPixelsInRect(pixels, x, y, w, h, strideBytes, false);
}
