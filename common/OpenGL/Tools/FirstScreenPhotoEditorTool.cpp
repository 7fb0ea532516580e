// The tool of the start screen: draws only the background and takes no part in editing.
#include "OpenGL/Tools/FirstScreenPhotoEditorTool.h"

#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/Tools/PhotoEditorToolMenu.h"

namespace {

constexpr PhotoEditorAction::Action KActionStartScreenClosed = 91;

}  // namespace

FirstScreenPhotoEditorTool::FirstScreenPhotoEditorTool() { createMenuBridge(KMenuStartScreen, nullptr); }

const std::string& FirstScreenPhotoEditorTool::staticTypeName() {
  static const std::string name = "FirstScreenPhotoEditorTool";
  return name;
}

bool FirstScreenPhotoEditorTool::onAttachToPhotoEditor(PhotoEditorHost* host) {
  PhotoEditorToolCommon::onAttachToPhotoEditor(host);
  m_layer = nullptr;
  m_menu->onStartScreenAttach();
  return true;
}

void FirstScreenPhotoEditorTool::onDetachFromPhotoEditor(bool) { m_host->doAction(KActionStartScreenClosed, 0, 0); }

// The image rectangle collapses to a point, so the background covers the whole work area.
void FirstScreenPhotoEditorTool::drawBackground() { PhotoEditorToolCommon::drawBackground({0, 0}, {0, 0}); }
