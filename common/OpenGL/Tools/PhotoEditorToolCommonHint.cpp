// The magnifier beside the drawing finger: when it shows, what it draws and where it is placed.
#include "OpenGL/Tools/PhotoEditorToolCommon.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorResourceTextures.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/Tools/HintPlacement.h"
#include "algotest/algotest/algotest_log.h"
#include "OpenGL/Tools/ToolCodes.h"

#include <algorithm>
#include <cmath>

namespace {

using tool_codes::KUIDeviceMetric;
// Selector sent with KUIDeviceMetric in correctHintPos; the answer packs the default magnifier
// offset, x in the high 16 bits and y as a signed low half.
constexpr int KMetricHintOffset = 5;
using tool_codes::KUIHintFrame;
// Hint state from the user interface under which isHintRequired keeps the magnifier off.
constexpr int KHintModeHidden = 3;
using tool_codes::KActionGetBrushSize;
using tool_codes::KTapCandidateSeconds;
// In edge mode the magnifier keeps to the work area's edges: the offset is stretched far out and
// the circle it may move on is as large as an int allows.
constexpr float KEdgeModeStretch = 1000;
constexpr double KEdgeModeRadiusSquared = 2147483648.0;

// Fills a w by h rectangle at (x, y) in the current colour; drawHint builds the brush cross from
// these.
void colourRect(float x, float y, float w, float h) { MyGL::displayRectX(x, y, w, h, 0); }

}  // namespace

// The checks run in order and the first that matches hides the magnifier; otherwise it shows only
// while a stroke is in progress.
bool PhotoEditorToolCommon::isHintRequired() {
  if (m_original_shown) return false;
  // While the first finger may still be a tap, the glass stays hidden until KTapCandidateSeconds
  // have passed since the touch began, so a quick tap does not flash it.
  if (m_first_touch_id != -1 && m_tap_candidate && now() - m_first_touch_start < KTapCandidateSeconds) return false;
  if (m_ui->getHintState() == KHintModeHidden) return false;
  return m_drawing_in_action;
}

