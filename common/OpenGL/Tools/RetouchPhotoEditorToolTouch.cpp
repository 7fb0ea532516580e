// The removal tool's touches (brush, eraser, lasso) and its drawing of the photo with the selection.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/PhotoEditorToolMenu.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "OpenGL/Tools/TileLayerComposition.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"

#include <algorithm>
#include <cmath>

using namespace retouch_codes;

namespace {

// Contour tools collect points in m_contour while the finger moves, unlike the brush and eraser,
// which paint at once.
bool isContourTool(int tool) {
  return tool == KEditToolLineContinued || tool == KEditToolLineSegment || tool == KEditToolPathMask ||
         tool == KEditToolLasso;
}

vect2<int> truncated(vect2<float> p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

}  // namespace

// Returns the first finger's current layer position, or with `previous` set its position at the
// move before; the brush uses both to draw the stretch between them.
vect2<float> RetouchPhotoEditorTool::layerPoint(bool previous) const {
  return previous ? m_first.prevLayer : m_first.layer;
}

// The press's start point and the path are reset only while fewer than two fingers are tracked and
// the tool draws, so that a second finger does not restart a stroke.
void RetouchPhotoEditorTool::onTouchStart(int touchId) {
  const bool secondTracked = m_second_touch_id != -1;
  const bool firstTracked = m_first_touch_id != -1;
  const int tool = m_active_tool;
  if (!(firstTracked && secondTracked) &&
      (isContourTool(tool) || tool == KEditToolBrush || tool == KEditToolEraser)) {
    m_touch_start = firstTracked ? m_first.layer : m_second.layer;
    m_path.clear();
  }
  // Two fingers stop any drawing and drop taps waiting to be committed, because a two-finger press
  // is never a tap.
  if (firstTracked && secondTracked) {
    dropWaitingTaps();
    setDrawingInAction(false);
    // A second finger before anything was drawn makes the rest of the touch a pan.
    if (m_contour.empty() && !m_drawing_started) m_gesture = true;
  }
  // Only the first finger's own press resets the move and gesture flags; tap tools then hand over
  // to onTapTouchStart and return without reaching the base class.
  if (firstTracked && !secondTracked && touchId == m_first_touch_id) {
    m_moved = false;
    m_gesture = false;
    if (isTapTool(tool)) {
      onTapTouchStart();
      return;
    }
    dropWaitingTaps();
    PhotoEditorToolCommon::onTouchStart(touchId);
  }
}

// Stores the point twice: at full precision in m_path, and truncated to whole pixels as a flat x,
// y pair in m_contour; the selection object gets the same whole-pixel point.
void RetouchPhotoEditorTool::addContourPoint(vect2<float> point) {
  m_path.push_back(point);
  const vect2<int> p = truncated(point);
  m_contour.push_back(static_cast<float>(p.x));
  m_contour.push_back(static_cast<float>(p.y));
  if (m_use_selection_object) m_selection->addContourPoint(p);
}

void RetouchPhotoEditorTool::onTouchMove(int touchId) {
  const bool oneFinger = m_first_touch_id != -1 && m_second_touch_id == -1 && touchId == m_first_touch_id;
  if (!oneFinger) {
    PhotoEditorToolCommon::onTouchMove(touchId);
    return;
  }
  // The first move of a tap-tool press means the press is not a tap, so its waiting taps are
  // dropped.
  if (!m_moved && isTapTool(m_active_tool)) dropWaitingTaps();
  if (m_gesture && !m_drawing_started) {
    // A second finger came before anything was drawn: the finger pans.
    const int tool = m_active_tool;
    // The tool is switched to default only for the base class call, which then pans; it is
    // restored at once so the next touch still draws.
    m_active_tool = KEditToolDefault;
    PhotoEditorToolCommon::onTouchMove(touchId);
    m_active_tool = tool;
    return;
  }
  m_moved = true;
  const vect2<float> c = layerPoint(false);
  const vect2<float> p = layerPoint(true);
  const int tool = m_active_tool;
  // Drawing tools stop here when memory is short, and the base class move is not reached either.
  if (tool != KEditToolDefault && !isMemoryEnoughForImage()) return;
  const int width = m_host->getImageWidth();
  const int height = m_host->getImageHeight();
  // Points beyond the image are clamped into it before they grow the rectangles; for example x =
  // -3 becomes 0 and x = width + 2 becomes width - 1.
  auto clampedExtend = [&](vect2<float> point) {
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, height - 1);
    m_state.extendRetouchRect(x, y);
    m_state.extendSelectionRect(x, y);
  };
  if (isContourTool(tool)) {
    setDrawingInAction(true);
    // The first move seeds the contour with the press's start point, so the size checks below
    // always have a previous pair.
    if (m_contour.empty()) {
      addContourPoint(m_touch_start);
      clampedExtend(m_touch_start);
    }
    // m_contour is flat x, y, so size() - 2 is the last x and back() the last y.
    const float dx = c.x - m_contour[m_contour.size() - 2];
    const float dy = c.y - m_contour.back();
    // A point is kept only if it lies more than KContourPointSpacing from the last kept one, which
    // stops slow moves from piling up points; the rectangles still grow by every point.
    if (std::sqrt(dx * dx + dy * dy) > KContourPointSpacing) addContourPoint(c);
    clampedExtend(c);
  } else if (tool == KEditToolBrush) {
    setDrawingInAction(true);
    // Value 128 adds to the selection; the eraser's 255 removes from it, as renderSelectionBrush
    // dispatches.
    renderSelectionBrush(truncated(c), truncated(p), static_cast<int>(getEffectiveBrushSize()), 128);
  } else if (tool == KEditToolEraser) {
    setDrawingInAction(true);
    renderSelectionBrush(truncated(c), truncated(p), static_cast<int>(getEffectiveBrushSize()), 255);
  }
  PhotoEditorToolCommon::onTouchMove(touchId);
}

