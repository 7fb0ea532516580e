// The removal tool's life cycle, actions, selection undo and session keys.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/PhotoEditorToolMenu.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"
#include "Sessions/SerializeValue.h"
#include "Sessions/SessionManagerImpl.h"
#include "Sessions/SessionStorage.h"
#include "algotest/algotest/algotest_log.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace retouch_codes;

namespace {

// The base's keys as an object of their own, written under "parent".
class RetouchBaseSessionPart : public SessionObject {
 public:
  // Holds a reference to the tool, so it must not outlive it. serialize() only uses it as a local.
  explicit RetouchBaseSessionPart(PhotoEditorToolCommon& tool) : m_tool(tool) {}
  const std::string& typeName() const override {
    static const std::string name = "PhotoEditorToolCommon";
    return name;
  }
  // The qualified call runs the base's serialize, not RetouchPhotoEditorTool::serialize, which
  // would write "parent" again without end.
  void serialize(SessionStorage* storage) override { m_tool.PhotoEditorToolCommon::serialize(storage); }

 private:
  PhotoEditorToolCommon& m_tool;
};

// Floats travel as text of full precision so a session gives back the same value.
void serializeFloatAsText(SessionStorage* storage, const std::string& key, float& value) {
  // On load, text starts empty, and whatever serializeValue reads replaces it.
  std::string text;
  if (!storage->isLoading()) {
    std::ostringstream out;
    out.precision(53);
    out << value;
    text = out.str();
  }
  serializeValue(storage, key, text);
  // When loading, an empty or unparsable text leaves value as it was.
  if (!storage->isLoading() || text.empty()) return;
  std::istringstream in(text);
  float read = 0;
  if (in >> read) value = read;
}

// The range keeps 2048 / thickness in makeScaledCopy between 1 and 2048. NaN is turned away first.
bool acceptableWireThickness(double thickness) { return !std::isnan(thickness) && thickness >= 1 && thickness <= 2048; }

}  // namespace

RetouchPhotoEditorTool::RetouchPhotoEditorTool()
    : m_selection(PhotoEditorSelection::createSelection()), m_prev_selection(PhotoEditorSelection::createSelection()) {
  createMenuBridge(KMenuRemoval, this);
  recreateGLResources();
}

RetouchPhotoEditorTool::~RetouchPhotoEditorTool() {
  // A zero id means no contour texture was made.
  if (m_contour_texture != 0) getResourceManager()->releaseTexture(m_contour_texture);
}

const std::string& RetouchPhotoEditorTool::staticTypeName() {
  static const std::string name = "RetouchPhotoEditorTool";
  return name;
}

// A missing layer array, current layer or image split makes the tool unusable.
bool RetouchPhotoEditorTool::canUseTool(PhotoEditorHost* host) {
  PhotoEditorLayerArray* layers = host->getLayerArray();
  PhotoEditorLayer* layer = layers != nullptr ? layers->getCurrentLayer() : nullptr;
  return layer != nullptr && layer->getImageSplit() != nullptr;
}

bool RetouchPhotoEditorTool::onAttachToPhotoEditor(PhotoEditorHost* host) {
  // The check comes before the base attach, so a refused attach changes nothing.
  if (!canUseTool(host)) return false;
  PhotoEditorToolCommon::onAttachToPhotoEditor(host);
  GLDisplay* display = getPhotoEditorDisplay();
  m_selection->setImageSize(m_host->getImageWidth(), m_host->getImageHeight());
  m_selection->setScreenDimensions(0, 0, display->getWidth(), display->getHeight());
  m_selection->setDrawMode(ContourDrawer::KDrawCurrentTextured);
  reinitTool();
  // reinitTool has just set the default tool. When that differs from the lasso, the lasso is
  // chosen, and the UI and menu bridge are told as in setEditTool.
  if (m_active_tool != KEditToolLasso) {
    m_active_tool = KEditToolLasso;
    m_contour.clear();
    m_ui->doUICommand(KUIEditToolChanged, KEditToolLasso, m_brush_size);
    m_menu->doAction(KBridgeEditToolChanged, KEditToolLasso, m_brush_size);
    setNeedsRedraw();
  }
  setBrushSize(0);
  installProgressHook();
  return true;
}

