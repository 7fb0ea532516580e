// The plug-in's menu factory: the bridges of the two tools the plug-in shows, a plain one for every other menu.
#pragma once

#include <memory>

#include "OpenGL/Tools/IMenuFactory.h"

// The plug-in's own namespace keeps its factory apart from the program's of the same name: a host
// links both libraries.
namespace sendalix {

// Menu 3 gets the removal bridge, menu 4 the clone-stamp bridge, every other number the plain
// bridge, so create never fails.
class MendoraMenuFactory : public IMenuFactory {
 public:
  PhotoEditorToolMenu* create(EActiveMenu menu) override;
};

// A new factory on every call, owned by the caller: what a host of the plug-in installs as the menu
// factory maker before any tool is made.
std::unique_ptr<IMenuFactory> getMenuFactory();

}  // namespace sendalix
