// The red-eye tool's menu: its work panel and the mode it sets the engine in.
#pragma once

#include <memory>

#include "Retouch/UIMenu/UIToolsMenu/WorkPanelToolMenu.h"

// The screen side of a red-eye tool (menu 17). The engine has no such tool yet, so nothing makes
// this menu in the program; it stands ready to switch the magnifier hint to automatic when it is
// made, to put the tool in tap mode with the spot-tap edit tool when its panel is built, and to
// mark the chosen row button. Main thread only.
class RedEyeToolMenu : public WorkPanelToolMenu {
 public:
  static constexpr int KMenuId = 17;
  static constexpr int KToolType = CustomWorkMenu::KToolRedEye;
  static constexpr const char* KPanelTitle = "Red eye";
  static constexpr double KPhonePanelHeight = 164;

  static constexpr int KActionSetMode = 35;
  static constexpr int KTapMode = 1;
  static constexpr int KEditToolSpotTap = 18;
  static constexpr int KEditToolAutomatic = 64;
  // The finger-move hint mode it sets: automatic.
  static constexpr int KHintModeAuto = 0;

  static constexpr int KAutomaticModeButtonTag = 105;
  static constexpr int KMarkEyeButtonTag = 101;
  static constexpr const char* KSubMenuMessage = "edit button has been pressed";

  RedEyeToolMenu();

  // From the bridge: the engine user interface's finger-move hint mode goes to automatic.
  void createRedEyeMenu();
  void onWorkPanelButtonPressed(ui::Control& sender) override;
  void onSubMenuButtonPressed(ui::Control* sender) override;

  int activeTool() const { return m_activeTool; }

 protected:
  // Tap mode with the spot-tap edit tool, before the panel is built.
  void prepareWorkPanel() override;
  std::unique_ptr<CustomWorkMenu> makePadPanel() override;
  std::unique_ptr<CustomWorkMenu> makePhonePanel() override;

 private:
  // The last edit tool chosen; nothing reads it yet.
  int m_activeTool = 0;
};