// Sets m_hint_x and m_hint_y, the glass corner with the smallest x and y, then reports the frame
// to the user interface. The wanted centre is the first finger plus the stored offset; if that
// crosses a work area edge, the other coordinate comes from hint_placement::circleOffset with the
// squared radius and the room to that edge, and the corner is then clamped into the band.
void PhotoEditorToolCommon::correctHintPos() {
  const float toolbar = static_cast<float>(m_ui->getToolbarHeight());
  const float panel = static_cast<float>(m_ui->getBottomPanelHeight());
  const float lw = static_cast<float>(m_host->getWorkAreaLeft());
  const float rw = static_cast<float>(m_host->getWorkAreaRight());
  // The band between the toolbar (first rows) and the bottom panel (last rows).
  const float lo = static_cast<float>(workAreaFirstRow()) + toolbar;
  const float hi = static_cast<float>(workAreaLastRow()) - panel;
  const float w = static_cast<float>(m_magnifier_width);
  const float h = static_cast<float>(m_magnifier_height);
  const float hw = static_cast<float>(m_magnifier_width / 2);
  const float hh = static_cast<float>(m_magnifier_height / 2);
  const float tx = m_first.screen.x;
  const float ty = m_first.screen.y;
  // FLT_MIN in either offset means none is known yet; the default is fetched once and kept until a
  // drag of the glass replaces it.
  if (m_hint_offset_x == FLT_MIN || m_hint_offset_y == FLT_MIN) {
    const int packed = PhotoEditorAction::intAnswer(m_ui->doUICommand(KUIDeviceMetric, KMetricHintOffset, 0), 0);
    m_hint_offset_x = static_cast<float>(packed >> 16);
    // Example: packed 0x0064FF9C gives x = 100 and, because the low half is read as int16_t, y =
    // -100.
    m_hint_offset_y = static_cast<float>(static_cast<int16_t>(packed & 0xFFFF));
    // The squared length of the offset is the circle the glass slides on; offset (60, 80) gives
    // 10000, a radius of 100.
    m_hint_radius_squared = m_hint_offset_x * m_hint_offset_x + m_hint_offset_y * m_hint_offset_y;
  }
  // The stretched offset puts the wanted centre far outside the work area, so the clamps below pin
  // the glass to the edge on the offset's side.
  const float ox = m_hint_edge_mode ? m_hint_offset_x * KEdgeModeStretch : m_hint_offset_x;
  const float oy = m_hint_edge_mode ? m_hint_offset_y * KEdgeModeStretch : m_hint_offset_y;
  const double radius2 = m_hint_edge_mode ? KEdgeModeRadiusSquared : m_hint_radius_squared;
  // A zero offset counts as positive; the signs keep a recomputed coordinate on the same side of
  // the finger as the offset.
  const float signY = oy < 0 ? -1.0f : 1.0f;
  const float signX = ox < 0 ? -1.0f : 1.0f;
  float x = tx + ox;
  float y = ty + oy;
  bool placed = false;
  // A left or a right overflow recomputes y; only a glass that fits on all four sides is placed as
  // it is. When x fits but y does not, x and y go unchanged to the vertical checks below.
  if (x - hw < lw) {
    y = ty + signY * hint_placement::circleOffset(radius2, tx - lw - hw);
  } else if (y - hh + h <= hi && y - hh >= lo && x - hw + w <= rw) {
    m_hint_x = x - hw;
    m_hint_y = y - hh;
    placed = true;
  } else if (x + hw > rw) {
    y = ty + signY * hint_placement::circleOffset(radius2, rw - tx - hw);
  }
  // The vertical overflow is handled after the horizontal one, so near a corner both coordinates
  // may be recomputed before the clamps.
  if (!placed) {
    if (y - hh < lo) {
      x = tx + signX * hint_placement::circleOffset(radius2, ty - lo - hh);
    } else if (y + hh > hi) {
      x = tx + signX * hint_placement::circleOffset(radius2, hi - ty - hh);
    }
    // The clamps keep the corner inside [lw, rw - w] by [lo, hi - h]; if the glass is wider than
    // the area, max wins and it starts at lw.
    float cornerX = std::max(lw, std::min(x - hw, rw - w));
    float cornerY = std::max(lo, std::min(y - hh, hi - h));
    // A clamped glass can end up over the finger; the y test reaches past the finger by the panel
    // height when the stored y offset is above zero and by the toolbar height otherwise.
    const bool coversFinger = cornerX <= tx && tx <= cornerX + w &&
                              cornerY <= ty + (m_hint_offset_y > 0 ? 0 : toolbar) &&
                              cornerY + h >= ty - (m_hint_offset_y > 0 ? panel : 0);
    if (coversFinger) {
      // In edge mode the x offset is mirrored, which moves the glass to the finger's other side on
      // the next call; this call keeps the clamped corner.
      if (m_hint_edge_mode) {
        m_hint_offset_x = -m_hint_offset_x;
      } else {
        // Otherwise the glass keeps its x and jumps across the finger vertically: d is the room
        // from the finger to the side edge the glass is pinned against, less half the width, and
        // root is the matching offset on the stored circle, giving ty + root for a glass pinned at
        // lo and ty - root otherwise.
        const float d = (cornerX == lw ? tx - lw : rw - tx) - hw;
        const float root = static_cast<float>(hint_placement::circleOffset(m_hint_radius_squared, d));
        cornerY = (cornerY == lo ? ty + root : ty - root) - hh;
        // The circle may still leave the band; the work area is where the glass must stay.
        cornerY = std::max(lo, std::min(cornerY, hi - h));
      }
    }
    m_hint_x = cornerX;
    m_hint_y = cornerY;
  }
  // The corner is sent relative to the work area in display-scale units, packed as x << 16 | y,
  // and the size as width << 16 | height; scale is at least 1 so the division is defined. Example:
  // 240 pixels right of lw at scale 2 packs 120 into the high half.
  const int scale = std::max(1, getDisplayScale());
  const int packedCorner = (static_cast<int>((m_hint_x - lw) / scale) << 16) | static_cast<int>((m_hint_y - workAreaFirstRow()) / scale);
  // onTouchFinish sends 0, 0 under the same command when the finger lifts.
  m_ui->doUICommand(KUIHintFrame, packedCorner, (m_magnifier_width << 16) | m_magnifier_height);
}

