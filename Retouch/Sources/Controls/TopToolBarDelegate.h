// What the top toolbar reports to the one who owns it.
#pragma once

namespace ui {
class GestureRecognizer;
class View;
}  // namespace ui

// The toolbar's owner: the root menu in the program, a recording double in tests. The button is
// the one pressed or released (its tag says which).
class TopToolBarDelegate {
 public:
  virtual ~TopToolBarDelegate() = default;

  virtual void onTopMainToolbarBtnPressed(ui::View& button) = 0;
  virtual void onTopMainToolbarBtnReleased(ui::View& button) = 0;
  virtual void onTopWorkToolbarBtnpressed(ui::View& button) = 0;
  virtual void onTopWorkToolbarBtnReleased(ui::View& button) = 0;
  // On a tablet, the Changes and Export buttons.
  virtual void onActionHistoryOpen(ui::View& button) = 0;
  // The long press on Undo, once, when it is recognised.
  virtual void onTopMainToolBarLongPressed(ui::GestureRecognizer& /*recognizer*/) {}
};