// Only adding (128) grows the retouch rectangle, by the brush radius around both ends. For
// example, from (10, 20) to (14, 18) with radius 5 gives min x max(0, 10 - 5 - 1) = 4 and max x
// min(width - 1, 14 + 5) = 19. The min side takes one pixel more than the max side.
void RetouchPhotoEditorTool::renderSelectionBrush(vect2<int> from, vect2<int> to, int radius, unsigned char value) {
  if (value == 128) {
    const int width = m_host->getImageWidth();
    const int height = m_host->getImageHeight();
    m_state.retouch_min_x = std::min(m_state.retouch_min_x, std::max(0, std::min(from.x, to.x) - radius - 1));
    m_state.retouch_min_y = std::min(m_state.retouch_min_y, std::max(0, std::min(from.y, to.y) - radius - 1));
    m_state.retouch_max_x = std::max(m_state.retouch_max_x, std::min(width - 1, std::max(from.x, to.x) + radius));
    m_state.retouch_max_y = std::max(m_state.retouch_max_y, std::min(height - 1, std::max(from.y, to.y) + radius));
  }
  // Without the selection object the stroke is painted straight into the image's mask with the
  // value itself; with it, the value only picks between adding and removing.
  if (!m_use_selection_object) {
    TextureRenderer::renderSelectionBrush(m_image, from.x, from.y, to.x, to.y, radius, value);
  } else if (value == 128) {
    m_selection->addSelectionBrush(from, to, radius);
  } else {
    m_selection->removeSelectionBrush(from, to, radius);
  }
}

// The menu is told about the panel before the state records it, so the two stay in step.
void RetouchPhotoEditorTool::sendSelectionPanel(bool shown) {
  m_menu->doAction(shown ? KBridgeSelectionPanelShown : KBridgeSelectionPanelHidden, KSelectionPanelId, 0);
  m_state.selection_panel_visible = shown;
}

// The menu is told removal starts, then the interface is asked to process the image.
void RetouchPhotoEditorTool::startRemoval() {
  m_menu->doAction(KBridgeRemovalStarts, 0, 0);
  m_ui->doUICommand(KUIProcessImage, 1, 0);
}

