// The clone stamp's painting: segments, dabs in the normal and mode shaders, the layer stroke, the brush and the source search.
#include "OpenGL/Tools/ClonestampPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/TDrawBufferRegion.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"
#include "OpenGL/Tools/BrushGradientMask.h"
#include "OpenGL/Tools/CloneSourceMatch.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/ICloneStampCursor.h"
#include "OpenGL/Tools/TileLayerComposition.h"
#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/PushProgram.h"
#include "algotest/algotest/PushTextureRender.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int KBrushTextureSide = 256;
constexpr int KBrushRadius = 126;
constexpr int KLargestPatch = 17;

// The current matrices and viewport, put back at the end of a block.
class SavedView {
 public:
  SavedView()
      : m_view(MyGL::getViewMatrix()), m_texture(MyGL::getTextureMatrix()), m_projection(MyGL::getProjectionMatrix()) {
    glGetIntegerv(GL_VIEWPORT, m_viewport);
  }
  ~SavedView() {
    MyGL::setViewMatrix(&m_view);
    MyGL::setTextureMatrix(&m_texture);
    MyGL::setProjectionMatrix(&m_projection);
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
  }
  SavedView(const SavedView&) = delete;
  SavedView& operator=(const SavedView&) = delete;

 private:
  matr4 m_view, m_texture, m_projection;
  GLint m_viewport[4];
};

