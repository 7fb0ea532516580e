// The clone stamp's tool menu: its brush values, its work panel's buttons and the brush settings.
#pragma once

#include <memory>
#include <string>

#include "OpenGL/Tools/ToolCodes.h"
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"

// The screen side of the engine's clone stamp (menu 4). It turns the work panel's buttons and the
// brush-settings sliders into the clone tool's numbered actions, keeps the radius, hardness and
// opacity of the clone brush and of the eraser (they move together), writes them to the user
// defaults when its bridge goes, and posts "StampMirroringModeChanged" when a mirroring is chosen.
// Engine actions run in the editing screen's scope, in order (ToolMenuEngine). Main thread only.
class CloneStampToolMenu : public CustomMenu, public CustomWorkMenuDelegate {
 public:
  // Engine edit tools.
  static constexpr int KEditToolEraser = 65;
  static constexpr int KEditToolCloneBrush = 66;

  // The clone tool's actions.
  static constexpr int KActionApply = tool_codes::KActionApply;
  static constexpr int KActionCancel = 10;
  static constexpr int KActionSetEditTool = tool_codes::KActionSetEditTool;
  static constexpr int KActionSetBrushSize = tool_codes::KActionSetBrushSize;
  static constexpr int KActionBrushSoftness = 21;
  static constexpr int KActionGetMirroring = 24;
  static constexpr int KActionSetMirroring = 27;
  static constexpr int KActionSetCloneMode = 28;
  static constexpr int KActionGetCloneMode = 29;
  static constexpr int KActionCentreSource = 30;
  static constexpr int KActionCursorVisible = 126;

  // The row's buttons, and two the menu answers that no row carries.
  static constexpr int KBackButtonTag = CustomCloneWorkMenu::KBackButtonTag;
  static constexpr int KBrushButtonTag = CustomCloneWorkMenu::KBrushButtonTag;
  static constexpr int KEraserButtonTag = CustomCloneWorkMenu::KEraserButtonTag;
  static constexpr int KMirroringButtonTag = CustomCloneWorkMenu::KMirroringButtonTag;
  static constexpr int KSettingsButtonTag = CustomCloneWorkMenu::KSettingsButtonTag;
  static constexpr int KCentreSourceButtonTag = 108;
  static constexpr int KCloseSettingsButtonTag = 114;

  // The brush settings it opens: count and panel type.
  static constexpr int KBrushSettingsCount = 3;
  static constexpr int KBrushSettingsPanelType = 1;
  static constexpr int KMirroringSettingsCount = 0;
  static constexpr int KMirroringSettingsPanelType = 3;

  // The sliders' parameters.
  static constexpr int KRadiusParameter = 0;
  static constexpr int KHardnessParameter = 1;
  static constexpr int KOpacityParameter = 2;
  static constexpr int KMirroringParameter = 4;

  // User-defaults types and what they read as when nothing (or nothing above 0) is stored.
  static constexpr int KBrushRadiusType = 0;
  static constexpr int KEraserRadiusType = 1;
  static constexpr int KHardnessType = 2;
  static constexpr int KFlowType = 3;
  static constexpr int KOpacityType = 4;
  static constexpr float KUnknownTypeValue = 0.46f;

  static constexpr int KMenuId = 4;
  static constexpr int KToolType = 6;
  static constexpr double KWorkPanelHeight = 47;
  static constexpr const char* KStampMirroringModeChangedNotification =
      CustomCloneWorkMenu::KStampMirroringModeChangedNotification;

  CloneStampToolMenu();
  ~CloneStampToolMenu() override;

  // ---- From the bridge ----
  // Loads the stored brush values and selects the clone brush in the engine.
  void createCloneStampMenu();
  // Brush radius, eraser radius, opacity, hardness and flow, in that order.
  void saveCurrentToolsValues() override;

  // ---- From the root menu ----
  std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title, int parameterId) override;
  using CustomMenu::createWorkViewWithTitle;
  void createToolWithoughtPanelWithParam(int parameterId) override;
  void setDefaultToolParameters() override;
  void setBrushSliderValue(float value, int parameterId) override;
  void onBrushSetingsPanelDisappear() override;
  void handleStartDrawAction() override;
  void handleFinishDrawAction() override;
  void handleTapAction() override;
  void fitScreenWithSize(const ui::Size& size) override;

  // ---- From the work panel ----
  void onWorkPanelButtonPressed(ui::Control& sender) override;
  // Tag 200 applies, 201 cancels; the clone panels have no such bar.
  void onApplyCancelPanelButtonPressed(ui::Control& sender) override;
  void onApplyCancelBntPressed(ui::Control& sender) { onApplyCancelPanelButtonPressed(sender); }
  // A clone-mode button: 7 Lighten, 9 Darken, any other Normal.
  void onSecondTitleButtonPressed(ui::Control& sender) override;
  // The engine's answers (0 while it cannot answer). Asked from work run in the engine's scope.
  int getToolMode() override;
  int getStampMode() override;

  // ---- Helpers ----
  void hideSettingsPanelIfVisible();
  void showSettingsWithCount(int count, int panelType, bool fullscreenBackground);
  // The stored value of a type, or its default when the stored one is not above 0.
  static float getDefaultParamValueWithType(int type);
  static void setCurrentParamValue(float value, int type);

  // The work panel; null before createWorkViewWithTitle.
  CustomCloneWorkMenu* workPanel() const { return m_customWorkMenu.get(); }
  int activeTool() const { return m_activeTool; }
  int stampMirroringMode() const { return m_currentStampMirroringMode; }

 private:
  // Loads radius, hardness and opacity from the user defaults into the brush fields.
  void loadBrushValues();
  void copyBrushValuesToEraser();
  void showQuickHint(const std::string& text);

  int m_paramId = 0;
  int m_activeTool = KEditToolCloneBrush;
  float m_currentRadiusValue = 0;
  float m_currentHardnessValue = 0;
  float m_currentOpacityValue = 0;
  float m_currentEraserRadiusValue = 0;
  float m_currentEraserHardnessValue = 0;
  float m_currentEraserOpacityValue = 0;
  // No control sets the flow.
  float m_currentFlowValue = 0;
  int m_currentStampMirroringMode = 0;
  int m_countOfSettingsParameters = 0;
  std::unique_ptr<CustomCloneWorkMenu> m_customWorkMenu;
};
