// The editor's construction, the singleton, menus and tools, action routing, touches and drawing entry points.
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/Tools/ToolCodes.h"
#include "Sessions/SessionManagerImpl.h"
#include "algotest/algotest/algotest_log.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace {

// The action codes the editor itself sends or routes by number.
constexpr PhotoEditorAction::Action KActionNotifyInterface = 11;  // the user interface hears it first
// Sent to the desktop tool with x 1 to show the original and 0 to hide it.
constexpr PhotoEditorAction::Action KActionShowOriginal = 66;
// Asked through doAction when the original is shown; a nonzero answer makes the editor switch the
// apply button through KActionApplyVisible until the original is hidden again.
constexpr PhotoEditorAction::Action KActionApplyButtonForOriginal = 96;
// Sent to the active tool when the overlay menu closes and its own menu comes back.
constexpr PhotoEditorAction::Action KActionOverlayClosed = 119;
// Sent to every tool once, with x 0 before the display settings change and x 1 after.
constexpr PhotoEditorAction::Action KActionDisplaySettings = 128;
constexpr PhotoEditorAction::Action KActionUndoSizeOnDisk = 153;  // the desktop tool's, whoever is active
// Routed to the active tool only, even while an overlay tool is in front of it.
constexpr PhotoEditorAction::Action KActionActiveToolOnly = 183;
constexpr PhotoEditorAction::Action KActionHistoryForward = 188;  // the desktop tool's, whoever is active

// Made lazily by the first of the three getters below; after destroyPhotoEditor the next getter
// makes a new editor.
PhotoEditorImpl* g_editor = nullptr;

PhotoEditorImpl* editorInstance() {
  if (g_editor == nullptr) g_editor = new PhotoEditorImpl;
  return g_editor;
}

}  // namespace

PhotoEditor* getPhotoEditor() { return editorInstance(); }

PhotoEditorHost* getPhotoEditorHost() { return editorInstance(); }

GLDisplay* getPhotoEditorDisplay() { return editorInstance()->getDisplay(); }

void destroyPhotoEditor() {
  // The tools and drawers the editor owns hand their resource textures back while it is deleted, so
  // the resource manager goes after it; one made during the deletion would point at a deleted editor.
  delete g_editor;
  g_editor = nullptr;
  destroyResourceManager();
}

// A function-local static, built once on the first call and shared by every typeName call.
const std::string& PhotoEditorImpl::staticTypeName() {
  static const std::string name = "PhotoEditorImpl";
  return name;
}

// The draw buffer and the view are built with the editor as their owner; the body then makes the
// layer array and records the current context generation before recreateGLResources creates the GL
// objects, so the tiles' texture names are tied to this context.
PhotoEditorImpl::PhotoEditorImpl() : m_draw_buffer(*this), m_view(*this, *this) {
  checkOpenGLContext();
  m_layers = PhotoEditorLayerArray::createLayerArray();
  m_context_generation = getGLContextGeneration();
  recreateGLResources();
}

PhotoEditorImpl::~PhotoEditorImpl() {
  // Done first so that, after a replaced context, the tiles forget their stale names instead of
  // releasing them in the clear below.
  followContextGeneration();
  // When the active tool is the desktop tool it is left for the desktop branch below, so it is
  // detached and deleted exactly once.
  if (m_active_tool != m_desktop_tool) delete m_active_tool;
  m_active_tool = nullptr;
  detachAndDeleteOverlayTool();
  releaseZeroBuffer();
  if (m_desktop_tool != nullptr) {
    m_desktop_tool->onDetachFromPhotoEditor(false);
    delete m_desktop_tool;
    m_desktop_tool = nullptr;
  }
  m_layers->clear();
  // Its tiles release undo files through the user interface, which goes next.
  delete m_original_layers;
  m_original_layers = nullptr;
  if (m_ui != nullptr) {
    m_ui->onPhotoEditorDestroyed();
    delete m_ui;
    m_ui = nullptr;
  }
  delete m_layers;
}

void PhotoEditorImpl::setUserInterface(PhotoEditorUserInterface* ui) {
  // The editor owns the interface it was given; a replaced one would otherwise be lost.
  if (m_ui != ui) delete m_ui;
  // A null argument deletes the current interface and leaves none, after which getUserInterface
  // stops the process.
  m_ui = ui;
}

PhotoEditorUserInterface* PhotoEditorImpl::getUserInterface() {
  if (m_ui == nullptr) {
    ALGOTEST_LOG_ERROR("Event listener should be set as soon as possible!!!");
    std::abort();
  }
  return m_ui;
}

PhotoEditorTool* PhotoEditorImpl::frontTool() const {
  return m_overlay_tool != nullptr ? m_overlay_tool : m_active_tool;
}

