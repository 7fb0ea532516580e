// The root menu as the tool menus hold it: showing and hiding the bottom and tool menus, and the
// frames they are laid out against.
#pragma once

#include "platform/ui/Geometry.h"

class IRootMenu {
 public:
  virtual ~IRootMenu() = default;

  virtual void showBottomMenu() = 0;
  virtual void hideBottomMenu() = 0;
  virtual void showBottomMenuWithType(int type) = 0;
  virtual void hideToolMenu() = 0;
  virtual void showToolMenu() = 0;
  virtual void showToolMenuWithType(int type) = 0;
  virtual void showMenuForTool(int tool) = 0;
  virtual void hideActiveToolMenu() = 0;
  // The zero rectangle when there is none.
  virtual ui::Rect getBottomMenuFrame() = 0;
  virtual ui::Rect getToolMenuFrame() = 0;
  virtual ui::Rect getParentViewFrame() = 0;
  // PhotoEditorAction::KNoValue when nothing handles the action.
  virtual double onAction(unsigned action, double param1, double param2) = 0;
};
