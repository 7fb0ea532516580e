// The program's menu factory: which bridge each menu number gets.
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolUIMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolUIMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"
#include "Retouch/UIMenu/CropTool/CropToolUIMenu.h"
#include "Retouch/UIMenu/LiquifyTool/LiquifyToolUIMenu.h"
#include "Retouch/UIMenu/RedEyeTool/RedEyeToolUIMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"

// Each tool menu's number gets its bridge; every number outside the table gets the plain bridge.
PhotoEditorToolMenu* MendoraMenuFactory::create(EActiveMenu menu) {
  switch (menu) {
    case KMenuRemoval:
      return new RemovalToolUIMenu();
    case KMenuCloneStamp:
      return new CloneStampToolUIMenu();
    case KMenuAdjustments:
      return new AdjustmentsToolUIMenu();
    case KMenuCrop:
      return new CropToolUIMenu();
    case KMenuLiquify:
      return new LiquifyToolUIMenu();
    case KMenuRedEye:
      return new RedEyeToolUIMenu();
    case KMenuBrushes:
      return new BrushesToolUIMenu();
    default:
      return new SimpleUIMenu();
  }
}

std::unique_ptr<IMenuFactory> getMenuFactory() { return std::make_unique<MendoraMenuFactory>(); }