void PhotoEditorImpl::detachAndDeleteOverlayTool() {
  if (m_overlay_tool == nullptr) return;
  m_overlay_tool->onDetachFromPhotoEditor(false);
  delete m_overlay_tool;
  m_overlay_tool = nullptr;
}

bool PhotoEditorImpl::switchToMenu(EActiveMenu menu, bool keepChanges) {
  checkOpenGLContext();
  SessionManagerImpl* sessions = getSessionManager();
  sessions->disableSave();
  const EActiveMenu current = m_active_menu;
  // Re-selecting the current menu replaces nothing; only menus numbered KMenuStartScreen or higher
  // tell the interface again.
  if (menu == current) {
    if (menu >= KMenuStartScreen) getUserInterface()->onActiveMenuChanged();
    // A history revert switches to the menu it is in and then saves.
    sessions->enableSave();
    return true;
  }
  // Opening the start screen as an overlay: the active tool stays attached underneath and the menu
  // to return to is remembered; with an overlay already open, this branch is skipped.
  if (menu == KMenuStartScreen && m_overlay_tool == nullptr) {
    if (!hasPhotoEditorTool(menu)) {
      ALGOTEST_LOG_ERROR("Error creating tool for %d menu", static_cast<int>(menu));
      sessions->enableSave();
      return false;
    }
    m_previous_menu = current;
    m_active_menu = menu;
    m_overlay_tool = AllocPhotoEditorTool(menu);
    m_overlay_tool->onAttachToPhotoEditor(this);
    getUserInterface()->onActiveMenuChanged();
    sessions->enableSave();
    // Runs after saving is enabled again; called while disabled, it would store nothing.
    saveStateToSession();
    return true;
  }
  // Closing the overlay back to the menu it covered keeps that menu's tool, which is told through
  // KActionOverlayClosed and then refreshes its controls.
  if (current == KMenuStartScreen && menu == m_previous_menu) {
    detachAndDeleteOverlayTool();
    m_previous_menu = KMenuStartScreen;
    m_active_menu = menu;
    getUserInterface()->onActiveMenuChanged();
    if (m_active_tool != nullptr) {
      m_active_tool->doAction(KActionOverlayClosed, 0, 0);
      m_active_tool->updateToolControls();
    }
    // The save below would otherwise write nothing until the next general switch.
    sessions->enableSave();
    saveStateToSession();
    return true;
  }
  // Both refusals come before anything is detached: a refused switch keeps the tools and menus.
  bool refuse = false;
  // The interface refuses by setting the flag it receives by reference.
  getUserInterface()->canSwitchToMenu(menu, refuse);
  if (refuse) {
    sessions->enableSave();
    return false;
  }
  if (!canMakeToolFor(menu)) {
    ALGOTEST_LOG_ERROR("Error creating tool for %d menu", static_cast<int>(menu));
    sessions->enableSave();
    return false;
  }
  // Leaving the start screen for a menu other than the one it covered drops the overlay as well as
  // the active tool.
  if (current == KMenuStartScreen) detachAndDeleteOverlayTool();
  replaceActiveTool(menu, keepChanges);
  getUserInterface()->onActiveMenuChanged();
  sessions->enableSave();
  saveStateToSession();
  return true;
}

// The desktop menu can be entered without the factory as long as a desktop tool already exists.
bool PhotoEditorImpl::canMakeToolFor(EActiveMenu menu) const {
  return (menu == KMenuDesktop && m_desktop_tool != nullptr) || hasPhotoEditorTool(menu);
}

void PhotoEditorImpl::replaceActiveTool(EActiveMenu menu, bool keepChanges) {
  if (m_active_tool != nullptr) {
    // The old tool is detached with keepChanges before the new one is made, so its changes are
    // kept or dropped first.
    m_active_tool->onDetachFromPhotoEditor(keepChanges);
    // The desktop tool outlives its menu, also when it was left through the overlay menu.
    if (m_active_tool != m_desktop_tool) delete m_active_tool;
    m_active_tool = nullptr;
  }
  PhotoEditorTool* tool = nullptr;
  if (menu == KMenuDesktop) {
    // The desktop tool is made once and reused on every later return to its menu.
    if (m_desktop_tool == nullptr) m_desktop_tool = AllocPhotoEditorTool(menu);
    tool = m_desktop_tool;
  } else {
    tool = AllocPhotoEditorTool(menu);
  }
  m_active_tool = tool;
  m_previous_menu = m_active_menu;
  m_active_menu = menu;
  // Attached after the menus are updated, so a query from inside the attach reports the new menu.
  tool->onAttachToPhotoEditor(this);
}

