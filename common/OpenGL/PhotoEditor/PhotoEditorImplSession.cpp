// The editor's GL resources across context losses, temporary memory, and its session form.
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "Sessions/SerializeValue.h"
#include "Sessions/SessionManagerImpl.h"
#include "Sessions/creator.h"
#include "algotest/algotest/algotest_log.h"

namespace {

constexpr int KCommandProgress = 48;

// Passes the fraction as the command's first argument and 0 as its second; during a load,
// serialize reports 0.01, 0.6, 0.7, 0.9 and 1.0 in that order.
void reportProgress(PhotoEditorUserInterface* ui, double progress) { ui->doUICommand(KCommandProgress, progress, 0); }

// An enumeration member through its stored number.
void serializeMenu(SessionStorage* storage, const std::string& key, EActiveMenu& menu) {
  // Goes through an int so one call works both ways: saving stores the current value, and loading
  // casts the stored number back to the enumeration.
  int number = menu;
  serializeValue(storage, key, number);
  menu = static_cast<EActiveMenu>(number);
}

template <class T>
void serializeEmbedded(SessionStorage* storage, const std::string& key, T& object) {
  creator<T> inPlace;
  storage->serializeCompound(key, object, inPlace, false);
}

// The creator is built from the pointer member itself, unlike serializeEmbedded's, and is used for
// the owned sub-objects: the layer array, the desktop tool, the interface and the active tool.
template <class T>
void serializePointer(SessionStorage* storage, const std::string& key, T*& member) {
  creator<T*> setMember(member);
  storage->serializeCompound(key, member, setMember, false);
}

}  // namespace

void PhotoEditorImpl::releaseTemporaryResources() {
  checkOpenGLContext();
  // The desktop tool can be the active tool too (restoreActiveTool makes them equal on the desktop
  // menu), so the shared tool is released only once.
  if (m_desktop_tool != nullptr && m_desktop_tool != m_active_tool) m_desktop_tool->releaseTempResources();
  if (m_active_tool != nullptr) m_active_tool->releaseTempResources();
  releaseZeroBuffer();
}

void PhotoEditorImpl::releaseGLResources() {
  checkOpenGLContext();
  // After a context change, the old names are forgotten first (see recreateGLResources), so the
  // release below acts on resources of the current context.
  if (followContextGeneration()) getResourceManager()->recreateGLResources();
  m_layers->releaseGLResources();
  // The copy of the original layers is deleted outright, not just released, and the pointer is
  // left null.
  if (m_original_layers != nullptr) {
    m_original_layers->releaseGLResources();
    delete m_original_layers;
    m_original_layers = nullptr;
  }
  if (m_overlay_tool != nullptr) m_overlay_tool->releaseGLResources();
  getResourceManager()->releaseGLResources();
  m_draw_buffer.releaseGLResources();
}

void PhotoEditorImpl::recreateGLResources() {
  checkOpenGLContext();
  // The resource textures of an ended context are forgotten, not deleted, like every other name.
  if (followContextGeneration()) getResourceManager()->recreateGLResources();
  // Layers are re-created only inside followContextGeneration above, and only when the generation
  // changed; the tools and the draw buffer are re-created on every call.
  if (m_overlay_tool != nullptr) m_overlay_tool->recreateGLResources();
  if (m_active_tool != nullptr) m_active_tool->recreateGLResources();
  m_draw_buffer.recreateGLResources();
}

// Returns true once per new context: with generation 3 stored and 4 current, it stores 4,
// re-creates both layer arrays and returns true; a second call then returns false.
bool PhotoEditorImpl::followContextGeneration() {
  const unsigned generation = getGLContextGeneration();
  if (generation == m_context_generation) return false;
  m_context_generation = generation;
  m_layers->recreateGLResources();
  if (m_original_layers != nullptr) m_original_layers->recreateGLResources();
  return true;
}

void PhotoEditorImpl::releaseActiveImageResources() {
  // Releases every layer's textures, not only the current one's.
  if (m_layers->getCurrentLayerIndex() >= 0) m_layers->releaseGLResources();
}

void PhotoEditorImpl::loadActiveImageResources() {
  if (m_layers->getCurrentLayerIndex() >= 0) m_layers->loadMissingTextures(0, 1);
}

void PhotoEditorImpl::saveHostStateToSession() {
  // While saveStateToSession lets the active tool save, any call back into here does nothing, so
  // the host object is written once per save.
  if (m_saving_host_state) return;
  getSessionManager()->getMainStorage()->serializeObject("PhotoEditor", this, false);
}

