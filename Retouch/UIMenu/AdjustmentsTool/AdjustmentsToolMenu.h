// The adjustments tool's menu: one adjustment at a time, set with a slider directly or through a
// mask painted with a brush and an eraser.
#pragma once

#include <memory>
#include <string>

#include "OpenGL/Tools/ToolCodes.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"

class MDAdjustPhotoEditorTool;
struct FiltersList;
struct TFilterParameter;
namespace ui {
class Slider;
}

// The screen side of the adjustments tool (menu 8 of the root menu). It writes the slider's value
// into the edited filter's main parameter, switches the tool's mask mode from the brush-mode
// buttons, shows and hides the mask overlay, opens the brush settings and passes their values to
// the tool's brush parameters, and applies or cancels. Engine actions run in the editing screen's
// scope, in order (ToolMenuEngine); the tool's own hooks and its filter list and brush parameters
// are used on the main thread, where the menu runs. Main thread only.
class AdjustmentsToolMenu : public CustomMenu, public CustomWorkMenuDelegate {
 public:
  static constexpr int KMenuId = 8;
  // The finger-move hint mode that shows no magnifier.
  static constexpr int KHintModeOff = 3;

  // Engine actions.
  static constexpr int KActionApply = tool_codes::KActionApply;
  static constexpr int KActionCancel = 10;
  static constexpr int KActionSetBrushSize = tool_codes::KActionSetBrushSize;
  static constexpr int KActionShowMask = 185;

  // Mask edit tools and the tool's mask modes.
  static constexpr int KEditToolBrush = 64;
  static constexpr int KEditToolEraser = 65;
  static constexpr int KMaskModeOff = 0;
  static constexpr int KMaskModePaint = 1;
  static constexpr int KMaskModeErase = 3;

  // The work panels' buttons.
  static constexpr int KBrushTag = 2;
  static constexpr int KEraserTag = 3;
  static constexpr int KShowMaskTag = 4;
  static constexpr int KSettingsTag = 5;
  static constexpr int KBrushModeTag = 0;
  static constexpr int KSliderBrushButtonTag = 113;

  // The brush settings: three sliders of panel type 1 over a dimmed background.
  static constexpr int KBrushSettingsCount = 3;
  static constexpr int KBrushSettingsPanelType = 1;
  static constexpr const char* KBrushSettingsTitle = "Brush Settings";

  // The brush parameters' indices and the values every new work panel starts from.
  static constexpr int KRadiusParameter = 0;
  static constexpr int KFeatherParameter = 1;
  static constexpr int KFlowParameter = 2;
  static constexpr float KDefaultRadius = 50;
  static constexpr float KDefaultFeather = 0.53f;
  static constexpr float KDefaultFlow = 0.45f;

  // The work panels' heights: tablet, phone in portrait, phone in landscape.
  static constexpr double KPadWorkPanelHeight = 125;
  static constexpr double KPhonePortraitWorkPanelHeight = 150;
  static constexpr double KPhoneLandscapeWorkPanelHeight = 96;

  AdjustmentsToolMenu();
  ~AdjustmentsToolMenu() override;

  // ---- From the bridge ----
  // Binds the tool (the bridge has checked its kind) with its filter list, turns the finger-move
  // hint off and the mask overlay flag off.
  void createAdjustMenu(FiltersList* filterList, MDAdjustPhotoEditorTool& tool);

  // ---- From the root menu ----
  // Builds the device's work panel for the adjustment at the index, below the visible area, and
  // resets the brush parameters.
  std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title, int parameterId) override;
  using CustomMenu::createWorkViewWithTitle;
  // Id 0 radius, 1 feather, 2 flow; any other changes nothing. The tool is told either way.
  void setBrushSliderValue(float value, int parameterId) override;
  void handleOnEditToolChanged(int editTool, int brushSize) override;
  void handleStartDrawAction() override;
  void onBrushSetingsPanelAppear() override;
  void onBrushSetingsPanelDisappear() override;
  void fitScreenWithSize(const ui::Size& size) override;
  bool checkIfCurrentActiveToolBrush() override { return m_activeMode == 1; }

  // ---- From the work panels ----
  // The value (-100 to 100) as 0 to 1 in the filter's main parameter; the mask overlay is hidden
  // while the slider moves.
  void onSliderValueChanged(int value, int parameterId) override;
  // The overlay as "Show mask" left it.
  void onSliderTouchUp() override;
  // Brush, Eraser, Show mask and Settings.
  void onSecondTitleButtonPressed(ui::Control& sender) override;
  // The Brush button beside the slider.
  void onWorkPanelButtonPressed(ui::Control& sender) override;
  // The phone's brush-mode button.
  void onFirstTitleButtonPressed(ui::Control& sender) override;
  // 200 applies, 201 cancels; either way, and for any other tag, the overlay goes.
  void onApplyCancelPanelButtonPressed(ui::Control& sender) override;

  // ---- Further operations ----
  void setBrushMode(bool on);
  // The edited filter's main parameter back to its default, and the tool told.
  void setDefault();
  void hideSettingsPanelIfVisible();
  // The shorter (true) or the longer side of the main screen.
  static float getSmallScreenSideWidth(bool smallSide);
  // The slider's raw value into the main parameter of the filter of the slider's tag.
  void onSliderChange(ui::Slider& slider);
  // As onSliderValueChanged, without hiding the overlay.
  void sliderValueChanged(int value, int parameterId);
  // The mask mode from a check box: painting while its background is the system gray.
  void onActionBrushMode(ui::View& checkbox);
  // 0 switches between brush and eraser, 1 the mask overlay, 2 opens the brush settings.
  void onBrushModePanelBtnPressed(ui::Control& sender);

  CustomWorkMenu* workPanel() const { return m_customWorkMenu.get(); }
  int activeTool() const { return m_activeTool; }
  bool isMaskActive() const { return m_isMaskActive; }
  // The copies of the brush parameters: radius, feather, flow.
  float currentRadius() const { return m_currentRadiusValue; }
  float currentFeather() const { return m_currentFeatherValue; }
  float currentFlow() const { return m_currentFlowValue; }

 private:
  // The main parameter of the filter at the index; a filter the list does not have is a fault of
  // the tool's wiring.
  TFilterParameter& mainParameter(int index);
  void setMainValue(int index, float value);
  void requestRedraw();
  void showMask(bool show);
  void openBrushSettings();

  MDAdjustPhotoEditorTool* m_tool = nullptr;
  FiltersList* m_filterList = nullptr;
  float* m_brushParamsArr = nullptr;
  int m_paramId = 0;
  float m_currentRadiusValue = 0;
  float m_currentFeatherValue = 0;
  float m_currentFlowValue = 0;
  bool m_isMaskActive = false;
  int m_activeTool = KEditToolBrush;
  int m_activeMode = 0;
  std::unique_ptr<CustomWorkMenu> m_customWorkMenu;
};
