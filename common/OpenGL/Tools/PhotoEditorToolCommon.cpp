// The one base of every editing tool: construction, attach and detach, GL resources, the frame cycle, common actions, session keys.
#include "OpenGL/Tools/PhotoEditorToolCommon.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/PhotoEditor/GLActionScheduler.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageFrame.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorScrollBar.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolBackground.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/IMenuFactory.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/PhotoEditorToolMenu.h"
#include "Sessions/SerializeValue.h"
#include "Sessions/SessionManagerImpl.h"
#include "algotest/algotest/algotest_log.h"
#include "OpenGL/Tools/ToolCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Action codes that the base answers or acts on in doCommonAction.
constexpr PhotoEditorAction::Action KActionEditTool = 16;
constexpr PhotoEditorAction::Action KActionRestoreOriginal = 46;
constexpr PhotoEditorAction::Action KActionCancelTouches = 84;
constexpr PhotoEditorAction::Action KActionDisplaySettings = 109;
constexpr PhotoEditorAction::Action KActionRotation = 110;
constexpr PhotoEditorAction::Action KActionLayout = 128;
using tool_codes::KActionRecordLayers;
constexpr PhotoEditorAction::Action KActionSetAuxiliary = 180;
constexpr PhotoEditorAction::Action KActionGetAuxiliary = 181;
constexpr PhotoEditorAction::Action KActionPositionType = 182;
constexpr PhotoEditorAction::Action KActionScrollBarHit = 183;
using tool_codes::KActionApplyVisible;
using tool_codes::KActionUndoControls;
using tool_codes::KUIEditToolChanged;
using tool_codes::KUIWaitCursor;
// The user interface commands that hideAllControls and showAllControls send.
constexpr int KUIHideControls = 118;
constexpr int KUIShowControls = 119;
using tool_codes::KUIProgramSetting;
using tool_codes::KSettingHideMenusWhileDrawing;
// The time, in seconds, that each performScheduledGLActions call grants the scheduler.
constexpr double KSchedulerBudgetSeconds = 0.1;
// redraw ends a fade once getFadeProgress reaches this. Because progress reaches 1 after half a
// second, a fade lasts about that long.
constexpr float KFadeEnd = 0.9999f;

// takeUserInterface logs this just before it aborts the process.
const char* const KNoUserInterface = "Event listener should be set before tool initialization!!!";

template <class T>
void serializePointer(SessionStorage* storage, const std::string& key, T*& member) {
  creator<T*> setMember(member);
  storage->serializeCompound(key, member, setMember, false);
}

}  // namespace

// The host and user interface come from the global editor host here. onAttachToPhotoEditor and
// serialize read them again.
PhotoEditorToolCommon::PhotoEditorToolCommon() : m_scheduler(GLActionScheduler::createMainThreadScheduler()) {
  setNeedsRedraw();
  m_host = getPhotoEditorHost();
  m_ui = m_host->getUserInterface();
}

PhotoEditorToolCommon::~PhotoEditorToolCommon() {
  // Drops the undo actions after position 0 before the menu and scheduler go. Only after that are
  // the GL resources released.
  m_undo_queue.clearUndoActionsAfter(0);
  m_menu.reset();
  m_scheduler.reset();
  // The magnifier's content texture goes back through the editor, which counts it.
  releaseGLResources();
}

const std::string& PhotoEditorToolCommon::typeName() const {
  static const std::string name = "PhotoEditorToolCommon";
  return name;
}

// The fade clock and the menu's redraw time both come from the host's canvas clock.
double PhotoEditorToolCommon::now() const { return m_host->getCanvasTime(); }

// The host may report the work area's top and bottom in either order. The first row is the smaller
// of the two and the last row the larger.
int PhotoEditorToolCommon::workAreaFirstRow() const {
  return std::min(m_host->getWorkAreaTop(), m_host->getWorkAreaBottom());
}

int PhotoEditorToolCommon::workAreaLastRow() const {
  return std::max(m_host->getWorkAreaTop(), m_host->getWorkAreaBottom());
}

// A tool cannot run without a user interface. The log names the calling function, and the process
// then aborts.
void PhotoEditorToolCommon::takeUserInterface(const char* function) {
  m_ui = m_host->getUserInterface();
  if (m_ui == nullptr) {
    algotest::logError("PhotoEditorToolCommon", 0, function, "%s", KNoUserInterface);
    std::abort();
  }
}

void PhotoEditorToolCommon::createMenuBridge(EActiveMenu menu, PhotoEditorToolMenuInterface* tool) {
  // A factory is made for this one bridge and then discarded. The bridge is bound to the tool only
  // when one is given (the start screen passes null). Its menu is created before the base takes
  // ownership.
  std::unique_ptr<PhotoEditorToolMenu> bridge(MenuFactoryManager::getMenuFactory()->create(menu));
  if (tool != nullptr) bridge->setToolMenuInterface(tool);
  bridge->createMenu();
  m_menu = std::move(bridge);
}