double PhotoEditorImpl::doAction(PhotoEditorAction::Action code, double x, double y) {
  if (code == KActionActiveToolOnly)
    return m_active_tool != nullptr ? m_active_tool->doAction(code, x, y) : PhotoEditorAction::KNoValue;
  // The interface hears this code and it then goes on to the front tool like any other action.
  if (code == KActionNotifyInterface) getUserInterface()->onAction11();
  if (code == KActionHistoryForward || code == KActionUndoSizeOnDisk)
    return m_desktop_tool != nullptr ? m_desktop_tool->doAction(code, x, y) : 0;
  PhotoEditorTool* tool = frontTool();
  return tool != nullptr ? tool->doAction(code, x, y) : PhotoEditorAction::KNoValue;
}

void PhotoEditorImpl::sendActionToOverlayAndActiveTool(PhotoEditorAction::Action action, double x, double y) {
  // The overlay tool hears the action before the active tool.
  if (m_overlay_tool != nullptr) m_overlay_tool->doAction(action, x, y);
  if (m_active_tool != nullptr) m_active_tool->doAction(action, x, y);
}

void PhotoEditorImpl::onTouch(int x, int y, EGLTouchType type, int touchId, double time) {
  checkOpenGLContext();
  // Holds the GL view lock for the whole call, so the tool's touch handling does not interleave
  // with drawing on another thread.
  const GLViewLockScope lock;
  if (PhotoEditorTool* tool = frontTool()) tool->onTouch(getDisplay(), x, y, type, touchId, time);
}

void PhotoEditorImpl::onUndo() {
  checkOpenGLContext();
  const GLViewLockScope lock;
  if (PhotoEditorTool* tool = frontTool()) tool->onUndo(true);
}

void PhotoEditorImpl::onRedo() {
  checkOpenGLContext();
  const GLViewLockScope lock;
  if (PhotoEditorTool* tool = frontTool()) tool->onRedo(true);
}

const float* PhotoEditorImpl::getBackColor() {
  if (!m_back_color_known) {
    const unsigned rgba = getUserInterface()->getBackgroundColor();
    // The interface's colour is read once and cached; byte i is taken from the top, e.g.
    // 0x336699FF gives 0.2, 0.4, 0.6, 1.0.
    for (int i = 0; i < 4; ++i) m_back_color[i] = static_cast<float>((rgba >> (24 - 8 * i)) & 0xFFu) / 255.0f;
    m_back_color_known = true;
  }
  return m_back_color;
}

