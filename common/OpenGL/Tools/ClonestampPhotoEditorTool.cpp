// The clone stamp of menu 4: lifecycle, actions, touches, applying and drawing.
#include "OpenGL/Tools/ClonestampPhotoEditorTool.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/ICloneStampCursor.h"
#include "OpenGL/Tools/PhotoEditorToolMenu.h"
#include "OpenGL/Tools/ToolBaseSessionPart.h"
#include "Sessions/SerializeValue.h"
#include "Sessions/SessionStorage.h"
#include "algotest/algotest/MyGLPrograms.h"
#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/MyGLTextures.h"
#include "OpenGL/Tools/ToolCodes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using tool_codes::KActionApply;
using tool_codes::KActionApplyVisible;
using tool_codes::KActionUndoControls;
using tool_codes::KActionSetEditTool;
using tool_codes::KActionSetBrushSize;
using tool_codes::KActionGetBrushSize;
// Action codes this tool answers in doToolAction besides the ones shared through tool_codes.
constexpr PhotoEditorAction::Action KActionBrushSoftness = 21;
constexpr PhotoEditorAction::Action KActionGetFlow = 22;
constexpr PhotoEditorAction::Action KActionGetFeather = 23;
constexpr PhotoEditorAction::Action KActionGetMirror = 24;
constexpr PhotoEditorAction::Action KActionSetMirror = 27;
constexpr PhotoEditorAction::Action KActionSetCloneMode = 28;
constexpr PhotoEditorAction::Action KActionGetCloneMode = 29;
constexpr PhotoEditorAction::Action KActionResetSource = 30;
using tool_codes::KActionHasWork;
constexpr PhotoEditorAction::Action KActionMaxBrushSize = 33;
constexpr PhotoEditorAction::Action KActionNoWork = 124;
constexpr PhotoEditorAction::Action KActionCursorVisible = 126;
constexpr PhotoEditorAction::Action KActionSourceSelected = 127;
constexpr PhotoEditorAction::Action KActionNearSource = 152;
constexpr PhotoEditorAction::Action KMenuScaleChanged = 186;
constexpr PhotoEditorAction::Action KMenuCloneTextureMode = 125;
using tool_codes::KUIEditToolChanged;
// doToolAction returns this for setters and for any code it does not handle, so those are told
// apart from real answers such as 0.
constexpr double KNoValue = DBL_MAX;
// Selecting the clone stamp twice within this window (seconds, after a short debounce)
// recentres the source.
constexpr double KReselectDebounce = 0.1;
constexpr double KReselectWindow = 1.0;
// Every apply of this tool uses this name, whatever name its caller passes to applyChanges.
const char* const KApplyName = "Clone Stamp";

}  // namespace

// recreateGLResources runs here before any image is attached, so its source reset is skipped;
// reinitTool does it at attach.
ClonestampPhotoEditorTool::ClonestampPhotoEditorTool() {
  createMenuBridge(KMenuCloneStamp, this);
  recreateGLResources();
}

// The cursor is owned through a raw pointer. The brush texture and the revert layer's textures and
// undo files are released only while a host is set.
ClonestampPhotoEditorTool::~ClonestampPhotoEditorTool() {
  delete m_cursor;
  if (m_brush_texture != 0 && m_host != nullptr) m_host->releaseTextureReference(m_brush_texture);
  deleteModeTextures();
  if (m_host != nullptr) m_revert_layer.releaseTexturesAndUndoFiles();
  m_stroke_program.reset();
  if (m_source_view_texture != 0) MyGL::deleteTextures(1, &m_source_view_texture);
  if (m_layer_copy_texture != 0) MyGL::deleteTextures(1, &m_layer_copy_texture);
}

const std::string& ClonestampPhotoEditorTool::staticTypeName() {
  static const std::string name = "ClonestampPhotoEditorTool";
  return name;
}

