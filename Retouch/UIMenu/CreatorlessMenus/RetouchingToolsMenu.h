// An older strip of retouching tools above the bottom menu: Clone Stamp, Patch tool, Red eye.
#pragma once

#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"

namespace ui {
class Control;
}

// A row of small grey buttons, centred when they fit, sitting on top of the root menu's bottom
// menu. Only Clone Stamp acts: it switches the engine to the clone stamp, whose bridge then
// registers its menu with the root menu. Nothing in the program creates the strip. Main thread only.
class RetouchingToolsMenu : public CustomMenu {
 public:
  static constexpr int KCloneStampTag = 0;
  static constexpr int KPatchToolTag = 1;
  static constexpr int KRedEyeTag = 2;
  static constexpr double KStripHeight = 50;
  static constexpr double KButtonWidth = 60;
  static constexpr double KButtonHeight = 40;
  static constexpr double KButtonSpacing = 5;
  static constexpr double KFontSize = 10;

  // Neither is owned. The strip is built at once (the root menu answers its frames) and stays in
  // the menu until takeView hands it to a view tree.
  RetouchingToolsMenu(ui::View* rootView, IRootMenu* rootMenu);
  ~RetouchingToolsMenu() override;

  void initControls() override;
  void onBtnPressed(ui::Control& sender);
  // Remembers the button and hides the menu.
  void toolButtonClicked(ui::Control& sender);

  ui::Control* selectedButton() const { return m_selectedButton; }

 private:
  ui::Control* m_selectedButton = nullptr;
  WorkPanelActionLinks m_links{this};
};