void PhotoEditorImpl::redraw() {
  const float* color = getBackColor();
  // The display's framebuffer is remembered before any tool draws, so framebuffer switches during
  // the draw can return to it.
  m_draw_buffer.rememberDisplayFramebuffer();
  // Cleared before the tool draws, so a request made during the draw survives for the next frame.
  m_redraw_requested = false;
  if (PhotoEditorTool* tool = frontTool()) {
    tool->redraw(getDisplay());
    return;
  }
  // Without a tool the canvas is only cleared to the background colour, over the whole display
  // when there is one.
  if (GLDisplay* display = getDisplay()) glViewport(0, 0, display->getWidth(), display->getHeight());
  glClearColor(color[0], color[1], color[2], color[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool PhotoEditorImpl::redrawDisplay() {
  m_draw_buffer.selectDefaultFramebuffer();
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // On an incomplete framebuffer redraw is skipped, so a pending redraw request stays set for the
  // next attempt.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    ALGOTEST_LOG_ERROR("The display's framebuffer cannot take a frame (status %x): nothing drawn", status);
    return false;
  }
  redraw();
  return true;
}

bool PhotoEditorImpl::needsRedraw() {
  checkOpenGLContext();
  // Without a display nothing asks for a redraw, not even an explicit request.
  if (getDisplay() == nullptr) return false;
  const bool animated = m_view.isInternalAnimationInAction();
  PhotoEditorTool* tool = frontTool();
  const bool toolWantsRedraw = tool != nullptr && tool->needsRedraw();
  return animated || toolWantsRedraw || m_redraw_requested;
}

bool PhotoEditorImpl::hasStepDueLater() {
  const PhotoEditorTool* tool = frontTool();
  return tool != nullptr && tool->hasStepDueLater();
}

bool PhotoEditorImpl::isAnimationInAction() {
  if (m_view.isInternalAnimationInAction()) return true;
  // Every tool is asked, not only the front one: the desktop tool may animate behind another
  // menu's tool.
  for (PhotoEditorTool* tool : {m_active_tool, m_desktop_tool, m_overlay_tool})
    if (tool != nullptr && tool->isAnimationInAction()) return true;
  return false;
}

void PhotoEditorImpl::performScheduledGLActions() {
  if (PhotoEditorTool* tool = frontTool()) tool->performScheduledGLActions();
}

void PhotoEditorImpl::onDisplaySettingsChanging() {
  if (m_desktop_tool != nullptr) m_desktop_tool->doAction(KActionDisplaySettings, 0, 0);
  if (m_overlay_tool != nullptr) m_overlay_tool->doAction(KActionDisplaySettings, 0, 0);
  // The active tool is skipped when it is also the desktop or overlay tool, so each tool hears the
  // change once.
  if (m_active_tool != nullptr && m_active_tool != m_desktop_tool && m_active_tool != m_overlay_tool)
    m_active_tool->doAction(KActionDisplaySettings, 0, 0);
}

void PhotoEditorImpl::onDisplaySettingsChanged() {
  if (m_desktop_tool != nullptr) m_desktop_tool->doAction(KActionDisplaySettings, 1.0, 0);
  if (m_overlay_tool != nullptr) m_overlay_tool->doAction(KActionDisplaySettings, 1.0, 0);
  if (m_active_tool != nullptr && m_active_tool != m_desktop_tool && m_active_tool != m_overlay_tool)
    m_active_tool->doAction(KActionDisplaySettings, 1.0, 0);
  // Set after the tools adapted, so the next needsRedraw reports the new settings.
  m_redraw_requested = true;
}

void PhotoEditorImpl::onChangeDeviceOrientation(InterfaceOrientation orientation) {
  if (m_overlay_tool != nullptr) m_overlay_tool->onChangeDeviceOrientation(orientation);
  if (m_active_tool != nullptr) m_active_tool->onChangeDeviceOrientation(orientation);
}

bool PhotoEditorImpl::hasTemporaryChanges() { return m_active_tool != nullptr && m_active_tool->hasTemporaryChanges(); }

void PhotoEditorImpl::switchOriginalImage(bool show, bool fromComparison) {
  // The active tool hears of the switch before the original is shown or hidden, and hears of it
  // again once that is done.
  if (m_active_tool != nullptr) m_active_tool->onOriginalImageSwitching(show, false);
  // A switch from the comparison reaches the desktop tool only when it is the active tool.
  if (m_desktop_tool != nullptr && (m_desktop_tool == m_active_tool || !fromComparison))
    m_desktop_tool->doAction(KActionShowOriginal, show ? 1 : 0, 0);
  if (m_overlay_tool != nullptr) m_overlay_tool->onOriginalImageSwitched(show, fromComparison);
  if (m_active_tool != nullptr) m_active_tool->onOriginalImageSwitched(show, fromComparison);
  if (show) {
    // No value counts as a button to show.
    const double answer = doAction(KActionApplyButtonForOriginal, 0, 0);
    m_apply_button_for_original = answer != 0;
    // The apply button is switched with x 0 while the original shows and with x 1 when it is
    // hidden again, and only when the original's answer asked for it.
    if (m_apply_button_for_original) doAction(tool_codes::KActionApplyVisible, 0, 1.0);
  } else {
    if (m_apply_button_for_original) doAction(tool_codes::KActionApplyVisible, 1.0, 1.0);
    m_apply_button_for_original = false;
  }
}

void PhotoEditorImpl::getPixelsInRectScaled(void* pixels, int x, int y, int width, int height, int outWidth,
                                            int outHeight, int strideBytes, int layerIndex) {
  m_draw_buffer.getPixelsInRectScaled(pixels, x, y, width, height, outWidth, outHeight, strideBytes, layerIndex);
}

bool PhotoEditorImpl::saveLayersToImage(int x, int y, int width, int height, unsigned char* pixels, int outWidth,
                                        int outHeight, int strideBytes) {
  return m_draw_buffer.saveLayersToImage(x, y, width, height, pixels, outWidth, outHeight, strideBytes);
}

void PhotoEditorImpl::getResourceData(const std::string& name, void*& data, unsigned long& size) {
  // Reset first, so without an interface, or when it finds nothing, the caller gets null and 0.
  data = nullptr;
  size = 0;
  if (m_ui != nullptr) m_ui->readResource(name, data, size);
}

unsigned PhotoEditorImpl::getResourceTexture(const std::string& name, int* width, int* height) {
  // Unlike getResourceData, this stops the process when no interface is set.
  return getUserInterface()->loadTextureFromFile(name, width, height, 0, 1);
}

void PhotoEditorImpl::moveAndScaleLayer(PhotoEditorLayer*, int, int, int, int, float, bool) {
  ALGOTEST_LOG_ERROR("Not implemented");
  std::abort();
}