// Shared by attach and by session loading: it attaches the menu, asks for a redraw and picks up
// the current layer.
void PhotoEditorToolCommon::attachBridgeAndTakeLayer() {
  if (m_menu) {
    m_menu->onAttach();
    // The menu's GL work is done before the tool draws.
    glFinish();
  }
  setNeedsRedraw();
  takeCurrentLayer();
}

void PhotoEditorToolCommon::takeCurrentLayer() {
  // The tool's layer and image follow the layer array's current layer. With no current layer, both
  // become null.
  m_layer = m_host->getLayerArray()->getCurrentLayer();
  m_image = m_layer != nullptr ? m_layer->getImageSplit() : nullptr;
}

void PhotoEditorToolCommon::resetTouchState() {
  // The touch ids go to -1 and every touch time to 0, so an attach or load starts with no gesture
  // in progress.
  m_first_touch_id = -1;
  m_second_touch_id = -1;
  m_first_touch_start = m_first_touch_end = m_second_touch_start = m_second_touch_end = 0;
  m_last_tap_end = 0;
  m_redraw_until = 0;
  m_drawing_in_action = false;
  m_tap_candidate = false;
}

void PhotoEditorToolCommon::replaceDecorations() {
  // The background and image frame are remade for the active menu each time, so their kind follows
  // the menu. The background takes the back colour already stored in m_back_color.
  const EActiveMenu menu = m_host->getActiveMenu();
  m_background = PhotoEditorToolBackground::createBackground(menu);
  m_background->setHost(m_host)->setResourceManager(getResourceManager());
  m_background->setColor(m_back_color[0], m_back_color[1], m_back_color[2], m_back_color[3]);
  m_image_frame = PhotoEditorImageFrame::createImageFrame(menu);
  m_image_frame->setHost(m_host)->setResourceManager(getResourceManager());
}

void PhotoEditorToolCommon::resetHintState() {
  m_hint_texture = 0;
  m_magnifier_texture = 0;
  m_hint_offset_x = m_hint_offset_y = FLT_MIN;
  m_hint_drawn = m_hint_dragged = false;
  m_hint_x = m_hint_y = 0;
}

void PhotoEditorToolCommon::dropSavedScreen() {
  // The undo file is deleted only while a user interface exists. The size goes to 0 by 0, so
  // savedScreenHasSize fails for any real display afterwards.
  if (m_saved_screen_undo_file != 0 && m_ui != nullptr) m_ui->deleteUndoData(m_saved_screen_undo_file);
  m_saved_screen_undo_file = 0;
  m_saved_screen_size = {0, 0};
  if (m_saved_screen_texture != 0) m_host->releaseTextureReference(m_saved_screen_texture);
}

// Order matters here. The user interface must be taken before showAllControls sends its command,
// and the layer must be taken before updateImageCenterShift measures it.
bool PhotoEditorToolCommon::onAttachToPhotoEditor(PhotoEditorHost* host) {
  m_host = host;
  takeUserInterface("onAttachToPhotoEditor");
  showAllControls();
  m_fade_start = 0;
  m_back_color = m_host->getBackColor();
  // A negative history index is treated as 0, and the initial, last and current indices all start
  // equal.
  const int historyIndex = std::max(0, m_host->getCurrentHistoryItemIndex());
  m_global_history_initial_index = m_global_history_last_index = m_global_history_current_index = historyIndex;
  // Only the first attach initialises the tool queue. A later attach instead records the layers
  // changed in the meantime through addChangedLayerActions(0, 0).
  if (m_was_not_attached_yet) {
    m_undo_queue.initUndoRedoQueue(this);
    m_was_not_attached_yet = false;
  } else {
    addChangedLayerActions(0, 0);
  }
  updateUndoRedoControls();
  attachBridgeAndTakeLayer();
  m_can_switch_layer_without_applying_changes = false;
  // 16 is KEditToolDefault, so every attach starts in the default edit tool.
  m_active_tool = 16;
  resetTouchState();
  m_fade_requested = false;
  m_original_shown = false;
  replaceDecorations();
  // A scroll bar exists only when the user interface enables scroll bars; otherwise the pointer
  // stays empty.
  m_scroll_bar_wanted = m_ui->areScrollBarsEnabled();
  m_scroll_bar.reset();
  if (m_scroll_bar_wanted) m_scroll_bar = PhotoEditorScrollBar::createScrollBar(m_host);
  resetHintState();
  dropSavedScreen();
  // A tool just attached has nothing waiting to be applied.
  m_host->doAction(KActionApplyVisible, 0, 0);
  startStatistic();
  // Records the layer centre's offset from the work area centre, which syncImageCenterWithShift
  // later restores.
  updateImageCenterShift();
  return true;
}

