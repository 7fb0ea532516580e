// Makes the menu bridge of a menu number.
#pragma once

#include "OpenGL/PhotoEditor/EActiveMenu.h"

class PhotoEditorToolMenu;

class IMenuFactory {
 public:
  virtual ~IMenuFactory() = default;
  // A new bridge owned by the caller, never null: menus without their own bridge get a plain one.
  virtual PhotoEditorToolMenu* create(EActiveMenu menu) = 0;
};