void RetouchPhotoEditorTool::reinitTool() {
  // Order matters here. The selection is saved to an undo file and mirrored in
  // prev_selection_undo, so a later sync does not reload it. The flags are reset before the
  // no-selection state is saved.
  updateTapProjection();
  // Taking the geometry releases whatever tiles the layer held.
  m_own_layer.copyGeometry(*m_image);
  m_state.apply_visible = false;
  m_state.adoptSelectionUndo(saveSelectionToUndoFile());
  prev_selection_undo = m_state.selection_undo;
  m_prev_selection->copy(*m_selection);
  setNeedsRedraw();
  m_active_tool = KEditToolDefault;
  show_selection_panel = false;
  m_optimize_done = false;
  saveNoSelectionState();
  resetMarks();
  // A negative history index counts as 0, and all three history indices start there.
  const int historyIndex = std::max(0, m_host->getCurrentHistoryItemIndex());
  m_global_history_initial_index = m_global_history_last_index = m_global_history_current_index = historyIndex;
  m_undo_queue.updateInitialState();
  getSessionManager()->clearActiveStorage();
  saveStateToSession();
}

int RetouchPhotoEditorTool::saveSelectionToUndoFile() {
  size_t length = 0;
  // rawSave returns a buffer that is freed with std::free once the host has stored it. The length
  // is narrowed to int.
  void* data = m_selection->rawSave(&length);
  const int undoFile = m_host->saveUndoFile(data, static_cast<int>(length));
  std::free(data);
  return undoFile;
}

void RetouchPhotoEditorTool::resetMarks() {
  // The retouch rectangle is reset to the full image size, and the work image is dropped.
  m_state.resetRetouchRect(m_host->getImageWidth(), m_host->getImageHeight());
  m_work_image.clear();
  m_work_width = m_work_height = 0;
  m_state.resetSelectionRect();
}

void RetouchPhotoEditorTool::onDetachFromPhotoEditor(bool keepChanges) {
  // When the changes are discarded, every undo action is reverted. When they are kept but not yet
  // applied (current index below 0), the no-selection state is loaded. The base detach comes last.
  waitForRun(!keepChanges);
  if (!keepChanges) {
    m_undo_queue.revertAllActions();
  } else if (m_global_history_current_index < 0) {
    // The pending marking goes; a removal result stays.
    loadLastNoSelectionState();
  }
  m_work_image.clear();
  m_original_layers.releaseTextures();
  removeProgressHook();
  PhotoEditorToolCommon::onDetachFromPhotoEditor(keepChanges);
}

bool RetouchPhotoEditorTool::needsRedraw() {
  // The panel is announced once, when the delay since the last tap ends. Clearing the flag stops a
  // repeat.
  if (show_selection_panel && now() - m_last_tap_end >= KSelectionPanelDelay) {
    show_selection_panel = false;
    m_menu->doAction(KBridgeSelectionPanelShown, KSelectionPanelId, -KSelectionPanelDelay);
    m_state.selection_panel_visible = true;
  }
  // Pending taps also keep the view redrawing.
  return PhotoEditorToolCommon::needsRedraw() || tapCount() > 0;
}

bool RetouchPhotoEditorTool::hasStepDueLater() const {
  // While the panel is waiting, a later step is reported so that needsRedraw keeps being polled
  // until the delay passes.
  return PhotoEditorToolCommon::hasStepDueLater() || show_selection_panel;
}

void RetouchPhotoEditorTool::onUndo(bool save) { undoOrRedo(false, save); }

void RetouchPhotoEditorTool::onRedo(bool save) { undoOrRedo(true, save); }

void RetouchPhotoEditorTool::undoOrRedo(bool redo, bool save) {
  // The base's step must not update the controls before the selection matches the restored state.
  m_undo_controls_enabled = false;
  if (redo) {
    PhotoEditorToolCommon::onRedo(false);
  } else {
    PhotoEditorToolCommon::onUndo(false);
  }
  // The no-selection id is updated before the selection is reloaded from the restored state.
  syncNoSelectionState();
  syncSelectionWithState();
  m_undo_controls_enabled = true;
  updateUndoRedoControls();
  if (save) saveStateToSession();
}

void RetouchPhotoEditorTool::syncSelectionWithState() {
  // Apply is shown only when the state asks for it and hasSelection() is false.
  m_host->doAction(KActionApplyVisible, m_state.apply_visible && !hasSelection() ? 1 : 0, 1);
  m_menu->doAction(m_state.selection_panel_visible ? KBridgeSelectionPanelShown : KBridgeSelectionPanelHidden,
                   KSelectionPanelId, 0);
  // An unchanged undo id means the selection already matches, and no file is read.
  if (prev_selection_undo == m_state.selection_undo) return;
  int length = 0;
  // An id of 0 reads nothing and ends in the cleared branch below.
  void* data = m_state.selection_undo != 0 ? m_ui->loadUndoData(m_state.selection_undo, length) : nullptr;
  const bool loaded = data != nullptr && m_selection->rawLoad(data, static_cast<size_t>(length));
  std::free(data);
  if (!loaded) {
    // An unreadable selection is dropped once, so that every later sync does not retry it.
    ALGOTEST_LOG_ERROR("RETOUCH: cannot restore the selection from undo file %d (%d bytes); the selection is cleared",
                  m_state.selection_undo, length);
    m_selection->clear(PhotoEditorSelection::KClearAll);
  }
  // Both branches record the result as the new baseline.
  m_prev_selection->copy(*m_selection);
  prev_selection_undo = m_state.selection_undo;
}