void ClonestampPhotoEditorTool::serialize(SessionStorage* storage) {
  serializeValue(storage, "CloneMirrorX", m_mirror_x);
  serializeValue(storage, "CloneMirrorY", m_mirror_y);
  serializeValue(storage, "CloneFeather", m_feather);
  serializeValue(storage, "CloneFlow", m_flow);
  storage->serializeObject("RevertLayer", m_revert_layer, false);
  // Written as false on every save; on loading, the stored value is only forwarded to the menu and
  // is not kept by the tool.
  bool textureMode = false;
  serializeValue(storage, "isCloneTextureMode", textureMode);
  if (storage->isLoading() && m_menu) m_menu->doAction(KMenuCloneTextureMode, textureMode ? 1 : 0, 0);
  storage->serializeObject("state", m_state, false);
  ToolBaseSessionPart parent(*this);
  storage->serializeObject("parent", parent, false);
  // Saving stops here; the rest rebuilds, after a load, what the session does not hold:
  // statistics, cursor, clone layer geometry and the brush.
  if (!storage->isLoading()) return;
  initStatistic();
  if (m_cursor == nullptr) {
    m_cursor = ICloneStampCursor::createCursor();
    m_cursor->createResources();
  }
  updateCursor();
  if (m_image != nullptr) m_clone_layer.copyGeometry(*m_image);
  // The old brush reference goes back to the host before calculateSmoothTexture runs with the
  // feather and flow just read.
  if (m_brush_texture != 0) m_host->releaseTextureReference(m_brush_texture);
  const double feather = m_feather, flow = m_flow;
  calculateSmoothTexture(feather, flow);
}

// False when the host has no layer array, no current layer, or a layer without an image split; the
// host itself must not be null.
bool ClonestampPhotoEditorTool::canUseTool(PhotoEditorHost* host) {
  PhotoEditorLayerArray* layers = host->getLayerArray();
  PhotoEditorLayer* layer = layers != nullptr ? layers->getCurrentLayer() : nullptr;
  return layer != nullptr && layer->getImageSplit() != nullptr;
}

// The revert layer takes the image's geometry without textures; the eraser's tiles are loaded from
// undo files only when the eraser is chosen.
bool ClonestampPhotoEditorTool::onAttachToPhotoEditor(PhotoEditorHost* host) {
  if (!canUseTool(host)) return false;
  PhotoEditorToolCommon::onAttachToPhotoEditor(host);
  m_revert_layer.copyWithoutTextures(*m_image);
  reinitTool();
  setEditTool(KEditToolCloneStamp, 0);
  return true;
}

void ClonestampPhotoEditorTool::onDetachFromPhotoEditor(bool keepChanges) {
  m_revert_layer.releaseTexturesAndUndoFiles();
  // Without keeping, the base's detach reverts the tool's queue.
  if (keepChanges && m_global_history_current_index < 0) loadLastNoSelectionState();
  m_original_view.releaseTextures();
  PhotoEditorToolCommon::onDetachFromPhotoEditor(keepChanges);
}

// The original view's textures stay while the original is shown or its second switch is active,
// since drawOriginal draws from them then.
void ClonestampPhotoEditorTool::releaseTempResources() {
  if (!m_original_shown && !m_original_switch_second) m_original_view.releaseTextures();
}

// Working textures are made only when missing, so repeated calls keep them; the cursor is made
// once but its resources are remade on every call.
void ClonestampPhotoEditorTool::recreateGLResources() {
  PhotoEditorToolCommon::recreateGLResources();
  m_stroke_program = algotest::MyGL::createLazyProgram(algotest::MyGL::generateVertexShaderWithTexCoords(3),
                                                       getPlatformShaderSource("cs_newest.fsh"));
  if (m_source_view_texture == 0)
    m_source_view_texture = algotest::MyGL::createRGBATexture(KWorkingTextureSide, KWorkingTextureSide, nullptr,
                                                              GL_NEAREST);
  if (m_layer_copy_texture == 0)
    m_layer_copy_texture = MyGL::createRGBATexture(KWorkingTextureSide, KWorkingTextureSide, nullptr);
  if (m_cursor == nullptr) m_cursor = ICloneStampCursor::createCursor();
  m_cursor->createResources();
  // The brush is remade by the menu's softness action or a session read.
  m_brush_texture = 0;
  if (m_image != nullptr) {
    m_state.clone_stamp_source = clamped(m_state.clone_stamp_start_position);
    m_state.source_selected = true;
  }
}

