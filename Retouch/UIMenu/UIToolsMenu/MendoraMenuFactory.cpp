// The program's menu factory: which bridge each menu number gets.
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolUIMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"

// The tool menus' bridges join this table one by one; until a menu's bridge is in, its number gets
// the plain bridge, as every number outside the table does.
PhotoEditorToolMenu* MendoraMenuFactory::create(EActiveMenu menu) {
  switch (menu) {
    case KMenuRemoval:
      return new RemovalToolUIMenu();
    case KMenuCloneStamp:
      return new CloneStampToolUIMenu();
    case KMenuBrushes:
      return new BrushesToolUIMenu();
    default:
      return new SimpleUIMenu();
  }
}

std::unique_ptr<IMenuFactory> getMenuFactory() { return std::make_unique<MendoraMenuFactory>(); }