void RetouchPhotoEditorTool::updateUndoRedoControls() {
  // Blocked while undoOrRedo is between its steps.
  if (m_undo_controls_enabled) PhotoEditorToolCommon::updateUndoRedoControls();
}

void RetouchPhotoEditorTool::updateToolControls() {
  // Undo is enabled when the position is above 0, and redo when it is below the record count. At
  // position 3 of 3, undo is on and redo off.
  m_ui->setUndoRedoEnabled(m_undo_queue.getUndoPosition() > 0,
                           m_undo_queue.getUndoPosition() < m_undo_queue.getNumRecords());
  m_host->doAction(KActionUndoControls, 0, 1);
  m_host->doAction(KActionApplyVisible, m_state.apply_visible ? 1 : 0, 1);
}

void RetouchPhotoEditorTool::initStatistic() {
  // Each call resets every counter and flag.
  m_stat_name = "Retouch";
  m_stat_params.clear();
  m_stat_params["Lasso_Used"] = false;
  m_stat_params["Brush_Used"] = false;
  m_stat_params["Eraser_Used"] = false;
  m_stat_params["Brush_Size"] = "NOT_USED";
  m_stat_params["Eraser_Size"] = "NOT_USED";
  m_stat_params["Retouch_Count"] = 0;
  m_stat_params["Apply_Count"] = 0;
}

void RetouchPhotoEditorTool::addChangedLayerActions(double from, double to) {
  // A new undo file is written only when the selection differs from the last one saved. It is
  // adopted before the base call, so whatever the base records from m_state already names it.
  if (!m_selection->equals(*m_prev_selection)) {
    m_state.adoptSelectionUndo(saveSelectionToUndoFile());
    m_prev_selection->copy(*m_selection);
    prev_selection_undo = m_state.selection_undo;
  }
  PhotoEditorToolCommon::addChangedLayerActions(from, to);
}

// The id returned by the queue is kept so the state can be loaded back later. A negative id means
// there is none to load.
void RetouchPhotoEditorTool::saveNoSelectionState() { m_state.no_selection_state_id = m_undo_queue.saveState("", false); }

void RetouchPhotoEditorTool::loadLastNoSelectionState() {
  if (m_state.no_selection_state_id >= 0) m_undo_queue.loadState(m_state.no_selection_state_id);
}

void RetouchPhotoEditorTool::syncNoSelectionState() {
  // After an undo or redo, a valid id follows the queue's lower state id.
  if (m_state.no_selection_state_id >= 0 && m_undo_queue.getLowerStateId() >= 0)
    m_state.no_selection_state_id = m_undo_queue.getLowerStateId();
}

bool RetouchPhotoEditorTool::hasSelection() {
  if (m_use_selection_object) return m_selection->isEmpty();
  // Without the selection object, a non-empty retouch rectangle counts as a selection.
  return !m_state.retouchRectEmpty();
}

void RetouchPhotoEditorTool::setEditTool(int tool) {
  // Choosing the lasso always hides the panel, even when the lasso is already active.
  if (tool == KEditToolLasso) m_menu->doAction(KBridgeSelectionPanelHidden, KLassoChosen, 0);
  if (tool == m_active_tool) return;
  m_active_tool = tool;
  m_contour.clear();
  m_ui->doUICommand(KUIEditToolChanged, tool, m_brush_size);
  m_menu->doAction(KBridgeEditToolChanged, tool, m_brush_size);
  setNeedsRedraw();
}

void RetouchPhotoEditorTool::clearSelection() {
  if (hasSelection()) {
    m_selection->clear(PhotoEditorSelection::KClearAll);
    resetMarks();
    setNeedsRedraw();
  }
  // Index -1 marks the marking as pending. The cleared selection is recorded, then saved as the
  // new no-selection state.
  m_global_history_current_index = -1;
  addChangedLayerActions(0, 0);
  saveNoSelectionState();
}

void RetouchPhotoEditorTool::notifyProgress(float progress) { m_ui->doUICommand(KUIProgress, progress, 0); }