// Needs an attached image and host. The no-selection state is saved before the source is
// recentred, and the history indices are set before the queue takes its initial state.
void ClonestampPhotoEditorTool::reinitTool() {
  m_clone_layer.copyGeometry(*m_image);
  m_state.apply_visible = false;
  setNeedsRedraw();
  m_mirror_x = m_mirror_y = 1;
  m_active_tool = KEditToolDefault;
  saveNoSelectionState();
  resetSourceToWorkAreaCentre();
  // A negative host index counts as 0: with -1, the initial, last and current indices all start at
  // 0.
  const int history = std::max(0, m_host->getCurrentHistoryItemIndex());
  m_global_history_initial_index = m_global_history_last_index = m_global_history_current_index = history;
  m_undo_queue.updateInitialState();
  updateCursor();
}

// The work area's centre in screen coordinates (integer halves), taken into layer space and
// clamped; the destination is cleared so the next stroke picks a new one.
void ClonestampPhotoEditorTool::resetSourceToWorkAreaCentre() {
  const int x = (m_host->getWorkAreaLeft() + m_host->getWorkAreaRight()) / 2;
  const int y = (m_host->getWorkAreaBottom() + m_host->getWorkAreaTop()) / 2;
  const vect2<float> layerPoint =
      m_host->screenToLayer(m_layer, vect2<float>{static_cast<float>(x), static_cast<float>(y)});
  m_state.clone_stamp_source = m_state.clone_stamp_start_position = clamped(layerPoint);
  m_state.source_selected = true;
  m_state.destination_selected = false;
}

// Each axis is clamped into 0 .. size - 1: with width 800, x -5 gives 0 and x 900 gives 799; a
// zero width gives 0, and without an image the point is returned unchanged.
vect2<int> ClonestampPhotoEditorTool::clamped(vect2<int> point) const {
  if (m_image == nullptr) return point;
  return {std::clamp(point.x, 0, std::max(0, m_image->image_width - 1)),
          std::clamp(point.y, 0, std::max(0, m_image->image_height - 1))};
}

// Truncates toward zero before clamping: 12.9 gives 12 and -0.7 gives 0.
vect2<int> ClonestampPhotoEditorTool::clamped(vect2<float> point) const {
  return clamped(vect2<int>{static_cast<int>(point.x), static_cast<int>(point.y)});
}

// The cursor is placed at the clamped source, while the unclamped source is handed over as its
// source point.
void ClonestampPhotoEditorTool::updateCursor() {
  if (m_cursor == nullptr) return;
  m_cursor->setPosition(clamped(m_state.clone_stamp_source))
      ->setSourceSelected(m_state.source_selected)
      ->setSource(m_state.clone_stamp_source)
      ->setDestinationSelected(m_state.destination_selected)
      ->setDestination(m_state.clone_stamp_destination);
}

// Strictly inside the effective brush radius: with a brush of 20, a point 19.9 pixels away is near
// and one 20 pixels away is not.
bool ClonestampPhotoEditorTool::isNearSource(vect2<float> layerPoint) const {
  const vect2<int> source = clamped(m_state.clone_stamp_source);
  const float dx = layerPoint.x - static_cast<float>(source.x), dy = layerPoint.y - static_cast<float>(source.y);
  return std::sqrt(dx * dx + dy * dy) < static_cast<float>(getEffectiveBrushSize());
}

void ClonestampPhotoEditorTool::setEditTool(int tool, unsigned size) {
  m_active_tool = tool;
  setBrushSize(size);
  // Tiles saved in an undo file but not in memory are loaded, so the eraser can paint from every
  // saved part of the revert layer.
  if (tool == KEditToolEraser) {
    for (int index = 0; index < m_revert_layer.num_w * m_revert_layer.num_h; ++index)
      if (m_revert_layer.texture_presave_index[index] > 0 && m_revert_layer.m_texture_arr[index] == 0)
        m_revert_layer.loadTextureFromUndoFileByIndex(index, m_revert_layer.texture_presave_index[index]);
  } else if (tool == KEditToolCloneStamp) {
    const double t = now();
    // With the previous selection at 5.0, a selection at 5.05 does nothing and keeps 5.0; at 5.5
    // it recentres the source; at 7.0 it only records the new time.
    if (t - m_last_clone_selection_time > KReselectDebounce) {
      const bool reselected = t - m_last_clone_selection_time < KReselectWindow;
      m_last_clone_selection_time = t;
      if (reselected) resetSourceToWorkAreaCentre();
    }
  }
  m_ui->doUICommand(KUIEditToolChanged, tool, 0);
  setNeedsRedraw();
}

