// The menu numbers shared by the editor, the tool factory, the menu factories and the screens.
#pragma once

// A plain integer enumeration: sessions store the numbers, so they never change. Menus 0 to 4
// have an engine tool; the others exist only on the screens, and switching the editor to them fails.
enum EActiveMenu : int {
  KMenuIdle = 0,
  KMenuDesktop = 1,  // the idle desktop whose tool the editor keeps alive between switches
  KMenuStartScreen = 2,
  KMenuRemoval = 3,
  KMenuCloneStamp = 4,
  KMenuCrop = 5,
  KMenuAdjustments = 14,
  KMenuBrushes = 15,
  KMenuLiquify = 16,
  KMenuRedEye = 17,
};