double RetouchPhotoEditorTool::doToolAction(PhotoEditorAction::Action code, double x, double y) {
  switch (code) {
    case KActionApply:
      // Apply acts only while a marking is pending.
      if (m_global_history_current_index < 0) applyPendingChanges();
      return 0;
    case KActionRevert:
      revertAll();
      return 0;
    case KActionSetEditTool:
      setEditTool(static_cast<int>(x));
      return 0;
    case KActionSetBrushSize:
      setBrushSize(static_cast<unsigned>(x));
      return 0;
    case KActionGetBrushSize:
      return m_brush_size;
    case KActionSetTapSize:
      m_tap_size = static_cast<unsigned>(x);
      setNeedsRedraw();
      return 0;
    case KActionGetTapSize:
      return m_tap_size;
    case KActionClearSelection:
      clearSelection();
      return 0;
    case KActionHasWork:
      return hasSelection() ? 1 : 0;
    case KActionSetMode:
      // Only the exact values 0 to 3 are taken. 1.5 or 4 is logged, and the mode stays as it was.
      if (x == 0 || x == 1 || x == 2 || x == 3) {
        m_mode = static_cast<unsigned>(x);
      } else {
        ALGOTEST_LOG_ERROR("RETOUCH: Unkonwn parameter in KSetRetouchMode action");
      }
      return 0;
    case KActionGetMode:
      return m_mode;
    case KActionRemoval:
      return processRetouch() ? 1 : 0;
    // x picks the step or the completion, and y goes only to the completion.
    case KActionTapRetouch:
      if (x == KTapStep) processTapRetouch();
      if (x == KTapCompletion) onTapCompletion(y);
      return 0;
    case KActionCancel:
      cancel();
      return 0;
    case KActionRemovalDone:
      onImageProcessingDone();
      return 0;
    case KActionRefineSelection:
      return optimizeSelection() ? 1 : 0;
    // Both selections and the tap projection follow the new display size.
    case KActionDisplayChanged: {
      GLDisplay* display = getPhotoEditorDisplay();
      m_selection->setScreenDimensions(0, 0, display->getWidth(), display->getHeight());
      m_prev_selection->setScreenDimensions(0, 0, display->getWidth(), display->getHeight());
      updateTapProjection();
      return 0;
    }
    case KActionSetWireThickness:
      if (acceptableWireThickness(x)) {
        // Fractional values are kept, so 2.5 stays 2.5. 0.5, 3000 or NaN is logged and turned
        // away.
        m_wire_thickness = static_cast<float>(x);
      } else {
        ALGOTEST_LOG_ERROR("RETOUCH: wire thickness %g is outside 1..2048; %g is kept", x, m_wire_thickness);
      }
      return 0;
    case KActionGetWireThickness:
      return m_wire_thickness;
    default:
      // Unhandled codes return KNoValue, so the caller can pass them on.
      return PhotoEditorAction::KNoValue;
  }
}

void RetouchPhotoEditorTool::serialize(SessionStorage* storage) {
  // The keys are written and read in this order: parent, state, panel flag, undo id, thickness
  // text, mode. A save returns after writing them.
  RetouchBaseSessionPart parent(*this);
  storage->serializeObject("parent", parent, false);
  storage->serializeObject("state", m_state, false);
  serializeValue(storage, "show_selection_panel", show_selection_panel);
  serializeValue(storage, "prev_selection_undo", prev_selection_undo);
  const float thicknessBefore = m_wire_thickness;
  serializeFloatAsText(storage, "wire_thickness", m_wire_thickness);
  int mode = static_cast<int>(m_mode);
  serializeValue(storage, "mode", mode);
  if (!storage->isLoading()) return;
  // An out-of-range stored thickness gives way to the one held before loading.
  if (!acceptableWireThickness(m_wire_thickness)) {
    ALGOTEST_LOG_ERROR("RETOUCH: stored wire thickness %g is outside 1..2048; %g is kept", m_wire_thickness, thicknessBefore);
    m_wire_thickness = thicknessBefore;
  }
  m_optimize_done = false;
  // Without a host the tool is not attached, and the display and selection setup is left to the
  // attach.
  if (m_host == nullptr) return;
  updateTapProjection();
  if (m_state.apply_visible) m_host->doAction(KActionApplyVisible, 1, 1);
  GLDisplay* display = getPhotoEditorDisplay();
  m_selection->setImageSize(m_host->getImageWidth(), m_host->getImageHeight());
  m_selection->setScreenDimensions(0, 0, display->getWidth(), display->getHeight());
  m_selection->setDrawMode(ContourDrawer::KDrawCurrentTextured);
  // The selection object is new: whatever the state names must be read into it.
  prev_selection_undo = 0;
  if (m_state.selection_undo != 0) syncSelectionWithState();
  if (hasSelection() && m_state.selection_panel_visible) m_menu->doAction(KBridgeSelectionPanelShown, KSelectionPanelId, 0);
  // A stored mode outside 0 to 3 leaves the current mode.
  if (mode >= 0 && mode <= 3) m_mode = static_cast<unsigned>(mode);
  // Statistics restart after every load.
  initStatistic();
}