// The stored size is divided by the zoom and truncated; results 0 and 1 give 1, and the result is
// capped at a third of the draw buffer. Size 40 at zoom 2 gives 20; with a 512 buffer the cap is
// 170.
unsigned ClonestampPhotoEditorTool::getEffectiveBrushSize() const {
  const unsigned s = static_cast<unsigned>(static_cast<float>(m_brush_size) / m_host->getZoom());
  const unsigned limit = static_cast<unsigned>(m_host->getDrawBufferSize() / 3);
  return std::min(limit, s < 2 ? 1u : s);
}

// Besides the base's test, the magnifier rectangle around the first touch, taken into layer space,
// must overlap the image.
bool ClonestampPhotoEditorTool::isHintRequired() {
  if (!PhotoEditorToolCommon::isHintRequired()) return false;
  const float halfW = static_cast<float>(m_magnifier_width) / 2, halfH = static_cast<float>(m_magnifier_height) / 2;
  const vect2<float> topLeft = m_host->screenToLayer(m_layer, {m_first.screen.x - halfW, m_first.screen.y - halfH});
  const vect2<float> bottomRight =
      m_host->screenToLayer(m_layer, {m_first.screen.x + halfW, m_first.screen.y + halfH});
  return topLeft.x < static_cast<float>(m_image->image_width) && topLeft.y < static_cast<float>(m_image->image_height) &&
         bottomRight.x >= 0 && bottomRight.y >= 0;
}

double ClonestampPhotoEditorTool::doToolAction(PhotoEditorAction::Action code, double x, double y) {
  switch (code) {
    case KActionApply:
      // Applies only while the current history index is -1, which finishStroke and onTouchSingle
      // set; otherwise nothing is applied, and 0 is returned either way.
      if (m_global_history_current_index < 0) applyChanges(KApplyName, 0.5, 1);
      return 0;
    case KActionSetEditTool:
      // x is the tool code and y the brush size in buffer pixels.
      setEditTool(static_cast<int>(x), static_cast<unsigned>(y));
      return KNoValue;
    case KActionSetBrushSize:
      setBrushSize(static_cast<unsigned>(x));
      setNeedsRedraw();
      return KNoValue;
    case KActionGetBrushSize:
      return m_brush_size;
    case KActionBrushSoftness:
      // x is the feather and y the flow.
      calculateSmoothTexture(x, y);
      setNeedsRedraw();
      return 0;
    case KActionGetFlow:
      return m_flow;
    case KActionGetFeather:
      return m_feather;
    case KActionGetMirror:
      // Bit 0 stands for a mirrored x and bit 1 for a mirrored y: 0 none, 1 x, 2 y, 3 both; -1 for
      // any other pair, such as values read from a session.
      if (m_mirror_x == 1 && m_mirror_y == 1) return 0;
      if (m_mirror_x == -1 && m_mirror_y == 1) return 1;
      if (m_mirror_x == 1 && m_mirror_y == -1) return 2;
      if (m_mirror_x == -1 && m_mirror_y == -1) return 3;
      return -1;
    case KActionSetMirror: {
      const int mode = static_cast<int>(x);
      // Codes outside 0 .. 3 leave the mirror unchanged; 2 gives x 1 and y -1.
      if (mode >= 0 && mode <= 3) {
        m_mirror_x = (mode & 1) != 0 ? -1 : 1;
        m_mirror_y = (mode & 2) != 0 ? -1 : 1;
      }
      return KNoValue;
    }
    case KActionSetCloneMode:
      // Truncated through int and stored with no check against the four modes.
      m_clone_mode = static_cast<uint32_t>(static_cast<int>(x));
      return KNoValue;
    case KActionGetCloneMode:
      return m_clone_mode;
    case KActionResetSource:
      resetSourceToWorkAreaCentre();
      updateCursor();
      return KNoValue;
    // Both codes report 0.
    case KActionHasWork:
    case KActionNoWork:
      return 0;
    case KActionMaxBrushSize:
      // A third of the draw buffer, scaled to image pixels: a 1024 buffer gives 341, and at image
      // scale 2 the answer is 682.
      return static_cast<double>(static_cast<unsigned>(m_host->getDrawBufferSize() / 3)) * m_host->getImageScale();
    case KActionCursorVisible:
      m_cursor_visible = x != 0;
      setNeedsRedraw();
      return 0;
    case KActionSourceSelected:
      return m_state.source_selected ? 1 : 0;
    case KActionNearSource:
      // x and y are screen coordinates, taken into layer space before the test.
      return isNearSource(m_host->screenToLayer(m_layer, {static_cast<float>(x), static_cast<float>(y)})) ? 1 : 0;
    default:
      return KNoValue;
  }
}

