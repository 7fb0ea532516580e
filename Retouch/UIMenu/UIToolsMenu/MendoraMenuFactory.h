// The program's menu factory: which bridge each menu number gets.
#pragma once

#include <memory>

#include "OpenGL/Tools/IMenuFactory.h"

// Maps a menu number to its bridge. A number without a bridge of its own gets the plain bridge, so
// create never fails.
class MendoraMenuFactory : public IMenuFactory {
 public:
  PhotoEditorToolMenu* create(EActiveMenu menu) override;
};

// A new factory of the program on every call, owned by the caller: what the application installs
// as the menu factory maker at launch.
std::unique_ptr<IMenuFactory> getMenuFactory();