void PhotoEditorToolCommon::onDetachFromPhotoEditor(bool keepChanges) {
  // The counterpart of attach: statistics finish, the saved screen and the hint textures go, and
  // the decorations are destroyed. Without keepChanges, every recorded action of the tool queue is
  // reverted before the menu detaches.
  finishStatistic();
  dropSavedScreen();
  if (m_hint_texture != 0) m_host->releaseTextureReference(m_hint_texture);
  if (m_magnifier_texture != 0) getResourceManager()->releaseTexture(m_magnifier_texture);
  m_background.reset();
  m_image_frame.reset();
  if (!keepChanges) m_undo_queue.revertAllActions();
  if (m_menu) m_menu->onDetach();
  // The history the undo controls show is the editor's again.
  m_host->doAction(KActionUndoControls, 0, 0);
}

bool PhotoEditorToolCommon::canSwitchLayer() {
  // A layer switch is allowed while the flag is set, or while the tool queue's undo position is 0.
  return m_can_switch_layer_without_applying_changes || !hasChanges();
}

bool PhotoEditorToolCommon::hasChanges() { return m_undo_queue.getUndoPosition() > 0; }

void PhotoEditorToolCommon::releaseGLResources() {
  // The destructor also runs this, so every part is tested for presence first. A detach has
  // usually reset the decorations already.
  if (m_menu) m_menu->onDetach();
  if (m_background) m_background->releaseGLResources();
  if (m_image_frame) m_image_frame->releaseGLResources();
  m_background.reset();
  m_image_frame.reset();
  if (m_hint_texture != 0) m_host->releaseTextureReference(m_hint_texture);
  if (m_magnifier_texture != 0) getResourceManager()->releaseTexture(m_magnifier_texture);
}

void PhotoEditorToolCommon::recreateGLResources() {
  if (m_menu) m_menu->onRecreateGLResources();
  m_hint_texture = 0;
  m_magnifier_texture = 0;
  if (m_background) m_background->recreateGLResources();
  if (m_image_frame) m_image_frame->recreateGLResources();
}

void PhotoEditorToolCommon::onLayerSelectionChanged() {
  // Re-reads the layer and image from the current layer; onLayersChanged does exactly the same.
  takeCurrentLayer();
  setNeedsRedraw();
}

void PhotoEditorToolCommon::onLayersChanged() { onLayerSelectionChanged(); }

void PhotoEditorToolCommon::onOriginalImageSwitched(bool shown, bool second) {
  // Only shown changes what redraw draws (the original instead of the tool); second is stored as
  // given.
  m_original_shown = shown;
  m_original_switch_second = second;
  setNeedsRedraw();
}

bool PhotoEditorToolCommon::isAnimationInAction() {
  const int width = m_host->getImageWidth();
  const int height = m_host->getImageHeight();
  // Without the keep-in-view flag, or for an empty image, only the animation flag counts.
  if (!m_keep_image_in_view || width < 1 || height < 1) return m_animating_to_visible_area;
  // Read once per process, as the view's fitted scale when the first tool asked.
  static const float scale = m_host->getImageScale();
  const float sx = static_cast<float>(m_host->getImageShiftX());
  const float sy = static_cast<float>(m_host->getImageShiftY());
  // dx is negative when the image's left edge lies right of the allowed left edge, and positive
  // when its right edge falls short of the allowed right edge. Example: work area left 0, margin 0
  // and shift 5 give -5 when the right side is covered. Since 5 > 2, the image counts as
  // animating.
  const float dx = std::min(0.0f, m_host->getWorkAreaLeft() + m_host->getFitImageMarginLeft() - sx) +
                   std::max(0.0f, (m_host->getWorkAreaRight() - m_host->getFitImageMarginRight()) - (sx + width * scale));
  const float dy = std::min(0.0f, workAreaFirstRow() + m_host->getFitImageMarginTop() - sy) +
                   std::max(0.0f, (workAreaLastRow() - m_host->getFitImageMarginBottom()) - (sy + height * scale));
  // Gaps of up to 2 pixels on either axis are tolerated.
  return std::fabs(dx) > 2 || std::fabs(dy) > 2 || m_animating_to_visible_area;
}

