// The plug-in's menu factory.
#include "extension/MendoraMenuFactory.h"

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"

namespace sendalix {

// Each call returns a new menu that the caller must delete. The removal and clone-stamp menus get
// their own bridges. Any other value falls to the plain menu, so the result is never null.
PhotoEditorToolMenu* MendoraMenuFactory::create(EActiveMenu menu) {
  switch (menu) {
    case KMenuRemoval:
      return new RemovalToolUIMenu();
    case KMenuCloneStamp:
      return new CloneStampToolUIMenu();
    default:
      return new SimpleUIMenu();
  }
}

// Returned as the IMenuFactory interface, so a host can install it without knowing this class.
std::unique_ptr<IMenuFactory> getMenuFactory() { return std::make_unique<MendoraMenuFactory>(); }

}  // namespace sendalix
