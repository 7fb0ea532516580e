// The adjustments menu's binding to its tool, its work panels and what it passes on to them.
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/Tools/FiltersList.h"
#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"
#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPad.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPhone.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "algotest/algotest/algotest_assert.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

// Nothing is bound here; createAdjustMenu must run before any slider, button or cancel handler,
// since those call through m_tool without a null check.
AdjustmentsToolMenu::AdjustmentsToolMenu() = default;

AdjustmentsToolMenu::~AdjustmentsToolMenu() = default;

void AdjustmentsToolMenu::createAdjustMenu(FiltersList* filterList, MDAdjustPhotoEditorTool& tool) {
  // Only pointers are kept, so the tool and its filter list must outlive this menu. The
  // brush-parameter pointer the tool returns is written through later by createWorkViewWithTitle
  // and setBrushSliderValue, so those writes land in the storage the tool handed out.
  m_tool = &tool;
  m_brushParamsArr = tool.getBrushParameters();
  m_filterList = filterList;
  // No magnifier while adjusting: the finger paints a mask, it does not select.
  ToolMenuEngine::perform("turning the finger-move hint off",
                          [] { getPhotoEditor()->getUserInterface()->setHintState(KHintModeOff); });
  // The overlay flag starts off, so onSliderTouchUp sends a hide until the Show mask button turns
  // it on.
  m_isMaskActive = false;
}

// Each call records the adjustment index for setDefault. It also puts the three brush values back
// to their defaults, in the local copies and, once a tool is bound, in the tool's array, so a new
// panel never inherits the last brush.
std::unique_ptr<ui::View> AdjustmentsToolMenu::createWorkViewWithTitle(const std::string& title, int parameterId) {
  m_paramId = parameterId;
  m_currentRadiusValue = KDefaultRadius;
  m_currentFeatherValue = KDefaultFeather;
  m_currentFlowValue = KDefaultFlow;
  if (m_brushParamsArr) {
    m_brushParamsArr[KRadiusParameter] = KDefaultRadius;
    m_brushParamsArr[KFeatherParameter] = KDefaultFeather;
    m_brushParamsArr[KFlowParameter] = KDefaultFlow;
  }

  // The previous panel controller is released before the replacement is made, so only one is held
  // at a time.
  m_customWorkMenu.reset();
  RootMenu& root = RootMenu::rootMenu();
  const ui::Size parent = root.getParentViewFrame().size;
  // A tablet always gets 125. A phone gets 150 when its parent is taller than wide and 96
  // otherwise: a 390 by 844 parent gives 150, and 844 by 390 gives 96. A square parent counts as
  // landscape.
  double height = KPadWorkPanelHeight;
  if (menuscreen::isTablet()) {
    m_customWorkMenu = std::make_unique<CustomAdjustWorkMenuiPad>();
  } else {
    m_customWorkMenu = std::make_unique<CustomAdjustWorkMenuiPhone>();
    height = parent.width < parent.height ? KPhonePortraitWorkPanelHeight : KPhoneLandscapeWorkPanelHeight;
  }
  // The frame starts at y equal to the parent's height, just under its visible area, at full
  // parent width. This menu is passed to initWithTool and then set as the delegate that receives
  // the panel's events.
  m_customWorkMenu->initWithTool(CustomWorkMenu::KToolAdjustments, {0, parent.height, parent.width, height}, title,
                                 parameterId, this);
  m_customWorkMenu->setDelegate(this);
  // Ownership of the returned view passes to the caller, while m_customWorkMenu keeps the
  // controller that handles its events.
  return m_customWorkMenu->takeWorkPanelView();
}

TFilterParameter& AdjustmentsToolMenu::mainParameter(int index) {
  // Valid indices run from 0 to the list's size minus one. With three filters, index 3 or -1 fails
  // the assertion, as does an unbound list.
  ALGOTEST_ASSERT(m_filterList && index >= 0 && static_cast<size_t>(index) < m_filterList->filters.size() && "paramId");
  return m_filterList->filters[static_cast<size_t>(index)].mainParameter();
}

// The value is written first and the tool is told afterwards, so the tool reads the new value.
void AdjustmentsToolMenu::setMainValue(int index, float value) {
  mainParameter(index).value = value;
  m_tool->onFilterChanged(index);
}

void AdjustmentsToolMenu::requestRedraw() {
  // Without a bridge menu the redraw is skipped silently.
  if (PhotoEditorToolMenuCommon* bridge = getBridgeMenu()) bridge->requestRedraw();
}

// The engine action carries the flag as 1 or 0 in its first argument; the second is always 0.
void AdjustmentsToolMenu::showMask(bool show) { ToolMenuEngine::send(KActionShowMask, show ? 1 : 0, 0); }

void AdjustmentsToolMenu::hideSettingsPanelIfVisible() {
  RootMenu& root = RootMenu::rootMenu();
  if (root.isIPadSettingsPanelVisible()) root.hideiPadBrushSettingsPanel();
}

void AdjustmentsToolMenu::sliderValueChanged(int value, int parameterId) {
  // Maps -100..100 linearly to 0..1: -100 gives 0, 0 gives 0.5, 50 gives 0.75 and 100 gives 1. The
  // settings panel is closed after the redraw is requested.
  setMainValue(parameterId, static_cast<float>(value + 100) / 200.0f);
  requestRedraw();
  hideSettingsPanelIfVisible();
}

void AdjustmentsToolMenu::onSliderValueChanged(int value, int parameterId) {
  sliderValueChanged(value, parameterId);
  // The overlay would hide the change being made.
  showMask(false);
}

// Restores the overlay to what the Show mask toggle last set, undoing the hide done while the
// slider moved.
void AdjustmentsToolMenu::onSliderTouchUp() { showMask(m_isMaskActive); }

// No -100..100 mapping and no redraw here: the slider's own value goes straight in, and its tag
// picks the filter.
void AdjustmentsToolMenu::onSliderChange(ui::Slider& slider) { setMainValue(slider.tag(), slider.value()); }

// Uses the index of the last built work panel; before any createWorkViewWithTitle that index is 0.
void AdjustmentsToolMenu::setDefault() {
  TFilterParameter& parameter = mainParameter(m_paramId);
  parameter.value = parameter.defaultValue;
  m_tool->onFilterChanged(m_paramId);
}

void AdjustmentsToolMenu::handleStartDrawAction() {
  // The drawing start reaches the panel only when one exists, but the settings panel is closed
  // either way.
  if (m_customWorkMenu) m_customWorkMenu->handleStartDrawAction();
  hideSettingsPanelIfVisible();
}

void AdjustmentsToolMenu::onBrushSetingsPanelAppear() {
  if (m_customWorkMenu) m_customWorkMenu->handleOnBrushStgsBecomeVisible();
}

void AdjustmentsToolMenu::onBrushSetingsPanelDisappear() {
  if (m_customWorkMenu) m_customWorkMenu->handleOnBrushStgsDissapear();
}

void AdjustmentsToolMenu::fitScreenWithSize(const ui::Size& size) {
  if (m_customWorkMenu) m_customWorkMenu->fitScreenWithSize(size);
}

float AdjustmentsToolMenu::getSmallScreenSideWidth(bool smallSide) {
  return CustomWorkMenu::getSmallDeviceScreenSideWidth(smallSide);
}