// A frame's order: start a requested fade, end a finished or mis-sized fade, then draw the saved
// screen full-screen with a bottom-up projection. After that the projection flips to top-down for
// the background (drawn only without a saved screen), then the image frame, then the tool or the
// original, then the menu and the hint.
void PhotoEditorToolCommon::redraw(GLDisplay* display) {
  // Cleared before drawing, so a redraw requested while drawing asks for another frame.
  m_needs_redraw = false;
  m_hint_drawn = false;
  const int width = display->getWidth();
  const int height = display->getHeight();
  glViewport(0, 0, width, height);
  if (m_fade_requested) {
    // The fade clock starts at the first frame after the request.
    m_fade_start = now();
    m_fade_requested = false;
  }
  // A fade whose old screen no longer has the display's size ends at once, as at its last frame.
  const bool oldScreenOutOfSize = m_saved_screen_texture != 0 && !savedScreenHasSize({width, height});
  // When a fade ends, or its saved screen no longer matches the display, the screen is dropped and
  // the user interface is told it was released.
  if (m_fade_start != 0 && (getFadeProgress() >= KFadeEnd || oldScreenOutOfSize)) {
    m_fade_start = 0;
    dropSavedScreen();
    m_ui->onSavedScreenReleased();
  }
  // Nearest filtering over exactly the display's size copies the saved screen one to one. While it
  // is present, it replaces the background.
  if (m_saved_screen_texture != 0) {
    MyGL::setIdentityMatrix(GL_MODELVIEW);
    MyGL::setIdentityMatrix(GL_TEXTURE);
    MyGL::setIdentityMatrix(GL_PROJECTION);
    MyGL::orthoProjectionX(0, static_cast<float>(width), 0, static_cast<float>(height), -200, 200);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, m_saved_screen_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    MyGL::displayRectX(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 0, 1, 1,
                       KSingleTextureProgram, 0);
  }
  display->setProjectionOrientation();
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::orthoProjectionX(0, static_cast<float>(width), static_cast<float>(height), 0, -200, 200);
  MyGL::setIdentityMatrix(GL_TEXTURE);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  if (m_saved_screen_texture == 0) drawBackground();
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  if (isImageFrameVisible()) drawImageFrame();
  // While the original is shown, the tool draws nothing of its own.
  if (m_original_shown) {
    drawOriginal();
  } else {
    drawTool(false);
  }
  if (m_menu) m_menu->onRedraw(now(), false);
  if (isHintRequired()) drawHint(display);
}

float PhotoEditorToolCommon::getFadeProgress() {
  // Progress runs from 0 to 1 over half a second: 0.25 s after the start gives 0.5. A time before
  // the start clamps to 0.
  return static_cast<float>(std::clamp(2.0 * (now() - m_fade_start), 0.0, 1.0));
}

void PhotoEditorToolCommon::performScheduledGLActions() { m_scheduler->performActions(KSchedulerBudgetSeconds); }

void PhotoEditorToolCommon::followRotation(double x) {
  // A non-zero x means rotation is under way. The centre offset is re-measured at each step, and
  // drawBackground covers the whole display while m_rotating is set.
  if (x != 0) {
    updateImageCenterShift();
    m_rotating = true;
    return;
  }
  // When rotation ends, the image is moved back so its centre keeps the recorded offset, and that
  // offset is then re-measured.
  if (m_layer != nullptr) {
    syncImageCenterWithShift();
    updateImageCenterShift();
  }
  m_rotating = false;
}

// Codes that answer a value return at once with answered true. The state-changing codes break and
// leave answered false, so doAction still passes them on to doToolAction.
double PhotoEditorToolCommon::doCommonAction(PhotoEditorAction::Action code, double x, double y, bool& answered) {
  answered = true;
  switch (code) {
    case KActionEditTool:
      return m_active_tool;
    case KActionRestoreOriginal:
      restoreOriginal();
      return PhotoEditorAction::KNoValue;
    case KActionSetAuxiliary:
      setAuxiliaryFlag(x != 0);
      return PhotoEditorAction::KNoValue;
    case KActionGetAuxiliary:
      return m_auxiliary_flag ? 1 : 0;
    case KActionPositionType: {
      // x and y arrive in display points and are scaled to pixels by the integer display scale.
      const float s = static_cast<float>(getDisplayScale());
      return getPositionType({static_cast<float>(x) * s, static_cast<float>(y) * s});
    }
    case KActionCancelTouches:
      cancelTrackedTouches();
      break;
    case KActionDisplaySettings:
      updateImageCenterShift();
      break;
    case KActionRotation:
      followRotation(x);
      break;
    case KActionLayout:
      if (x != 0) syncImageCenterWithShift();
      updateImageCenterShift();
      break;
    case KActionRecordLayers:
      // Only acts while an addChangedLayerActions run is in progress; x 0 finishes the run.
      if (m_adding_layer_actions) {
        if (x == 0) {
          finishAddChangedLayerActions();
        } else {
          // y packs two fractions in ten-thousandths, one per 16-bit half. For example, (5000 <<
          // 16) | 10000 = 327690000 gives a range from 0.5 to 1.0.
          const auto range = static_cast<int32_t>(static_cast<int64_t>(y));
          addChangedLayerActionsInBackground(((range >> 16) & 0xFFFF) / 10000.0, (range & 0xFFFF) / 10000.0);
        }
      }
      break;
    default:
      break;
  }
  answered = false;
  return 0;
}

double PhotoEditorToolCommon::doAction(PhotoEditorAction::Action code, double x, double y) {
  // The menu bridge gets the first look, and any answer other than KNoValue wins. The base's
  // common codes come next and the tool's own codes last.
  if (m_menu) {
    const double answer = m_menu->doAction(code, x, y);
    if (answer != PhotoEditorAction::KNoValue) return answer;
  }
  bool answered = false;
  const double answer = doCommonAction(code, x, y, answered);
  if (answered) return answer;
  return doToolAction(code, x, y);
}

