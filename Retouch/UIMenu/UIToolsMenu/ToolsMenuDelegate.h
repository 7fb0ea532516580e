// What the tools menu tells the object that hosts it when a person picks a tool.
#pragma once

#include "platform/ui/Geometry.h"

namespace ui {
class Control;
}

// Every method is optional. The tools menu sends only the first: the tool type, the parameter id
// and whether the pressed button was already the active one.
class ToolsMenuDelegate {
 public:
  virtual ~ToolsMenuDelegate() = default;

  virtual void mainMenuBtnPressedWithType(int /*type*/, int /*parameterId*/, bool /*buttonState*/) {}
  virtual void mainMenuBtnPressedWithType(int /*type*/, int /*parameterId*/, bool /*buttonState*/,
                                          const ui::Rect& /*activeBtnFrame*/) {}
  virtual void mainMenuBtnPressedWithType(int /*type*/, int /*parameterId*/, bool /*buttonState*/,
                                          ui::Control* /*sender*/) {}
  virtual void showSubMenuWithTriangleAnimType(int /*animationType*/, int /*toolType*/, bool /*withBouncing*/) {}
};
