// What a work panel tells the tool menu that made it.
#pragma once

namespace ui {
class Control;
}

// The panel's row buttons and its apply-and-cancel strip must be answered; the rest only by the
// menus whose panels have such controls.
class CustomWorkMenuDelegate {
 public:
  virtual ~CustomWorkMenuDelegate() = default;

  virtual void onWorkPanelButtonPressed(ui::Control& sender) = 0;
  // Tag 200 Apply, 201 Cancel.
  virtual void onApplyCancelPanelButtonPressed(ui::Control& sender) = 0;
  virtual void onSliderValueChanged(int /*value*/, int /*parameterId*/) {}
  virtual void onSliderTouchUp() {}
  virtual void onFirstTitleButtonPressed(ui::Control& /*sender*/) {}
  virtual void onSecondTitleButtonPressed(ui::Control& /*sender*/) {}
  virtual void onFiltersListButtonPressed(ui::Control& /*sender*/) {}
  virtual bool getHasSelection() { return false; }
  virtual int getToolMode() { return 0; }
  virtual int getStampMode() { return 0; }
};