void PhotoEditorToolCommon::updateToolControls() {
  // Undo is enabled when the tool queue's position is past 0, and redo when records lie beyond the
  // position.
  m_ui->setUndoRedoEnabled(m_undo_queue.getUndoPosition() > 0,
                           m_undo_queue.getUndoPosition() < m_undo_queue.getNumRecords());
}

// Uses the overridable isUndoPossible and isRedoPossible instead of the queue position.
void PhotoEditorToolCommon::updateUndoRedoControls() { m_ui->setUndoRedoEnabled(isUndoPossible(), isRedoPossible()); }

void PhotoEditorToolCommon::saveStateToSession() {
  // Nothing is saved on the start screen. Otherwise the host saves its state first, then the tool
  // is stored under "ActiveMenu" and the storage is written.
  if (m_host->getActiveMenu() == KMenuStartScreen) return;
  m_host->saveHostStateToSession();
  SessionManagerImpl* sessions = getSessionManager();
  // Converted to PhotoEditorTool* so that serializePointer is instantiated for the base tool type.
  PhotoEditorTool* self = this;
  serializePointer(sessions->getActiveStorage(), "ActiveMenu", self);
  sessions->saveStorage();
}

// The same calls both save and load. When loading, the runtime state is rebuilt much as attach
// does it, and the screens and menu learn the restored edit tool. The queue is initialised before
// "History" is read into it.
void PhotoEditorToolCommon::serialize(SessionStorage* storage) {
  serializeValue(storage, "was_not_attached_yet", m_was_not_attached_yet);
  serializeValue(storage, "m_can_switch_layer_without_applying_changes", m_can_switch_layer_without_applying_changes);
  serializeValue(storage, "active_tool", m_active_tool);
  serializeValue(storage, "brush_size", m_brush_size);
  serializeValue(storage, "tap_size", m_tap_size);
  serializeValue(storage, "global_history_initial_index", m_global_history_initial_index);
  serializeValue(storage, "global_history_last_index", m_global_history_last_index);
  serializeValue(storage, "global_history_current_index", m_global_history_current_index);
  const bool loading = storage->isLoading();
  if (loading) {
    m_host = getPhotoEditorHost();
    takeUserInterface("serialize");
    m_back_color = m_host->getBackColor();
    showAllControls();
    m_fade_start = 0;
    attachBridgeAndTakeLayer();
    resetTouchState();
    m_fade_requested = false;
    m_original_shown = false;
    m_original_switch_second = false;
    replaceDecorations();
    resetHintState();
    dropSavedScreen();
    updateImageCenterShift();
    m_ui->doUICommand(KUIEditToolChanged, m_active_tool, 0);
    if (m_menu) m_menu->doAction(KUIEditToolChanged, m_active_tool, 0);
    m_ui->doUICommand(KUIWaitCursor, 0, 0);
    m_undo_queue.initUndoRedoQueue(this);
  }
  storage->serializeObject("History", m_undo_queue, false);
  // The undo controls can only be set once the history has been read.
  if (loading) updateUndoRedoControls();
}