// Renders the region around the first finger into an offscreen square texture, draws the brush
// cross over it, places the glass with correctHintPos and composes content and frame on screen.
// Both textures are made on first use and kept in members.
void PhotoEditorToolCommon::drawHint(GLDisplay* display) {
  // getTexture also fills m_magnifier_width and m_magnifier_height, which correctHintPos and the
  // drag code read too.
  if (m_magnifier_texture == 0) {
    m_magnifier_texture = getResourceManager()->getTexture(PhotoEditorResourceTextures::KMdLoupeTexture,
                                                           &m_magnifier_width, &m_magnifier_height, false);
    if (m_magnifier_texture == 0) {
      ALGOTEST_LOG_ERROR("Cannot load magnifying glass texture");
      return;
    }
  }
  if (m_magnifier_width == 0 || m_magnifier_height == 0) {
    ALGOTEST_LOG_ERROR("Size of magnifying glass must be greater than zero");
    getResourceManager()->releaseTexture(m_magnifier_texture);
    return;
  }
  // The offscreen texture is the smallest power of two from 32 up that holds the larger side: a
  // 150 by 120 glass steps 32, 64, 128, 256.
  const int side = std::max(m_magnifier_width, m_magnifier_height);
  if (m_hint_texture == 0) {
    int textureSide = 32;
    while (textureSide < side) textureSide *= 2;
    // Made on the first draw only; m_hint_texture_side is kept to work out how much of it holds
    // content.
    m_hint_texture = m_host->allocTextureWithData(textureSide, nullptr);
    if (m_hint_texture == 0) {
      ALGOTEST_LOG_ERROR("Cannot load megnifying glass temporary texture");
      return;
    }
    m_hint_texture_side = textureSide;
  }
  // The current matrices are saved here and restored after the offscreen pass, which replaces
  // them.
  const matr4 projection = MyGL::getProjectionMatrix();
  const matr4 view = MyGL::getViewMatrix();
  const matr4 texture = MyGL::getTextureMatrix();
  const float w = static_cast<float>(m_magnifier_width);
  const float h = static_cast<float>(m_magnifier_height);
  const float tx = m_first.screen.x;
  const float ty = m_first.screen.y;
  m_host->selectTextureFramebuffer(m_hint_texture, side, false);
  display->setProjectionOrientation();
  MyGL::setIdentityMatrix(GL_PROJECTION);
  // The orthographic window is the w by h screen region centred on the finger, so the texture
  // holds what lies around it.
  MyGL::orthoProjectionX(tx - w / 2, tx + w / 2, ty - h / 2, ty + h / 2, -200, 200);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  const float* back = m_back_color;
  // Clearing to the background colour fills any part of the region that drawTool leaves empty.
  glClearColor(back[0], back[1], back[2], back[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  MyGL::color4ub(255, 255, 255, 255);
  drawTool(true);
  // r, the brush size from the tool, is the cross's half length; s is the display scale and a half
  // of it in whole pixels.
  const int r = PhotoEditorAction::intAnswer(doAction(KActionGetBrushSize, 0, 0), 0);
  const int s = getDisplayScale();
  const int a = s / 2;
  // Small brushes at scale 1 get bars one pixel thicker. Example: s = 2, r = 20 gives a = 1, thick
  // = 6, thin = 2; the dark horizontal bar starts at (x - 20, y - 2), the light one inside it at
  // (x - 18, y).
  const bool small = r <= 9 && s == 1;
  const int thick = 3 * s + (small ? 1 : 0);
  const int thin = s + (small ? 1 : 0);
  const int x = static_cast<int>(tx);
  const int y = static_cast<int>(ty);
  MyGL::color4ub(99, 108, 102, 255);
  colourRect(x - r, y - s, 2 * r - 0.05f, thick);
  // Up to r = 9 the vertical bars sit a fixed pixel left of the finger; above that they shift by
  // a, half the scale.
  if (r <= 9) {
    colourRect(x - s - 1, y - r + 1, thick, 2 * r - 0.05f);
  } else {
    colourRect(x - s - a, y - r, thick, 2 * r - 0.05f);
  }
  MyGL::color4ub(224, 228, 240, 255);
  colourRect(x - r + s, y, 2 * r - 2 * s - 0.05f, thin);
  if (r <= 9) {
    colourRect(x - 1, y - r + s + 1, thin, 2 * r - 2 * s - 0.05f);
  } else {
    colourRect(x - a, y - r + s, thin, 2 * r - 2 * s - 0.05f);
  }
  MyGL::color4ub(255, 255, 255, 255);
  // glFinish waits for the offscreen drawing to complete before the texture is sampled on screen.
  glFinish();
  // correctHintPos runs before the on-screen draw, which reads m_hint_x and m_hint_y.
  correctHintPos();
  // Back on the screen framebuffer, the full viewport and the saved matrices return before the
  // glass is drawn.
  m_host->selectDefaultFramebuffer();
  glViewport(0, 0, display->getWidth(), display->getHeight());
  MyGL::setProjectionMatrix(&projection);
  MyGL::setViewMatrix(&view);
  MyGL::setTextureMatrix(&texture);
  MyGL::pushMatrix();
  // Both quads below are drawn in glass-local coordinates from the corner.
  MyGL::translateF(m_hint_x, m_hint_y, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // border insets the content from the frame by side / 28 on each edge; used is the share of the
  // texture holding content, 150 / 256 ≈ 0.586 in the example above.
  const float border = static_cast<float>(side) / 28;
  const float used = static_cast<float>(side) / m_hint_texture_side;
  // Both textures get linear filtering and edge clamping, so sampling near the content's edge does
  // not wrap.
  for (unsigned name : {m_hint_texture, m_magnifier_texture}) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, m_hint_texture);
  // The content fills [0, used] of the texture in both directions; the loupe is the circle inscribed in it.
  MyGL::displayCircleLoupe(border, border, w - 2 * border, h - 2 * border, 0, 0, 0, used, used, used / 2, 0,
                           KMdMGlassTexProgram);
  // The frame texture goes over the whole glass last, blended over the content.
  glBindTexture(GL_TEXTURE_2D, m_magnifier_texture);
  MyGL::displayRectX(0, 0, w, h, 0, 0, 0, 1, 1, KSingleTextureProgram, 0);
  glDisable(GL_BLEND);
  MyGL::popMatrix();
  // handleTouchBegan tests a second finger against the glass only after it has been drawn.
  m_hint_drawn = true;
}