void ClonestampPhotoEditorTool::onTouchStart(int touchId) {
  // A second finger makes the whole touch a pan or pinch; it becomes a gesture only if the first
  // finger has not moved yet.
  const bool oneFinger = m_second_touch_id == -1;
  if (!oneFinger) {
    m_pan_only = true;
    if (!m_moved) becomeGesture();
  }
  if (oneFinger) m_source_before_grab.reset();
  if (oneFinger && m_active_tool != KEditToolDefault) setDrawingInAction(true);
  if (m_active_tool == KEditToolCloneStamp && oneFinger) {
    // The finger grabs the source unless the source is selected and the touch is away from it; the
    // old choice is kept for becomeGesture, and the base never sees this touch start.
    if (!(m_state.source_selected && !isNearSource(m_first.layer))) {
      m_source_before_grab = SourceChoice{m_state.source_selected, m_state.destination_selected,
                                          m_state.clone_stamp_source};
      m_state.source_selected = m_state.destination_selected = false;
      m_state.clone_stamp_source = clamped(m_first.layer);
      updateCursor();
      return;
    }
  }
  PhotoEditorToolCommon::onTouchStart(touchId);
}

// A second finger before the first one moved makes the touch a pinch or a pan, as in the other
// tools (the wheel's pinch is such a pair): nothing is painted, and a source the first finger took
// goes back to where it was.
void ClonestampPhotoEditorTool::becomeGesture() {
  // Drawing stops even when no source was grabbed; a saved source choice is restored once and then
  // cleared.
  setDrawingInAction(false);
  if (!m_source_before_grab) return;
  m_state.source_selected = m_source_before_grab->selected;
  m_state.destination_selected = m_source_before_grab->destinationSelected;
  m_state.clone_stamp_source = m_source_before_grab->source;
  m_source_before_grab.reset();
  updateCursor();
}

void ClonestampPhotoEditorTool::onTouchMove(int touchId) {
  const bool oneFinger = m_second_touch_id == -1;
  // After a second finger, a lone finger that has not started drawing pans: the base runs with the
  // default tool, and the real tool is put back afterwards.
  if (oneFinger && m_pan_only && !m_drawing_started) {
    const int tool = m_active_tool;
    m_active_tool = KEditToolDefault;
    PhotoEditorToolCommon::onTouchMove(touchId);
    m_active_tool = tool;
    return;
  }
  if (oneFinger && m_drawing_in_action) {
    m_moved = true;
    // Current and previous layer points, truncated toward zero.
    const vect2<int> e{static_cast<int>(m_first.layer.x), static_cast<int>(m_first.layer.y)};
    const vect2<int> g{static_cast<int>(m_first.prevLayer.x), static_cast<int>(m_first.prevLayer.y)};
    // A source that is not selected follows the finger instead of painting.
    if (m_active_tool == KEditToolCloneStamp && !m_state.source_selected) {
      m_state.clone_stamp_source = clamped(m_first.layer);
    } else if (isMemoryEnoughForImage()) {
      const int size = static_cast<int>(getEffectiveBrushSize());
      if (m_active_tool == KEditToolEraser) {
        // The eraser paints the revert layer at the finger's own place; mirrors are cleared for
        // that call because cloneStamp reads them, then restored.
        const int mirrorX = m_mirror_x, mirrorY = m_mirror_y;
        m_mirror_x = m_mirror_y = 1;
        cloneStamp(e.x, e.y, g.x, g.y, &m_revert_layer, e.x, e.y, size);
        m_mirror_x = mirrorX;
        m_mirror_y = mirrorY;
        // Tiles painted back to what the image holds need no layer texture.
        for (int index = 0; index < m_clone_layer.num_w * m_clone_layer.num_h; ++index)
          if (m_clone_layer.m_texture_arr[index] != 0 &&
              m_revert_layer.texture_presave_index[index] == m_image->texture_presave_index[index])
            m_clone_layer.releaseTexture(index);
      } else if (m_active_tool == KEditToolCloneStamp) {
        vect2<int>& source = m_state.clone_stamp_source;
        // On the stroke's first painting move, the previous point becomes the destination and the
        // source is refined within a window of at most 33 pixels.
        if (!m_state.destination_selected) {
          m_state.clone_stamp_destination = g;
          adjustCloneSourcePosition(g, std::min(size, 33), source);
          m_state.destination_selected = true;
        }
        // The source moves by the finger's step, mirrored per axis: with destination (100, 100),
        // finger at (105, 98) and x mirrored, source.x drops by 5 and source.y by 2.
        source.x += m_mirror_x * (e.x - m_state.clone_stamp_destination.x);
        source.y += m_mirror_y * (e.y - m_state.clone_stamp_destination.y);
        cloneStamp(e.x, e.y, g.x, g.y, m_image, source.x, source.y, size);
        // The next step is measured from this point.
        m_state.clone_stamp_destination = e;
      }
    }
  }
  updateCursor();
  // The zoom is read before the base handles the move, so the menu hears of a zoom change the move
  // caused.
  const float zoom = m_host->getZoom();
  PhotoEditorToolCommon::onTouchMove(touchId);
  if (m_host->getZoom() != zoom && m_menu) m_menu->doAction(KMenuScaleChanged, 0, 0);
}