void pixelBox(int width, int height) {
  glViewport(0, 0, width, height);
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::orthoProjectionX(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  MyGL::setIdentityMatrix(GL_TEXTURE);
}

void clearToTransparent() {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

vect2<int> mirrored(vect2<int> v, int mirrorX, int mirrorY) { return {mirrorX * v.x, mirrorY * v.y}; }

}  // namespace

// Splits the drag from (x0, y0) to (x1, y1) into k + 1 equal pieces so that each piece plus its
// dab margin fits the draw buffer. softened is size * 4 / (feather + 3): size 60 and feather 1
// give 60. r is capped at a third of the buffer side T, so step = T - 2r stays at least T / 3. For
// example, T 512 and r 100 give step 312, and a 700-pixel drag makes k = 2, which is three pieces.
void ClonestampPhotoEditorTool::cloneStamp(int x1, int y1, int x0, int y0, ImageSplit* sourceImage, int sourceX,
                                           int sourceY, int size) {
  // The brush texture is built on first use from the stored feather and flow.
  if (m_brush_texture == 0) calculateSmoothTexture(m_feather, m_flow);
  const int softened = static_cast<int>(size * 4 / (m_feather + 3));
  const int T = m_host->getDrawBufferSize();
  const int r = std::min(T / 3, softened);
  const int step = T - 2 * r;
  const int dx = x1 - x0, dy = y1 - y0;
  const int k = static_cast<int>(std::hypot(dx, dy)) / step;
  vect2<int> start{x0, y0};
  for (int i = 1; i <= k + 1; ++i) {
    // Integer division puts each piece's end on the line, and the last piece (i = k + 1) ends
    // exactly at (x1, y1).
    const vect2<int> end{x0 + i * dx / (k + 1), y0 + i * dy / (k + 1)};
    // sourceX and sourceY belong to the final end point; each earlier piece steps back by its
    // remaining mirrored distance. With dx 100 and k 1, the first piece ends at x0 + 50 and copies
    // from sourceX - m_mirror_x * 50.
    const vect2<int> source{sourceX - m_mirror_x * (dx - i * dx / (k + 1)), sourceY - m_mirror_y * (dy - i * dy / (k + 1))};
    cloneStampSegment(end, start, sourceImage, source, r);
    start = end;
  }
}

// Modes 1 and 2 keep their mode textures between segments. Every other mode frees them first. Mode
// 3 paints through the layer stroke, and the rest paint plain dabs.
void ClonestampPhotoEditorTool::cloneStampSegment(vect2<int> end, vect2<int> start, ImageSplit* sourceImage,
                                                  vect2<int> source, int r) {
  if (m_clone_mode == 1 || m_clone_mode == 2) {
    drawDabs(end, start, sourceImage, source, r);
    return;
  }
  deleteModeTextures();
  if (m_clone_mode == 3)
    drawLayerStroke(end, start, sourceImage, source, r);
  else
    drawDabs(end, start, sourceImage, source, r);
}

// If the draw buffer cannot cover the segment's box plus r, normal mode retries with the end dab's
// box alone, and modes 1 and 2 give up. Dabs fall about r / 2 apart: length 100 and r 20 give m =
// 10, so 11 dabs. Because q starts at 1, no dab is drawn at start itself; within cloneStamp the
// previous segment's last dab already sits there. An r of zero or less gives one dab, at end.
void ClonestampPhotoEditorTool::drawDabs(vect2<int> end, vect2<int> start, ImageSplit* sourceImage, vect2<int> source,
                                         int r) {
  m_state.apply_visible = true;
  const int sdx = end.x - start.x, sdy = end.y - start.y;
  const bool normal = m_clone_mode != 1 && m_clone_mode != 2;
  if (!m_host->prepareDrawBuffer(std::min(start.x, end.x) - r, std::min(start.y, end.y) - r, std::abs(sdx) + 2 * r,
                                 std::abs(sdy) + 2 * r, m_image)) {
    if (!normal || !m_host->prepareDrawBuffer(end.x - r, end.y - r, 2 * r, 2 * r, m_image)) return;
  }
  const int length = static_cast<int>(std::hypot(sdx, sdy));
  const int m = r > 0 ? 2 * length / r : 0;
  for (int q = 1; q <= m + 1; ++q) {
    const vect2<int> offset{q * sdx / (m + 1), q * sdy / (m + 1)};
    const vect2<int> centre{start.x + offset.x, start.y + offset.y};
    const vect2<int> rest = mirrored({sdx - offset.x, sdy - offset.y}, m_mirror_x, m_mirror_y);
    const vect2<int> dabSource{source.x - rest.x, source.y - rest.y};
    if (normal) {
      // For the clone stamp tool the state ends up holding the source of the last dab drawn.
      if (m_active_tool == KEditToolCloneStamp) m_state.clone_stamp_source = dabSource;
      drawNormalDab(centre, dabSource, sourceImage, r);
    } else {
      drawModeDab(centre, dabSource, sourceImage, r);
    }
  }
  // The buffer is saved back to the image's textures before the default framebuffer is selected
  // again.
  m_host->saveDrawBufferToTextures(m_image);
  m_host->selectDefaultFramebuffer();
}

// Clips the source square [source - r, source + r) to the image, then draws the part that falls in
// each tile. Tiles overlap by one pixel: tile column c starts at c * (texSize - 1). With texSize
// 256, a source range of 250 to 270 spans columns 0 and 1.
void ClonestampPhotoEditorTool::drawNormalDab(vect2<int> centre, vect2<int> source, ImageSplit* sourceImage, int r) {
  const TDrawBufferRegion region = m_host->getDrawBufferRegion();
  const int texSize = sourceImage->tex_size, step = texSize - 1;
  const int sx0 = std::max(source.x - r, 0), sx1 = std::min(source.x + r, sourceImage->image_width);
  const int sy0 = std::max(source.y - r, 0), sy1 = std::min(source.y + r, sourceImage->image_height);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  const float side = static_cast<float>(2 * r);
  for (int row = sy0 / step; row <= std::min((sy1 - 1) / step, sourceImage->num_h - 1); ++row)
    for (int column = sx0 / step; column <= std::min((sx1 - 1) / step, sourceImage->num_w - 1); ++column) {
      const GLuint tile = sourceImage->m_texture_arr[row * sourceImage->num_w + column];
      // A zero texture name means the tile has no texture loaded, so its part of the dab stays
      // undrawn.
      if (tile == 0) continue;
      const int tileX = column * step, tileY = row * step;
      const int ix0 = std::max(sx0, tileX), ix1 = std::min(sx1, tileX + texSize);
      const int iy0 = std::max(sy0, tileY), iy1 = std::min(sy1, tileY + texSize);
      if (ix0 >= ix1 || iy0 >= iy1) continue;
      // Where the part lands: the destination centre plus the mirrored offset from the source.
      const float dx0 = static_cast<float>(centre.x + m_mirror_x * (ix0 - source.x));
      const float dx1 = static_cast<float>(centre.x + m_mirror_x * (ix1 - source.x));
      const float dy0 = static_cast<float>(centre.y + m_mirror_y * (iy0 - source.y));
      const float dy1 = static_cast<float>(centre.y + m_mirror_y * (iy1 - source.y));
      // (bx, by) is the dab box corner, and brush coordinates are measured across the 2r side.
      // Under a -1 mirror, dx1 - dx0 or dy1 - dy0 is negative, which carries the flip into the
      // quad. Positions are made relative to the draw buffer region.
      const float bx = static_cast<float>(centre.x - r), by = static_cast<float>(centre.y - r);
      MyGL::renderCloneStamp(dx0 - static_cast<float>(region.x), dy0 - static_cast<float>(region.y), dx1 - dx0, dy1 - dy0,
                             0, m_brush_texture, (dx0 - bx) / side, (dy0 - by) / side, (dx1 - bx) / side,
                             (dy1 - by) / side, tile, static_cast<float>(ix0 - tileX) / texSize,
                             static_cast<float>(iy0 - tileY) / texSize, static_cast<float>(ix1 - tileX) / texSize,
                             static_cast<float>(iy1 - tileY) / texSize, KCloneBlended, 0, 0, 0, 0, 0,
                             KDoubleTexProgram);
    }
}

// Copies the source square into mode texture 0 and the destination square into texture 1, both
// read from sourceImage. The lighten or darken program then combines them under the brush. A
// failed fill or a source square that misses the image drops the dab.
void ClonestampPhotoEditorTool::drawModeDab(vect2<int> centre, vect2<int> source, ImageSplit* sourceImage, int r) {
  ensureModeTextures(2 * r);
  if (!fillModeTexture(0, source, sourceImage, r) || !fillModeTexture(1, centre, sourceImage, r)) return;
  if (std::max(source.x - r, 0) >= std::min(source.x + r, sourceImage->image_width) ||
      std::max(source.y - r, 0) >= std::min(source.y + r, sourceImage->image_height))
    return;
  const TDrawBufferRegion region = m_host->getDrawBufferRegion();
  // Under a -1 mirror, the source texture's coordinates run from 1 to 0 on that axis.
  const float s0 = m_mirror_x == -1 ? 1.0f : 0.0f, t0 = m_mirror_y == -1 ? 1.0f : 0.0f;
  // Mode 1 lightens; any other mode reaching this point darkens.
  const EProgramsId program = m_clone_mode == 1 ? KCloneStampModeLightenProgram : KCloneStampModeDarkenProgram;
  MyGL::renderCloneStamp(static_cast<float>(centre.x - r - region.x), static_cast<float>(centre.y - r - region.y),
                         static_cast<float>(2 * r), static_cast<float>(2 * r), 0, m_brush_texture, 0, 0, 1, 1,
                         m_mode_textures[0], s0, t0, 1 - s0, 1 - t0, KCloneBlended, m_mode_textures[1], 0, 0, 1, 1,
                         program);
}

// The textures are reused only when the side matches and texture 0 exists. Otherwise both are
// rebuilt as zero-filled RGBA: r 30 gives 60 by 60 by 4, which is 14400 bytes.
void ClonestampPhotoEditorTool::ensureModeTextures(int side) {
  if (side == m_mode_texture_side && m_mode_textures[0] != 0) return;
  deleteModeTextures();
  const std::vector<uint8_t> zeros(static_cast<size_t>(side) * side * 4, 0);
  for (int i = 0; i < 2; ++i) {
    m_mode_textures[i] = MyGL::createRGBATexture(side, side, zeros.data());
    MyGL::genFramebuffers(1, &m_mode_framebuffers[i]);
  }
  m_mode_texture_side = side;
}

void ClonestampPhotoEditorTool::deleteModeTextures() {
  for (int i = 0; i < 2; ++i) {
    if (m_mode_textures[i] != 0) MyGL::deleteTextures(1, &m_mode_textures[i]);
    if (m_mode_framebuffers[i] != 0) {
      MyGL::deleteFramebuffers(1, &m_mode_framebuffers[i]);
      m_mode_framebuffers[i] = 0;
    }
  }
  // A side of 0 makes the next ensureModeTextures call rebuild the textures.
  m_mode_texture_side = 0;
}

// Renders the 2r square of sourceImage around centre into mode texture `which`. On both return
// paths the previous framebuffer is rebound, and SavedView restores the matrices and viewport.
bool ClonestampPhotoEditorTool::fillModeTexture(int which, vect2<int> centre, ImageSplit* sourceImage, int r) {
  const GLuint previous = MyGL::getCurrentFramebuffer();
  const SavedView saved;
  MyGL::bindFramebuffer(m_mode_framebuffers[which]);
  MyGL::framebufferTexture2D(GL_TEXTURE_2D, m_mode_textures[which], 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // A driver that cannot draw into the texture costs this dab, not the stroke.
    ALGOTEST_LOG_ERROR("Clone stamp: the framebuffer of mode texture %d (side %d) is incomplete (status 0x%x); dab skipped",
                       which, m_mode_texture_side, status);
    MyGL::bindFramebuffer(previous);
    return false;
  }
  pixelBox(2 * r, 2 * r);
  clearToTransparent();
  // With blending off, the texture receives the image pixels, alpha included.
  glDisable(GL_BLEND);
  MyGL::color4ub(255, 255, 255, 255);
  TextureRenderer::renderTextures(sourceImage, centre.x - r, centre.y - r, centre.x + r, centre.y + r,
                                  -std::max(centre.x - r, 0), -std::max(centre.y - r, 0), KSingleTextureProgram,
                                  GL_NEAREST);
  MyGL::bindFramebuffer(previous);
  return true;
}

// Mode 3 works in three passes. First it builds a view of the source, seen through the mirror,
// with the clone layer over it. Next it copies the clone layer's box. Last it draws the stroke
// into the clone layer with the stroke program. left and top are clamped at 0, but right and
// bottom are not.
void ClonestampPhotoEditorTool::drawLayerStroke(vect2<int> end, vect2<int> start, ImageSplit* sourceImage,
                                                vect2<int> source, int r) {
  m_state.apply_visible = true;
  const int rp = std::min(m_host->getDrawBufferSize() / 3, r);
  const int left = std::max(std::min(start.x, end.x) - rp, 0), top = std::max(std::min(start.y, end.y) - rp, 0);
  const int right = std::max(start.x, end.x) + rp, bottom = std::max(start.y, end.y) + rp;
  // M(p) = source + mirror * (p - end) takes a destination point to the place it copies.
  const vect2<int> a{source.x + m_mirror_x * (left - end.x), source.y + m_mirror_y * (top - end.y)};
  const vect2<int> b{source.x + m_mirror_x * (right - end.x), source.y + m_mirror_y * (bottom - end.y)};
  // The mirror can swap the corners, so the source window is taken as their bounding box. Example:
  // end (100, 100), source (300, 50), mirror (-1, 1), left 80 and right 120 give a.x 320 and b.x
  // 280, so the window runs from 280 to 320.
  const int mx0 = std::min(a.x, b.x), mx1 = std::max(a.x, b.x), my0 = std::min(a.y, b.y), my1 = std::max(a.y, b.y);
  const int flags = algotest::MyGL::PushTextureRender::KSetViewport | algotest::MyGL::PushTextureRender::KSetPixelProjection;
  {
    algotest::MyGL::PushTextureRender target(m_source_view_texture, KWorkingTextureSide, KWorkingTextureSide, 0, flags);
    clearToTransparent();
    // The inverse of M shifted to the box: q = mirror * s + end - mirror * source - (left, top).
    MyGL::setIdentityMatrix(GL_MODELVIEW);
    // As a check, a source point equal to source lands at end - (left, top), the end's place in
    // the box.
    MyGL::translateF(static_cast<float>(end.x - m_mirror_x * source.x - left),
                     static_cast<float>(end.y - m_mirror_y * source.y - top), 0);
    MyGL::scaleF(static_cast<float>(m_mirror_x), static_cast<float>(m_mirror_y), 1);
    glDisable(GL_BLEND);
    // The renderer puts image pixel X at X (its offset rule differs for windows starting before 0).
    TextureRenderer::renderTextures(sourceImage, mx0, my0, mx1, my1, std::min(mx0, 0), std::min(my0, 0),
                                    KSingleTextureProgram, GL_NEAREST);
    // What the clone layer already shows over the source is what the user sees there.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With alpha writes masked, the texture keeps the source image's alpha while the layer is
    // blended over its colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    TextureRenderer::renderTextures(&m_clone_layer, mx0, my0, mx1, my1, std::min(mx0, 0), std::min(my0, 0),
                                    KSingleTextureProgram, GL_NEAREST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
  }
  {
    // The offset (-left, -top) puts the box corner at the texture's origin.
    algotest::MyGL::PushTextureRender target(m_layer_copy_texture, KWorkingTextureSide, KWorkingTextureSide, 0, flags);
    clearToTransparent();
    TextureRenderer::renderTextures(&m_clone_layer, left, top, right, bottom, -left, -top, KSingleTextureProgram,
                                    GL_NEAREST);
  }
  // If the buffer cannot be prepared, the stroke is dropped, although both working textures have
  // already been rewritten.
  if (!m_host->prepareDrawBuffer(left, top, right - left, bottom - top, &m_clone_layer)) return;
  {
    const algotest::MyGL::PushProgram program(m_stroke_program.get());
    makeClonestampPencil(KWorkingTextureSide,
                         {static_cast<float>(start.x - left), static_cast<float>(start.y - top)},
                         {static_cast<float>(end.x - left), static_cast<float>(end.y - top)}, static_cast<float>(rp),
                         m_source_view_texture, m_layer_copy_texture, m_brush_texture);
  }
  m_host->saveDrawBufferToTextures(&m_clone_layer);
  m_host->selectDefaultFramebuffer();
}

void ClonestampPhotoEditorTool::makeClonestampPencil(int size, vect2<float> from, vect2<float> to, float r,
                                                     GLuint texture1, GLuint texture2, GLuint brush) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A zero-length stroke leaves u and v zero, so all eight corners coincide and the strip has no
  // area.
  const vect2<float> u = length > 0 ? vect2<float>{r * dx / length, r * dy / length} : vect2<float>{0, 0};
  const vect2<float> v{u.y, -u.x};
  const vect2<float> corners[8] = {{from.x - u.x + v.x, from.y - u.y + v.y}, {from.x - u.x - v.x, from.y - u.y - v.y},
                                   {from.x + v.x, from.y + v.y},             {from.x - v.x, from.y - v.y},
                                   {to.x + v.x, to.y + v.y},                 {to.x - v.x, to.y - v.y},
                                   {to.x + u.x + v.x, to.y + u.y + v.y},     {to.x + u.x - v.x, to.y + u.y - v.y}};
  const float e = 1 / r;
  const vect2<float> brushCoords[8] = {{-e, -e},     {-e, 1 + e},    {0.5f, -e},    {0.5f, 1 + e},
                                       {0.5f, -e},   {0.5f, 1 + e},  {1 + e, -e},   {1 + e, 1 + e}};
  std::vector<vect3<float>> vertices;
  std::vector<vect2<float>> placeCoords, brushSet;
  for (int i = 0; i < 8; ++i) {
    vertices.push_back({corners[i].x, corners[i].y, 0});
    // Positions are box-relative pixels; dividing by size turns them into coordinates in the
    // working textures.
    placeCoords.push_back({corners[i].x / static_cast<float>(size), corners[i].y / static_cast<float>(size)});
    brushSet.push_back(brushCoords[i]);
  }
  glDisable(GL_BLEND);
  algotest::MyGL::displayArrayWithTextures(GL_TRIANGLE_STRIP, vertices, {texture1, texture2, brush},
                                           {placeCoords, placeCoords, brushSet});
}

