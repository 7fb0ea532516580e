// The crop tool's menu: its work panel and the actions behind it.
#pragma once

#include <memory>

#include "Retouch/UIMenu/UIToolsMenu/WorkPanelToolMenu.h"

// The screen side of a crop tool (menu 5). The engine has no such tool yet, so nothing makes this
// menu in the program; it stands ready with its panel, Apply and Cancel, and the settings title
// button's action. Its row buttons only take turns being active. Main thread only.
class CropToolMenu : public WorkPanelToolMenu {
 public:
  static constexpr int KMenuId = 5;
  static constexpr int KToolType = CustomWorkMenu::KToolCrop;
  static constexpr const char* KPanelTitle = "Crop";
  static constexpr double KPhonePanelHeight = 164;
  static constexpr double KLargePhonePanelHeight = 127;
  // What the crop tool does with it is the tool's own.
  static constexpr int KActionSettingsTitle = 227;

  CropToolMenu();

  // The pressed button stays as it is; every other one goes back to normal.
  void onWorkPanelButtonPressed(ui::Control& sender) override;
  void onSettingsTitlePanelBtnPressed(ui::Control* sender) override;
  // The tablet's brush-settings popup when it is open, else the brush settings.
  void hideSettingsPanelIfVisible();

 protected:
  std::unique_ptr<CustomWorkMenu> makePadPanel() override;
  std::unique_ptr<CustomWorkMenu> makePhonePanel() override;
};
