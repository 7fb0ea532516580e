// The liquify tool's menu: its work panel, the liquify types and the brush radius.
#pragma once

#include <memory>

#include "OpenGL/Tools/ToolCodes.h"
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelToolMenu.h"

// The screen side of a liquify tool (menu 16). The engine has no such tool yet, so nothing makes
// this menu in the program; it stands ready to tell the tool (through the interface its bridge was
// handed) which liquify type is chosen, to send the brush radius and to open the brush settings
// with it. Main thread only.
class LiquifyToolMenu : public WorkPanelToolMenu {
 public:
  static constexpr int KMenuId = 16;
  static constexpr int KToolType = CustomWorkMenu::KToolLiquify;
  static constexpr const char* KPanelTitle = "Liquify";
  static constexpr double KPhonePanelHeight = 164;
  static constexpr double KLargePhonePanelHeight = 127;

  static constexpr int KActionSetBrushSize = tool_codes::KActionSetBrushSize;
  static constexpr int KEditToolBrush = 64;
  // The radius the brush settings show after each panel build.
  static constexpr float KDefaultRadius = 30;

  // The row's buttons: Brush and Eraser, four liquify types no row carries yet, no edit tool, and
  // Settings.
  static constexpr int KBrushButtonTag = 115;
  static constexpr int KFirstTypeButtonTag = 116;
  static constexpr int KLastTypeButtonTag = 119;
  static constexpr int KEraserButtonTag = 102;
  static constexpr int KNoEditToolButtonTag = 104;
  static constexpr int KSettingsButtonTag = 106;
  // The liquify types the tool is told: 0 with the brush, 1 to 4 from their buttons, 5 the eraser.
  static constexpr int KBrushType = 0;
  static constexpr int KEraserType = 5;

  // The brush settings it opens: one slider of panel type 0 over a dimmed background.
  static constexpr int KBrushSettingsCount = 1;
  static constexpr int KBrushSettingsPanelType = 0;
  static constexpr const char* KBrushSettingsTitle = "Brush Settings";

  LiquifyToolMenu();

  void onWorkPanelButtonPressed(ui::Control& sender) override;
  // The radius as the settings' slider gives it, unscaled, whatever the parameter.
  void setBrushSliderValue(float value, int parameterId) override;
  // The panel first; a stroke also closes the tablet's brush-settings popup.
  void handleStartDrawAction() override;
  // Tells the tool the type; without a tool interface handed to the bridge there is no one to tell.
  void onLiquifyTypeSelected(int type);
  // The tablet's brush-settings popup only.
  void hideSettingsPanelIfVisible();

  float currentRadiusValue() const { return m_currentRadiusValue; }
  int activeTool() const { return m_activeTool; }

 protected:
  void prepareWorkPanel() override { m_currentRadiusValue = KDefaultRadius; }
  std::unique_ptr<CustomWorkMenu> makePadPanel() override;
  std::unique_ptr<CustomWorkMenu> makePhonePanel() override;

 private:
  float m_currentRadiusValue = 0;
  // The last edit tool chosen; nothing reads it yet.
  int m_activeTool = 0;
};