void PhotoEditorImpl::saveStateToSession() {
  // The start screen keeps no state of its own; the session still holds the menu underneath.
  if (m_active_menu == KMenuStartScreen) return;
  // Host state is written first, then the tool's own, and saveStorage is called only after both.
  saveHostStateToSession();
  m_saving_host_state = true;
  if (m_active_tool != nullptr) m_active_tool->saveStateToSession();
  m_saving_host_state = false;
  getSessionManager()->saveStorage();
}

bool PhotoEditorImpl::isRestoredSessionUsable() {
  // A null tool counts as usable; when the desktop tool is also the active tool it is asked twice.
  for (PhotoEditorTool* tool : {m_desktop_tool, m_active_tool})
    if (tool != nullptr && !tool->isRestoredStateUsable()) return false;
  return true;
}

void PhotoEditorImpl::serialize(SessionStorage* storage) {
  const bool loading = storage->isLoading();
  // The menu before loading lets restoreActiveTool decide whether the old active tool may be
  // deleted.
  const EActiveMenu menuBefore = m_active_menu;
  if (loading) checkOpenGLContext();
  serializeMenu(storage, "active_menu", m_active_menu);
  serializeMenu(storage, "prev_active_menu", m_previous_menu);
  if (loading) {
    reportProgress(getUserInterface(), 0.01);
    // The session brings its own layers; reading appends to the array, so none may stay.
    if (m_layers->getNumLayers() > 1) ALGOTEST_LOG_ERROR("Something wrong!!!");
    // Cleared even after the error is logged, so the loaded layers never follow leftover ones.
    m_layers->clear();
  }
  serializePointer(storage, "layer_array", m_layers);
  if (loading) reportProgress(getUserInterface(), 0.6);
  serializeValue(storage, "layer_id_sequence", m_layer_id_sequence);
  serializeValue(storage, "history_id_sequence", m_history_id_sequence);
  serializeValue(storage, "global_history", m_global_history);
  serializeEmbedded(storage, "draw_buffer_region", m_draw_buffer.drawBufferRegion());
  serializeEmbedded(storage, "image_shift_x", *m_view.getImageShiftXAnimator());
  serializeEmbedded(storage, "image_shift_y", *m_view.getImageShiftYAnimator());
  serializeEmbedded(storage, "image_scale", *m_view.getImageScaleAnimator());
  // The view's flag sits behind a getter and a setter, so it goes through a local: saving writes
  // the same value back, and loading applies the stored one.
  bool positioningDone = m_view.isPositioningDone();
  serializeValue(storage, "positioning_done", positioningDone);
  m_view.setPositioningDone(positioningDone);
  serializeValue(storage, "image_saved", m_image_saved);
  serializeValue(storage, "apply_button_for_original", m_apply_button_for_original);
  serializePointer(storage, "desktop_tool", m_desktop_tool);
  if (loading) {
    reportProgress(getUserInterface(), 0.7);
    // The overlay tool is not among the stored values, so a loaded session starts without one.
    detachAndDeleteOverlayTool();
  }
  serializePointer(storage, "user_interface", m_ui);
  // Saving ends here; the remaining steps run only when loading.
  if (!loading) return;
  reportProgress(getUserInterface(), 0.9);
  restoreActiveTool(menuBefore);
  reportProgress(getUserInterface(), 1.0);
  getUserInterface()->onActiveMenuChanged();
}

void PhotoEditorImpl::restoreActiveTool(EActiveMenu menuBefore) {
  // The old active tool is detached and deleted only if the previous menu was not the desktop and
  // it is not the current desktop tool, so the desktop tool is never deleted here.
  if (menuBefore != KMenuDesktop && m_active_tool != nullptr && m_active_tool != m_desktop_tool) {
    m_active_tool->onDetachFromPhotoEditor(false);
    delete m_active_tool;
  }
  // The desktop tool stays the desktop tool; it becomes active again below when its menu is.
  m_active_tool = nullptr;
  // Idle has no tool, and the desktop menu reuses the desktop tool; any other menu reads its tool
  // from the active storage under "ActiveMenu".
  if (m_active_menu == KMenuIdle) return;
  if (m_active_menu == KMenuDesktop) {
    m_active_tool = m_desktop_tool;
    return;
  }
  serializePointer(getSessionManager()->getActiveStorage(), "ActiveMenu", m_active_tool);
}