void PhotoEditorToolCommon::drawBackground() {
  // The background follows the original's layers while the original is shown and the host has
  // them; otherwise it follows the working array.
  PhotoEditorLayerArray* layers = m_original_shown && m_host->getOriginalLayerArray() != nullptr
                                      ? m_host->getOriginalLayerArray()
                                      : m_host->getLayerArray();
  PhotoEditorLayer* layer = layers->getCurrentLayer();
  vect2<float> a, b;
  if (layer != nullptr) {
    const int w = layer->getWidth();
    const int h = layer->getHeight();
    a = m_host->layerToScreen(layer, {0, 0});
    // The corners are pixel 0 and pixel w - 1. A layer narrower than 2 pixels uses 0 for both
    // corners.
    b = m_host->layerToScreen(layer, {w < 2 ? 0.0f : w - 1.0f, h < 2 ? 0.0f : h - 1.0f});
  } else {
    a = m_host->imageToScreen(0, 0);
    b = m_host->imageToScreen(m_host->getImageWidth() - 1, m_host->getImageHeight() - 1);
  }
  // min and max order the rectangle however the transform maps the two corners.
  drawBackground({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

void PhotoEditorToolCommon::drawBackground(vect2<float> min, vect2<float> max) {
  if (!m_background) return;
  TRect<float> area;
  // While rotating, the area is the whole display; otherwise it is the work area.
  if (m_rotating) {
    GLDisplay* display = getPhotoEditorDisplay();
    area = {0, 0, display->getWidth() - 1.0f, display->getHeight() - 1.0f};
  } else {
    area = {static_cast<float>(m_host->getWorkAreaLeft()), static_cast<float>(workAreaFirstRow()),
            static_cast<float>(m_host->getWorkAreaRight()), static_cast<float>(workAreaLastRow())};
  }
  // The image rectangle is clamped to one pixel beyond the area on each side. For example, area
  // 0..99 with image -500..50 gives -1..50.
  const TRect<float> image{std::clamp(min.x, area.x0 - 1, area.x1 + 1), std::clamp(min.y, area.y0 - 1, area.y1 + 1),
                           std::clamp(max.x, area.x0 - 1, area.x1 + 1), std::clamp(max.y, area.y0 - 1, area.y1 + 1)};
  m_background->draw(area, image);
}

void PhotoEditorToolCommon::drawOriginal() {
  if (PhotoEditorLayerArray* layers = m_host->getOriginalLayerArray()) drawLayers(layers);
}

void PhotoEditorToolCommon::drawLayers(PhotoEditorLayerArray* layers) {
  // Each layer that has an image is drawn inside the image transform, with its own transform
  // pushed and popped. The colour is reset to opaque white first so no tint carries over. Layers
  // without an image are skipped.
  m_host->pushImageTransformation();
  for (int i = 0; i < layers->getNumLayers(); ++i) {
    PhotoEditorLayer* layer = layers->getLayer(i);
    ImageSplit* image = layer->getImageSplit();
    if (image == nullptr) continue;
    MyGL::color4ub(255, 255, 255, 255);
    layer->pushLayerTransformation();
    TextureRenderer::renderTextures(image, image->image_startx, image->image_starty,
                                    image->image_startx + image->image_width, image->image_starty + image->image_height,
                                    0, 0, KSingleTextureProgram, GL_LINEAR);
    MyGL::popMatrix();
  }
  MyGL::popMatrix();
}

void PhotoEditorToolCommon::enableImageScissorTest() {
  // Without an image, the scissor test is left as it was.
  if (m_image == nullptr) return;
  GLDisplay* display = getPhotoEditorDisplay();
  const vect2<int> size = m_image->getImageSize();
  const vect3<float> p0 = m_host->imageToScreen(vect3<float>{0, 0, 0});
  const vect3<float> p1 = m_host->imageToScreen(vect3<float>{static_cast<float>(size.x), static_cast<float>(size.y), 0});
  const float h = static_cast<float>(display->getHeight());
  const float x0 = std::min(p0.x, p1.x);
  // GL scissor rows count from the bottom, so the screen y values are flipped by the display
  // height. With corners at y 10 and 110 on a height of 500, the box starts at row 390 and is 101
  // rows tall, one more than the span.
  const float y0 = std::min(h - p0.y, h - p1.y);
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::floor(std::fabs(p1.x - p0.x) + 1)),
            static_cast<int>(std::floor(std::fabs(p1.y - p0.y) + 1)));
}

void PhotoEditorToolCommon::disableImageScissorTest() { glDisable(GL_SCISSOR_TEST); }

void PhotoEditorToolCommon::hideAllControls() {
  // m_controls_hidden mirrors the command last sent.
  m_controls_hidden = true;
  m_ui->doUICommand(KUIHideControls, 0, 0);
}

void PhotoEditorToolCommon::showAllControls() {
  m_controls_hidden = false;
  m_ui->doUICommand(KUIShowControls, 0, 0);
}

void PhotoEditorToolCommon::showExifInfo() {
  // The histogram of the image would go with the request, but no screen of this system shows it.
  m_ui->showExifInfo();
}

void PhotoEditorToolCommon::updateImageCenterShift() {
  // Stores, in display points, how far the layer's centre lies from the work area's centre,
  // together with the display scale at which it was measured. Example: centre 500, layer centre
  // 400 and scale 2 give 50.
  if (m_layer == nullptr) return;
  m_shift_display_scale = getDisplayScale();
  const vect2<float> c = m_host->layerToScreen(m_layer, {m_layer->getWidth() * 0.5f, m_layer->getHeight() * 0.5f});
  m_image_center_shift_x = (m_host->getWorkAreaWidth() * 0.5f + m_host->getWorkAreaLeft() - c.x) / m_shift_display_scale;
  m_image_center_shift_y = (m_host->getWorkAreaHeight() * 0.5f + workAreaFirstRow() - c.y) / m_shift_display_scale;
}

void PhotoEditorToolCommon::syncImageCenterWithShift() {
  // Skipped without a layer, or while either stored offset is FLT_MAX.
  if (m_layer == nullptr || m_image_center_shift_x == FLT_MAX || m_image_center_shift_y == FLT_MAX) return;
  const int s = getDisplayScale();
  // When the display scale has changed since the offset was measured, the image scale is first
  // multiplied by the ratio of the new scale to the old.
  if (s != m_shift_display_scale) {
    m_host->setImageScale(m_host->getImageScale() * s / m_shift_display_scale, false);
    m_shift_display_scale = s;
  }
  const vect2<float> c = m_host->layerToScreen(m_layer, {m_layer->getWidth() * 0.5f, m_layer->getHeight() * 0.5f});
  const float driftX = m_image_center_shift_x - (m_host->getWorkAreaWidth() * 0.5f + m_host->getWorkAreaLeft() - c.x) / s;
  const float driftY = m_image_center_shift_y - (m_host->getWorkAreaHeight() * 0.5f + workAreaFirstRow() - c.y) / s;
  // The shift moves by the drift in pixels, rounded. Example: recorded 50, current 40 and scale 2
  // give a drift of 10, so the shift drops by 20 and the centre returns to where it was.
  m_host->setImageShiftX(m_host->getImageShiftX() - static_cast<int>(std::floor(s * driftX + 0.5f)), false);
  m_host->setImageShiftY(m_host->getImageShiftY() - static_cast<int>(std::floor(s * driftY + 0.5f)), false);
}

int PhotoEditorToolCommon::getPositionType(const vect2<float>& screenPoint) {
  const vect2<float> i = m_host->screenToImage(screenPoint);
  const float w = static_cast<float>(m_host->getImageWidth());
  const float h = static_cast<float>(m_host->getImageHeight());
  // 9 means inside the image. Outside it, 10 to 13 give the half on each axis: 10 smaller x and y,
  // 11 larger x and smaller y, 12 smaller x and larger y, 13 both larger. x is tested first, so a
  // point left of the image and past its height gives 12.
  if (i.x < 0) return i.y < h / 2 ? 10 : 12;
  if (i.x >= w) return i.y < h / 2 ? 11 : 13;
  if (i.y < 0) return i.x < w / 2 ? 10 : 11;
  if (i.y >= h) return i.x < w / 2 ? 12 : 13;
  return 9;
}

void PhotoEditorToolCommon::onStartDrawing() {
  m_drawing_started = true;
  m_ui->onStartDrawing();
}

void PhotoEditorToolCommon::onFinishDrawing() {
  m_ui->onFinishDrawing();
  // The controls come back only when the program setting for hiding menus while drawing is on.
  if (m_ui->doUICommand(KUIProgramSetting, KSettingHideMenusWhileDrawing, 0) != 0) showAllControls();
}

unsigned PhotoEditorToolCommon::getZoomedSize() {
  // Grows with the image scale and shrinks as the display scale rises.
  return static_cast<unsigned>(m_host->getImageScale() * 870.4f / (getPhotoEditorDisplay()->getScale() * 8));
}

unsigned PhotoEditorToolCommon::getEffectiveBrushSize() const {
  // Truncated: a brush size of 40 at zoom 2 gives 20.
  return static_cast<unsigned>(m_brush_size / m_host->getZoom());
}

unsigned PhotoEditorToolCommon::getEffectiveTapSize() { return static_cast<unsigned>(m_tap_size / m_host->getImageScale()); }

int PhotoEditorToolCommon::getDisplayScale() const {
  GLDisplay* display = getPhotoEditorDisplay();
  // Falls back to 1 without a display, and truncates a fractional scale.
  return display != nullptr ? static_cast<int>(display->getScale()) : 1;
}

void PhotoEditorToolCommon::setBrushSize(unsigned size) {
  // An unchanged size does nothing. The first non-zero size becomes the baseline, and later sizes
  // that differ from it are stored as statistic parameters, but only for the clone stamp, eraser
  // and brush. The screens hear of every change.
  if (size == m_brush_size) return;
  m_brush_size = size;
  if (size != 0 && m_first_brush_size == 0) {
    m_first_brush_size = size;
  } else if (size != m_first_brush_size) {
    const char* key = m_active_tool == KEditToolCloneStamp ? "CloneStamp_Radius"
                      : m_active_tool == KEditToolEraser   ? "Eraser_Size"
                      : m_active_tool == KEditToolBrush    ? "Brush_Size"
                                                           : nullptr;
    if (key != nullptr) m_stat_params[key] = size;
  }
  m_ui->doUICommand(KUIEditToolChanged, m_active_tool, size);
  setNeedsRedraw();
}

long PhotoEditorToolCommon::releaseTexturesForMemory(long needed) {
  // Answers the memory left after needed: a surplus when positive, a shortfall when negative. The
  // request to the user interface is capped at INT32_MAX.
  const long available = m_ui->getAvailableTextureMemory(static_cast<int>(std::min<long>(needed, INT32_MAX)));
  if (available >= needed || m_image == nullptr) return available - needed;
  // Every tile must be restorable from its undo file before its texture may go.
  m_image->saveUndoFiles(0, 0);
  // Example: 512-pixel tiles take 1 MB each, so a 2 MB shortfall releases the last two loaded
  // tiles.
  const long tileBytes = static_cast<long>(m_image->getTextureSize()) * m_image->getTextureSize() * 4;
  const vect2<int> tiles = m_image->getNumTextures();
  long released = 0;
  // Tiles are released from the last one backwards, skipping unloaded ones, and the loop stops as
  // soon as enough memory is free.
  for (int index = tiles.x * tiles.y - 1; index >= 0 && available + released < needed; --index) {
    if (m_image->m_texture_arr[index] == 0) continue;
    m_image->releaseTexture(index);
    released += tileBytes;
  }
  return available + released - needed;
}

bool PhotoEditorToolCommon::checkMemoryForImage() {
  // With no user interface or no image there is nothing to check, and the answer is true.
  if (m_ui == nullptr || m_image == nullptr) return true;
  const vect2<int> tiles = m_image->getNumTextures();
  const long side = m_image->getTextureSize();
  const long bytes = static_cast<long>(tiles.x) * tiles.y * side * side * 4;
  // The screens answer whether this much texture memory is left.
  return m_ui->getAvailableTextureMemory(static_cast<int>(std::min<long>(bytes, INT32_MAX))) >= std::min<long>(bytes, INT32_MAX);
}

bool PhotoEditorToolCommon::isMemoryEnoughForImage() {
  // Only a success is cached, so a failed check runs again on the next call.
  if (!m_memory_checked) m_memory_checked = checkMemoryForImage();
  return m_memory_checked;
}

void PhotoEditorToolCommon::reportProgress(double progress) { m_ui->doUICommand(KUICommandProgress, progress, 0); }

vect2<int> PhotoEditorToolCommon::displaySize() const {
  const GLDisplay* display = getPhotoEditorDisplay();
  return {display->getWidth(), display->getHeight()};
}

bool PhotoEditorToolCommon::savedScreenHasSize(vect2<int> size) const {
  return m_saved_screen_size.x == size.x && m_saved_screen_size.y == size.y;
}

void PhotoEditorToolCommon::saveScreenToUndoFile() {
  // Reads the whole display back as RGBA, width × height × 4 bytes, and keeps only the undo file
  // id and the size.
  dropSavedScreen();
  const vect2<int> size = displaySize();
  const int length = size.x * size.y * 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(length));
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  m_saved_screen_undo_file = m_ui->saveUndoData(pixels.data(), length);
  m_saved_screen_size = size;
  // From here on the run's end finds a screen of this size, whatever size the display has then:
  // the tests that resize a window while a run works wait for this.
  if (m_saved_screen_undo_file != 0) printPlatformTestMarker("screen saved");
}