void ClonestampPhotoEditorTool::onTouchFinish(int touchId) {
  // renderAndDestroyLayer runs before finishStroke, so the stroke's layer is in the image when it
  // is applied; only a touch that moved counts as a stroke.
  renderAndDestroyLayer();
  if (m_active_tool != KEditToolDefault && m_moved) finishStroke();
  setDrawingInAction(false);
  m_moved = false;
  m_pan_only = false;
  PhotoEditorToolCommon::onTouchFinish(touchId);
}

void ClonestampPhotoEditorTool::finishStroke() {
  // Three cases: a stroke painted from a selected source, an eraser stroke, and a source dragged
  // without painting, which fixes the source and its start position where the finger lifted.
  if (m_active_tool == KEditToolCloneStamp && m_state.source_selected) {
    m_state.flag_a = true;
    m_stat_params["Classic_CloneStamp_Used"] = 1;
    m_host->doAction(KActionApplyVisible, 1, 1);
  } else if (m_active_tool == KEditToolEraser) {
    m_state.flag_b = true;
    m_stat_params["Eraser_Used"] = 1;
  } else if (m_active_tool == KEditToolCloneStamp) {
    m_state.clone_stamp_source = m_state.clone_stamp_start_position = clamped(m_first.layer);
    m_state.source_selected = true;
    updateCursor();
  }
  m_image->saveUndoFiles(0, 0);
  const int lastIndex = m_global_history_last_index;
  PhotoEditorToolCommon::applyChanges(KApplyName, 0.5, 1);
  // When the base's apply adds no history item, the current index -1 marks the change as not yet
  // applied, which KActionApply and detach check.
  if (m_global_history_last_index == lastIndex) m_global_history_current_index = -1;
  m_state.apply_visible = false;
  addChangedLayerActions(0, 0);
  saveNoSelectionState();
  clearRedrawTimeout();
}

void ClonestampPhotoEditorTool::onTouchSingle() {
  if (m_active_tool != KEditToolCloneStamp) return;
  // A tap sets the source and clears the destination, so the next stroke refines the source
  // afresh.
  m_state.clone_stamp_source = m_state.clone_stamp_start_position = clamped(m_first.layer);
  m_state.source_selected = true;
  m_state.destination_selected = false;
  updateCursor();
  m_global_history_current_index = -1;
  addChangedLayerActions(0, 0);
  setNeedsRedraw();
}

void ClonestampPhotoEditorTool::onUndo(bool save) {
  // The base does not save; the session is saved here after apply visibility and the cursor match
  // the restored state.
  PhotoEditorToolCommon::onUndo(false);
  m_host->doAction(KActionApplyVisible, m_state.apply_visible ? 1 : 0, 1);
  updateCursor();
  if (save) saveStateToSession();
}

