// The brushes tool's menu bridge: what the engine's painting brush tool holds of its menu.
#include "Retouch/UIMenu/BrushesTool/BrushesToolUIMenu.h"

#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"

BrushesToolUIMenu::BrushesToolUIMenu()
    : MenuBridge(MenuRegistration{BrushesToolMenu::KMenuId, KBottomMenuType, KTitle, KMenuIdOnRemoval, false}) {}

std::function<void(BrushesToolMenu&)> BrushesToolUIMenu::buildMenu() {
  MDBrushPhotoEditorTool& tool = requireMenuTool<MDBrushPhotoEditorTool>(getToolMenuInterface());
  FiltersList* brushes = tool.getFiltersList();
  return [tool = &tool, brushes](BrushesToolMenu& menu) { menu.createBrushesMenu(*tool, brushes); };
}
