// The crop tool's menu: its work panel and the actions behind it.
#include "Retouch/UIMenu/CropTool/CropToolMenu.h"

#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/CropTool/CustomCropWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"

CropToolMenu::CropToolMenu() : WorkPanelToolMenu({KToolType, KPanelTitle, KPhonePanelHeight, KLargePhonePanelHeight}) {}

// clearOtherButtons resets every button except the sender.
void CropToolMenu::onWorkPanelButtonPressed(ui::Control& sender) { clearOtherButtons(sender); }

// Action 227 goes to the engine with both arguments at zero.
void CropToolMenu::onSettingsTitlePanelBtnPressed(ui::Control*) { ToolMenuEngine::send(KActionSettingsTitle, 0, 0); }

void CropToolMenu::hideSettingsPanelIfVisible() {
  RootMenu& root = RootMenu::rootMenu();
  // Only one panel is hidden: the tablet popup when it is open, else the settings panel, if that
  // is visible.
  if (root.isIPadSettingsPanelVisible())
    root.hideiPadBrushSettingsPanel();
  else
    root.hideSettingsPanelIfVisible();
}

// The base decides which of the two factories to call.
std::unique_ptr<CustomWorkMenu> CropToolMenu::makePadPanel() { return std::make_unique<CustomCropWorkMenuiPad>(); }

std::unique_ptr<CustomWorkMenu> CropToolMenu::makePhonePanel() { return std::make_unique<CustomCropWorkMenuiPhone>(); }