void ClonestampPhotoEditorTool::onRedo(bool save) {
  PhotoEditorToolCommon::onRedo(false);
  m_host->doAction(KActionApplyVisible, m_state.apply_visible ? 1 : 0, 1);
  updateCursor();
  if (save) saveStateToSession();
}

void ClonestampPhotoEditorTool::onOriginalImageSwitched(bool shown, bool second) {
  PhotoEditorToolCommon::onOriginalImageSwitched(shown, second);
  // Only the second switch builds the view from the undo queue; drawOriginal uses it then.
  if (shown && second) m_original_view.show(m_undo_queue);
}

void ClonestampPhotoEditorTool::drawOriginal() {
  // Falls back to the base's drawing unless the second switch is on and the view holds layers.
  if (!m_original_switch_second || m_original_view.layers() == nullptr) {
    PhotoEditorToolCommon::drawOriginal();
    return;
  }
  drawLayers(m_original_view.layers());
}

void ClonestampPhotoEditorTool::applyChanges(const std::string&, double, double) {
  // The name and values passed in are ignored. The queue restarts from the applied image, and the
  // revert layer is rebuilt from it so the eraser paints back to this point.
  PhotoEditorToolCommon::applyChanges(KApplyName, 0.5, 1);
  m_state.apply_visible = m_state.flag_a = m_state.flag_b = false;
  m_undo_queue.initUndoRedoQueue(this);
  // The applied photo is the new original: the copy of the previous one goes.
  m_original_view.drop();
  updateUndoRedoControls();
  saveNoSelectionState();
  m_host->doAction(KActionApplyVisible, 0, 1);
  m_ui->onApplyChangesFinished();
  m_revert_layer.releaseTexturesAndUndoFiles();
  m_revert_layer.copyWithoutTextures(*m_image);
  saveStateToSession();
  m_stat_params["Apply_Count"]++;
}

void ClonestampPhotoEditorTool::updateToolControls() {
  PhotoEditorToolCommon::updateToolControls();
  m_host->doAction(KActionUndoControls, 0, 1);
  m_host->doAction(KActionApplyVisible, m_state.apply_visible ? 1 : 0, 1);
}

// Resets every counter this tool reports; sizes read "NOT_USED" until set elsewhere.
void ClonestampPhotoEditorTool::initStatistic() {
  m_stat_name = "CloneStamp";
  m_stat_params["Classic_CloneStamp_Used"] = 0;
  m_stat_params["Pattern_CloneStamp_Used"] = 0;
  m_stat_params["Eraser_Used"] = 0;
  m_stat_params["CloneStamp_Size"] = "NOT_USED";
  m_stat_params["CloneStamp_Hardness"] = "NOT_USED";
  m_stat_params["Eraser_Size"] = "NOT_USED";
  m_stat_params["Apply_Count"] = 0;
}

void ClonestampPhotoEditorTool::drawTool(bool flag) {
  // Nothing is drawn without an image or when its texture data is empty.
  if (m_image == nullptr || m_image->getUsedRawSizeInBytes() == 0) return;
  m_host->pushImageTransformation();
  m_layer->pushLayerTransformation();
  const int x0 = m_image->image_startx, y0 = m_image->image_starty;
  const int x1 = x0 + m_image->image_width, y1 = y0 + m_image->image_height;
  // The image is drawn opaque, then the clone layer is blended over it with alpha writes off, so
  // the target keeps the image's alpha.
  glDisable(GL_BLEND);
  MyGL::color4ub(255, 255, 255, 255);
  TextureRenderer::renderTextures(m_image, x0, y0, x1, y1, 0, 0, KSingleTextureProgram, GL_LINEAR);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  TextureRenderer::renderTextures(&m_clone_layer, x0, y0, x1, y1, 0, 0, KSingleTextureProgram, GL_LINEAR);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
  // The cursor appears only for the clone stamp when it is visible and exists; its touch state is
  // on while a finger is down and a destination is chosen.
  if (m_cursor_visible && m_active_tool == KEditToolCloneStamp && m_cursor != nullptr) {
    m_cursor->setRadius(static_cast<int>(getEffectiveBrushSize()))
        ->setZoom(m_host->getZoom())
        ->setTouchActive(m_first_touch_id != -1 && m_state.destination_selected);
    m_cursor->draw(flag);
  }
  // Pops the layer and image transformations pushed above, in reverse order.
  MyGL::popMatrix();
  MyGL::popMatrix();
}
