// The brushes tool's menu: brush type, brush and eraser, the painted mask and the brush settings.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "OpenGL/Tools/ToolCodes.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"

class MDBrushPhotoEditorTool;
struct FiltersList;
namespace ui {
class Slider;
}

// The screen side of a painting tool (engine menu 15, the root menu's tool 9) that paints local
// adjustments with three brush types. It turns the work panel's buttons and the brush-settings
// sliders into the engine's numbered actions and into calls on its tool: the mask mode, the brush
// type and its strength (parameter "1" of the type's entry in the tool's list), and the tool's
// live brush parameters (radius, feather, flow). Actions and tool calls run in the editing screen's
// scope, in order (ToolMenuEngine), since the tool and its list belong to the engine. Main thread.
class BrushesToolMenu : public CustomMenu, public CustomWorkMenuDelegate {
 public:
  static constexpr int KMenuId = 9;
  static constexpr int KToolType = CustomWorkMenu::KToolBrushes;

  // Engine edit tools.
  static constexpr int KEditToolBrush = 64;
  static constexpr int KEditToolEraser = 65;

  // The engine's actions.
  static constexpr int KActionApply = tool_codes::KActionApply;
  static constexpr int KActionCancel = 10;
  static constexpr int KActionSetEditTool = tool_codes::KActionSetEditTool;
  static constexpr int KActionSetBrushSize = tool_codes::KActionSetBrushSize;
  static constexpr int KActionShowMask = 185;

  // The row's buttons.
  static constexpr int KBackButtonTag = 122;
  static constexpr int KBrushButtonTag = 100;
  static constexpr int KEraserButtonTag = 102;
  static constexpr int KShowMaskButtonTag = 103;
  static constexpr int KSettingsButtonTag = 106;
  static constexpr int KBrushTypeButtonTag = 113;
  static constexpr int KApplyButtonTag = CustomWorkMenu::KApplyButtonTag;
  static constexpr int KCancelButtonTag = CustomWorkMenu::KCancelButtonTag;

  // Brush types (the index of the type's entry in the tool's list).
  static constexpr int KBrushLighten = 0;
  static constexpr int KBrushDarken = 1;
  static constexpr int KBrushSmooth = 2;
  static constexpr float KDefaultStrength = 0.8f;

  // What setActiveToolWithType paints with, and the tool's mask modes for them.
  static constexpr int KSelectBrush = 0;
  static constexpr int KSelectEraser = 1;
  static constexpr int KMaskModeBrush = 1;
  static constexpr int KMaskModeEraser = 3;

  // The brush settings: parameters in the sliders' order, their values when a panel is made.
  static constexpr int KRadiusParameter = 0;
  static constexpr int KFeatherParameter = 1;
  static constexpr int KFlowParameter = 2;
  static constexpr float KStartRadius = 50;
  static constexpr float KStartFeather = 0.15f;
  static constexpr float KStartFlow = 0.75f;
  static constexpr int KBrushSettingsCount = 3;
  static constexpr int KBrushSettingsPanelType = 1;
  static constexpr const char* KBrushSettingsTitle = "Brush Settings";

  static constexpr double KWorkPanelHeight = 50;
  static constexpr double KWorkPanelHeight5_5Inch = 47;
  static constexpr const char* KMainMenuBtnPressedNotification = BottomContainerView::KMainMenuBtnPressedNotification;

  // Observes "MainMenuBtnPressedNotification" from any sender for its life.
  BrushesToolMenu();
  ~BrushesToolMenu() override;

  // ---- From the bridge ----
  // Binds the menu to its tool: the tool's live brush parameters and its brush list (null when the
  // tool has none), both owned by the tool, which outlives the menu's use of them.
  void createBrushesMenu(MDBrushPhotoEditorTool& tool, FiltersList* brushes);

  // ---- From the root menu ----
  std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title, int parameterId) override;
  using CustomMenu::createWorkViewWithTitle;
  // The brush of the current type with the default strength.
  void setDefaultToolParameters() override;
  void setBrushSliderValue(float value, int parameterId) override;
  void handleStartDrawAction() override;
  void handleTapAction() override;
  // The engine's brush or eraser changed size: the tool gets it as its brush size.
  void handleOnEditToolChanged(int editTool, int brushSize) override;
  void fitScreenWithSize(const ui::Size& size) override;
  bool checkIfCurrentActiveToolBrush() override;
  // Closes the tablet's brush-settings popup when it is open.
  void hideSettingsPanelIfVisible();

  // ---- From the work panel ----
  void onWorkPanelButtonPressed(ui::Control& sender) override;
  // Tag 200 applies, 201 cancels; the mask is hidden first and the neutral tool chosen last.
  void onApplyCancelPanelButtonPressed(ui::Control& sender) override;
  // The phone's eraser toggle in the title strip.
  void onFirstTitleButtonPressed(ui::Control& sender) override;
  // A brush type of the tablet's brush-type panel (its tag is the type).
  void onFiltersListButtonPressed(ui::Control& sender) override;

  // ---- Controls no screen of the program makes ----
  // Tags 0 brush, 1 eraser, 2 settings, as the row's buttons.
  void onBrushInstrumetBtnPressed(ui::Control& sender);
  // The slider's tag is the brush type whose strength it sets.
  void onSliderChange(ui::Slider& slider);
  // The slider's tag 0, 1 or 2 sets the tool's radius (scaled), feather or flow.
  void onBrushSettingChanged(ui::Slider& slider);

  // Brush (type 0, mask mode 1) or eraser (type 1, mask mode 3) of the brush type with the
  // strength; without a strength the type keeps its current one. Any other type does nothing.
  void setActiveToolWithType(int type, int brushType, std::optional<float> strength);

  // The work panel; null before createWorkViewWithTitle.
  CustomWorkMenu* workPanel() const { return m_customWorkMenu.get(); }
  int paramId() const { return m_paramId; }
  int activeTool() const { return m_activeTool; }

 private:
  // Writes a brush parameter into the tool's live parameters and tells the tool.
  void setToolBrushParameter(int parameterId, float value);
  void showQuickHint(const std::string& text);
  // Hides the settings, says which is on and paints with it.
  void chooseBrushOrEraser(bool eraser);
  // The settings close when the tablet's popup is open, else they open on the current values.
  void openOrCloseSettings();

  MDBrushPhotoEditorTool* m_tool = nullptr;
  float* m_brushParamsArr = nullptr;
  FiltersList* m_filterList = nullptr;
  int m_paramId = 0;
  int m_activeTool = KEditToolBrush;
  float m_currentRadiusValue = KStartRadius;
  float m_currentFeatherValue = KStartFeather;
  float m_currentFlowValue = KStartFlow;
  std::unique_ptr<CustomWorkMenu> m_customWorkMenu;
};
