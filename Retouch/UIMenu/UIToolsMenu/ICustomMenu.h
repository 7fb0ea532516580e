// What every menu of the editing screen answers.
#pragma once

#include "platform/ui/Geometry.h"

class IRootMenu;
namespace ui {
class View;
}

class ICustomMenu {
 public:
  virtual ~ICustomMenu() = default;

  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isVisible() const = 0;
  virtual void initControls() = 0;
  virtual ui::Rect getMenuFrame() const = 0;
  // PhotoEditorAction::KNoValue when the menu does not handle the action.
  virtual double onAction(unsigned action, double param1, double param2) = 0;
  virtual void fitScreenWithSize(const ui::Size& size) = 0;
  // Optional: a menu without additional panels or a selection ignores them.
  virtual void hideAdditionalPanels() {}
  virtual void clearSelection() {}
};