void RetouchPhotoEditorTool::onTouchFinish(int touchId) {
  // With two fingers down only the base class sees the lift: no stroke is finished.
  if (m_first_touch_id != -1 && m_second_touch_id != -1) {
    PhotoEditorToolCommon::onTouchFinish(touchId);
    return;
  }
  if (m_use_selection_object) m_selection->resetCurrentContour();
  const int tool = m_active_tool;
  // A press held too long for a tap (or moved, or joined by a second finger) removes nothing,
  // neither now nor with the next tap's confirmation.
  if (isTapTool(tool) && !m_tap_candidate) dropWaitingTaps();
  // Four floats is one x, y pair more than a single point, so a lasso needs at least two points to
  // be filled.
  if (tool == KEditToolLasso && m_contour.size() >= 4) {
    if (m_use_selection_object) {
      m_selection->addSelectionContour(m_contour);
    } else {
      TextureRenderer::renderLassoToMask(m_image, m_contour, 128);
    }
    m_stat_params["Lasso_Used"] = true;
  }
  // Short-circuit order matters: finishLineStroke runs only for a line tool whose finger moved.
  const bool lineStarted = isLineTool(tool) && m_moved && finishLineStroke(tool);
  // The contour and scaled copy are cleared before compositing the own layer into the image, so
  // the next stroke starts empty.
  m_contour.clear();
  m_scaled_copy.clear();
  compositeTileLayer(*m_host, m_own_layer, *m_image);
  PhotoEditorToolCommon::onTouchFinish(touchId);
  // A finished line stroke goes straight to removal, skipping the selection panel and the history
  // step below.
  if (lineStarted) {
    m_gesture = false;
    setDrawingInAction(false);
    startRemoval();
    return;
  }
  const bool selected = hasSelection();
  if (tool == KEditToolLasso || tool == KEditToolBrush || tool == KEditToolEraser) sendSelectionPanel(selected);
  m_gesture = false;
  setDrawingInAction(false);
  bool changed = false;
  if (tool != KEditToolDefault && m_moved) {
    if (tool == KEditToolEraser) m_stat_params["Eraser_Used"] = true;
    if (tool == KEditToolBrush) m_stat_params["Brush_Used"] = true;
    // With a selection, any tool but a line tool counts as a change; without one, a change needs a
    // non-empty retouch rectangle, and the marks are reset.
    if (selected) {
      changed = !isLineTool(tool);
    } else {
      changed = !m_state.retouchRectEmpty();
      resetMarks();
    }
  }
  // Auto-retouch: a stroke that marked something is removed at once instead of becoming a step.
  if (m_mode == 2 && !m_busy && changed && (tool == KEditToolBrush || tool == KEditToolLasso) &&
      checkMemoryForImage()) {
    startRemoval();
    return;
  }
  // A change makes Apply visible on the host, clears the tool's own Apply flag, resets the history
  // index to -1 and records the changed layers.
  if (!changed) return;
  m_host->doAction(KActionApplyVisible, 0, 1);
  m_state.apply_visible = false;
  m_global_history_current_index = -1;
  addChangedLayerActions(0, 0);
}

void RetouchPhotoEditorTool::onTouchSingle() {
  {
    // m_debug is cleared under the taps mutex because the background tap step adds to it under the
    // same lock.
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    m_debug.clear();
  }
  // A single tap with a tap tool commits its waiting taps, which starts or extends the removal
  // chain.
  if (isTapTool(m_active_tool)) {
    commitWaitingTaps();
    setNeedsRedraw();
    return;
  }
  // With the continued-line tool and no selection, a tap inside the image selects the wire under
  // it. For example, a tap at (40.7, 12.2) sets the retouch rectangle to (40, 12)–(41, 13) before
  // the mask is made.
  if (m_active_tool == KEditToolLineContinued && !hasSelection()) {
    const vect2<float> p = m_first.layer;
    if (p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(m_image->image_width) &&
        p.y < static_cast<float>(m_image->image_height) && checkMemoryForImage() && !m_busy) {
      m_tap_offset = truncated(p);
      m_state.retouch_min_x = m_tap_offset.x;
      m_state.retouch_min_y = m_tap_offset.y;
      m_state.retouch_max_x = m_tap_offset.x + 1;
      m_state.retouch_max_y = m_tap_offset.y + 1;
      createWireSelectionMaskFromTap();
      setNeedsRedraw();
      startRemoval();
    }
    return;
  }
  // In mode 1, and always with the continued-line tool, a tap on an existing selection starts
  // removal.
  const bool startsOnTap = m_mode == 1 || m_active_tool == KEditToolLineContinued;
  if (startsOnTap && hasSelection()) {
    if (checkMemoryForImage() && !m_busy) startRemoval();
    return;
  }
  PhotoEditorToolCommon::onTouchSingle();
}

