// The liquify tool's menu bridge.
#include "Retouch/UIMenu/LiquifyTool/LiquifyToolUIMenu.h"

#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeSteps.h"

LiquifyToolUIMenu::LiquifyToolUIMenu()
    : MenuBridge(MenuRegistration{LiquifyToolMenu::KMenuId, KBottomMenuType, KTitle, KMenuIdOnRemoval, false}) {}

double LiquifyToolUIMenu::doAction(PhotoEditorAction::Action code, double x, double y) {
  // The tool may ask on a job's thread; the root menu is reached on the main thread only.
  if (code == KActionProcessImage)
    MenuBridgeSteps::run([] {
      if (RootMenu* root = RootMenu::installedRootMenu()) root->processImage();
    });
  return MenuBridge::doAction(code, x, y);
}