void ClonestampPhotoEditorTool::renderAndDestroyLayer() { compositeTileLayer(*m_host, m_clone_layer, *m_image); }

// The eraser always uses flow 1. The stored m_flow is still the flow passed in, so the early
// return compares raw values. The cursor is updated only when the texture is rebuilt.
void ClonestampPhotoEditorTool::calculateSmoothTexture(double feather, double flow) {
  const double effectiveFlow = m_active_tool == KEditToolEraser ? 1 : flow;
  if (m_brush_texture != 0 && feather == m_feather && flow == m_flow) return;
  m_feather = feather;
  m_flow = flow;
  if (m_cursor != nullptr) m_cursor->setFlow(static_cast<float>(effectiveFlow))->setFeather(static_cast<float>(feather));
  if (m_brush_texture == 0) m_brush_texture = m_host->allocTextureWithData(KBrushTextureSide, nullptr);
  const SavedView saved;
  const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
  glDisable(GL_BLEND);
  m_host->selectTextureFramebuffer(m_brush_texture, KBrushTextureSide, false);
  BrushGradientMask::renderGradientBrush(KBrushTextureSide, KBrushRadius, feather, effectiveFlow);
  // glFinish lets the brush rendering complete before the texture is used. The blend state and,
  // through SavedView, the view are put back afterwards.
  glFinish();
  m_host->selectDefaultFramebuffer();
  if (blending) glEnable(GL_BLEND);
}