void PhotoEditorToolCommon::saveRedrawnScreen() {
  // Only a successful redraw is captured. Otherwise the older saved screen is dropped, so
  // loadOldScreenFromUndoFile will not fade from it.
  if (m_host->redrawDisplay()) {
    saveScreenToUndoFile();
  } else {
    dropSavedScreen();
  }
}

bool PhotoEditorToolCommon::loadOldScreenFromUndoFile() {
  // The previous texture reference goes first. Missing data, a size other than the display's and a
  // wrong byte count each leave no texture. The buffer is freed with free both after a rejection
  // and after the texture is made from it.
  if (m_saved_screen_texture != 0) m_host->releaseTextureReference(m_saved_screen_texture);
  if (m_saved_screen_undo_file == 0) return false;
  // A screen of another size would not line up with the photo fitted to the display now: the
  // cross-fade is left out and the result shows at once.
  if (!savedScreenHasSize(displaySize())) {
    dropSavedScreen();
    return false;
  }
  int length = 0;
  void* data = m_ui->loadUndoData(m_saved_screen_undo_file, length);
  if (data == nullptr) return false;
  const long expected = static_cast<long>(m_saved_screen_size.x) * m_saved_screen_size.y * 4;
  if (length != expected) {
    ALGOTEST_LOG_ERROR("saved screen %d: %d bytes, expected %ld for %d x %d pixels; no cross-fade", m_saved_screen_undo_file,
                       length, expected, m_saved_screen_size.x, m_saved_screen_size.y);
    std::free(data);
    dropSavedScreen();
    return false;
  }
  m_saved_screen_texture = m_host->allocTextureWithData(m_saved_screen_size, data);
  std::free(data);
  return true;
}

void PhotoEditorToolCommon::doStatistic(EStatisticAction action, const std::string& name,
                                        const AditionalStatParamMap* params) {
  if (m_ui == nullptr) return;
  if (params == nullptr) {
    m_ui->logStatisticEvent(action, name, nullptr);
    return;
  }
  if (!params->enabled) return;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : *params) values[key] = value.value();
  m_ui->logStatisticEvent(action, name, &values);
}

void PhotoEditorToolCommon::startStatistic() {
  // initStatistic runs first. An empty name sends no event, and empty parameters are sent as none.
  initStatistic();
  if (!m_stat_name.empty()) doStatistic(KStatisticStart, m_stat_name, m_stat_params.empty() ? nullptr : &m_stat_params);
}

void PhotoEditorToolCommon::finishStatistic() {
  if (!m_stat_name.empty()) doStatistic(KStatisticEnd, m_stat_name, m_stat_params.empty() ? nullptr : &m_stat_params);
}
