// The removal tool's menu: the screen side of the engine's removal tool in its three modes.
#pragma once

#include <memory>
#include <string>

#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"

class CustomRemovalWorkMenu;
class RootMenu;

// Sets the engine's removal tool up for a mode (0 Objects, 1 Lines, 2 Spots), builds the mode's
// work panel for the device class, turns the panel's buttons into engine actions, keeps the brush
// radii in the user defaults, opens the brush settings through the root menu, and passes drawing,
// taps and the removal's end on to the panel, which shows Go and enables the Eraser from the
// engine's selection answer. Every engine action goes through the root menu's engine scope, in
// order; nothing here waits for the engine. Main thread only.
class RemovalToolMenu : public CustomMenu, public CustomWorkMenuDelegate {
 public:
  static constexpr int KModeObjects = 0;
  static constexpr int KModeLines = 1;
  static constexpr int KModeSpots = 2;

  // Retouch modes: normal selection, tap, automatic removal when the finger lifts.
  static constexpr int KRetouchModeNormal = 0;
  static constexpr int KRetouchModeTap = 1;
  static constexpr int KRetouchModeAuto = 2;

  // The work panel's button tags.
  static constexpr int KTagBrush = 100;
  static constexpr int KTagLasso = 101;
  static constexpr int KTagEraser = 102;
  static constexpr int KTagGoButton = 105;
  static constexpr int KTagSettings = 106;
  static constexpr int KTagLineTool = 110;
  static constexpr int KTagSegmentRemover = 111;
  static constexpr int KTagLineRemover = 112;
  static constexpr int KTagBlemishRemover = 120;
  static constexpr int KTagTapTool = 121;
  static constexpr int KTagBack = 122;

  // The title buttons' tags: thickness 1, 4 and 8, Go, and three line tools.
  static constexpr int KTitleTagThin = 10;
  static constexpr int KTitleTagMedium = 11;
  static constexpr int KTitleTagThick = 12;
  static constexpr int KTitleTagGo = 13;
  static constexpr int KTitleTagSegment = 14;
  static constexpr int KTitleTagLine = 15;
  static constexpr int KTitleTagPath = 16;

  // The line tools take a fixed brush size; the settings change their thickness instead.
  static constexpr double KLineBrushSize = 9;
  // The brush settings' parameter id of the line thickness choice.
  static constexpr int KLineThicknessParameterId = 2;

  // Observes "MainMenuBtnPressedNotification" for its life.
  RemovalToolMenu();
  ~RemovalToolMenu() override;

  // ---- What the root menu calls ----
  std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title, int parameterId) override;
  using CustomMenu::createWorkViewWithTitle;
  void setDefaultToolParameters() override;
  void createToolWithoughtPanelWithParam(int parameterId) override;
  void setBrushSliderValue(float value, int parameterId) override;
  void handleStartDrawAction() override;
  void handleFinishDrawAction() override;
  void handleTapAction() override;
  void clearSelection() override;
  void handleOnEditToolChanged(int editTool, int brushSize) override;
  void afterProcessRetouch() override;
  void hideAdditionalPanels() override;
  void onBrushSetingsPanelAppear() override;
  void onBrushSetingsPanelDisappear() override;
  void onMainMenuPanelHide() override;
  void onMainMenuPanelBecomeVisible() override;
  void fitScreenWithSize(const ui::Size& size) override;
  void hideSettingsPanelIfVisible();
  void saveCurrentToolsValues() override;
  // The bridge builds the menu with this; there is nothing to build.
  void createRemovalMenu() {}
  bool checkIfCurrentActiveToolBrush() override;
  bool isQuickMode() override { return m_isQuickMode; }
  int getCurrentParamId() override { return m_paramId; }
  int getParametersCount() override;

  // ---- What the work panel calls ----
  void onWorkPanelButtonPressed(ui::Control& sender) override;
  void onApplyCancelPanelButtonPressed(ui::Control& sender) override;
  void onFirstTitleButtonPressed(ui::Control& sender) override;
  // The engine's answer to the selection query, asked now: "nothing waits" while a job holds the
  // engine (the panel asks again when the job's end reaches it).
  bool getHasSelection() override;

  // ---- Further operations ----
  void onGoBtnPressed();
  // The remembered radius of an edit tool (18 spot, 64 brush, 65 eraser): the stored value when
  // above 0, else the tool's default; 30 for any other tool.
  float getDefaultValueForTool(int editTool) const;
  // Remembers a radius of the same tools, then writes the user defaults.
  void setCurrentValue(float value, int editTool);
  // Opens the brush settings with the mode's title and value.
  void showSettingsWithCount(int count, int panelType, bool fullscreenBackground);
  void toggleSettingsWithCount(int count, int panelType);
  void setActiveRetouchMode(int mode);
  void SetAutoRetouchMode(bool automatic);

  // The work panel while the menu has one.
  CustomRemovalWorkMenu* workPanel() const { return m_customWorkMenu.get(); }

 private:
  // Sends an engine action in the root menu's engine scope, in order with the others.
  void sendAction(int code, double a = 0, double b = 0);
  RootMenu& rootMenu() const;
  void showHint(const std::string& key);
  void applyAndLeave(ui::Control& sender);
  // Every other row button back to normal, unless the pressed one selects no tool.
  void resetOtherButtons(ui::Control& sender, bool selectsTool);
  void onRemoveObjectInstrumetBtnPressed(ui::Control& sender);
  void onRemoveLinesInstrumetBtnPressed(ui::Control& sender);
  void onRemoveSpotsInstrumetBtnPressed(ui::Control& sender);
  // The edit tool at the radius scaled for the engine, as the active tool.
  void chooseSizedTool(int editTool, float radius);
  void chooseLineTool(int editTool);
  void receiveMainMenuBtnPressedtNotification();

  int m_paramId = 0;
  int m_activeTool = 0;
  int m_activeRetouchMode = 0;
  float m_currentRadiusValue = 0;
  float m_currentEraserRadiusValue = 0;
  float m_currentTapRadius = 0;
  int m_currentLineThickness = 0;
  int m_currentLineTemplateIndex = 0;
  bool m_isQuickMode = false;
  std::unique_ptr<CustomRemovalWorkMenu> m_customWorkMenu;
};