// Reads an n by n patch around the destination and an a by a window around the source. It slides
// the patch over the window and moves source to the candidate with the least colour distance times
// (Manhattan distance from the current source + 2a). With a = 40, h is 20, n is 17 and c is 8. A
// candidate 40 pixels away is weighted 120 against 80 at no offset, so it must match 1.5 times
// better to win.
void ClonestampPhotoEditorTool::adjustCloneSourcePosition(const vect2<int>& destination, int a, vect2<int>& source) {
  if (a < 3) return;
  const int h = a / 2, n = std::min(h, KLargestPatch), c = n / 2;
  if (!m_host->prepareDrawBuffer(destination.x - c, destination.y - c, n, n, m_image)) return;
  TDrawBufferRegion region = m_host->getDrawBufferRegion();
  // A patch clipped by the image edge cancels the search.
  if (region.w == n && region.h == n) {
    std::vector<uint8_t> patch(static_cast<size_t>(n) * n * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    MyGL::glReadPixels(0, 0, n, n, GL_RGBA, GL_UNSIGNED_BYTE, patch.data());
    if (m_host->prepareDrawBuffer(source.x - h, source.y - h, a, a, m_image)) {
      region = m_host->getDrawBufferRegion();
      const int W = region.w, H = region.h;
      if (W >= n && H >= n) {
        std::vector<uint8_t> window(static_cast<size_t>(W) * H * 4);
        MyGL::glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        double best = DBL_MAX;
        // The loops stop one position short of H - n and W - n.
        for (int i = 0; i < H - n; ++i)
          for (int j = 0; j < W - n; ++j) {
            const int32_t d = calcColorDistance(patch.data(), n, n, window.data(), W, H, j, i, m_mirror_x, m_mirror_y);
            const vect2<int> candidate{region.x + c + j, region.y + c + i};
            const double score = static_cast<double>(d) *
                                 (std::abs(source.x - candidate.x) + std::abs(source.y - candidate.y) + 2 * a);
            if (score < best) {
              best = score;
              source = candidate;
            }
          }
      }
    }
  }
  // Reached on every path once the first buffer preparation has succeeded.
  m_host->selectDefaultFramebuffer();
}