// Waiting taps are dropped so a double tap never commits them.
void RetouchPhotoEditorTool::onTouchDouble() {
  dropWaitingTaps();
  PhotoEditorToolCommon::onTouchDouble();
}

// The magnifier box, shrunk to 84%, is mapped to image coordinates; the hint is needed only if
// that box overlaps the image. For example, a 200-pixel-wide magnifier spans 84 pixels each side
// of the finger.
bool RetouchPhotoEditorTool::isHintRequired() {
  if (!PhotoEditorToolCommon::isHintRequired()) return false;
  const float halfWidth = 0.84f * m_magnifier_width / 2;
  const float halfHeight = 0.84f * m_magnifier_height / 2;
  const vect2<float> a = m_host->screenToImage(vect2<float>{m_first.screen.x - halfWidth, m_first.screen.y - halfHeight});
  const vect2<float> b = m_host->screenToImage(vect2<float>{m_first.screen.x + halfWidth, m_first.screen.y + halfHeight});
  const float width = static_cast<float>(m_host->getImageWidth());
  const float height = static_cast<float>(m_host->getImageHeight());
  return std::min(a.x, b.x) < width && std::min(a.y, b.y) < height && std::max(a.x, b.x) >= 0 && std::max(a.y, b.y) >= 0;
}

void RetouchPhotoEditorTool::drawTool(bool magnifier) {
  // Nothing is drawn without an image or when the image has no tiles.
  if (m_image == nullptr || m_image->num_w * m_image->num_h == 0) return;
  // Both transformations pushed here are popped by the two popMatrix calls at the end.
  m_host->pushImageTransformation();
  m_layer->pushLayerTransformation();
  const unsigned colour = m_ui->getSelectionColor();
  const bool fading = isFadeAnimationInProgress();
  const float progress = fading ? getFadeProgress() : 1;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // During a fade the photo's alpha is progress × 250, while the selection outline below gets (1 -
  // progress) × 250.
  MyGL::color4ub(255, 255, 255, fading ? static_cast<unsigned char>(progress * 250) : 255);
  TextureRenderer::renderTextures(m_image, m_image->image_startx, m_image->image_starty,
                                  m_image->image_startx + m_image->image_width,
                                  m_image->image_starty + m_image->image_height, 0, 0, KSingleTextureProgram, GL_LINEAR);
  unsigned lineColour = colour;
  // The colour's lowest byte is its alpha (the taps read the same colour as R, G, B, A from the
  // top byte down), so only that byte is replaced.
  if (fading) lineColour = (colour & 0xFFFFFF00u) | static_cast<unsigned>((1 - progress) * 250);
  m_selection->setContourLineColor(lineColour);
  GLDisplay* display = getPhotoEditorDisplay();
  // m_selection_in_hint remembers which viewport the selection was given, so the dimensions are
  // reset only when switching between magnifier and full display.
  if (magnifier && !m_selection_in_hint) {
    m_selection->setScreenDimensions(static_cast<int>(m_first.screen.x - m_magnifier_width / 2),
                                     static_cast<int>(m_first.screen.y - m_magnifier_height / 2), m_magnifier_width,
                                     m_magnifier_height);
    m_selection_in_hint = true;
  } else if (!magnifier && m_selection_in_hint) {
    m_selection->setScreenDimensions(0, 0, display->getWidth(), display->getHeight());
    m_selection_in_hint = false;
  }
  m_selection->draw(m_host->getImageScale(), true);
  // Taps are drawn after the selection so they appear on top of it, still inside the image
  // transformation.
  drawTaps();
  MyGL::popMatrix();
  MyGL::popMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
}
