// The adjustments menu's buttons: brush mode, brush and eraser, the mask overlay, the brush
// settings, apply and cancel.
#include <vector>

#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "algotest/algotest/algotest_assert.h"
#include "platform/ui/View.h"

namespace {

// The uncalled panel's buttons: brush or eraser, the mask overlay, the brush settings.
constexpr int kAdjustPanelBrushOrEraserTag = 0;
constexpr int kAdjustPanelMaskTag = 1;
constexpr int kAdjustPanelSettingsTag = 2;

// Any state other than normal counts as active, and a sender that is not a CustomButton reads as
// inactive. The panels toggle the button before calling the delegate, so the state read here is
// the button's new state.
bool adjustButtonActive(const ui::Control& sender) {
  const auto* button = dynamic_cast<const CustomButton*>(&sender);
  return button && button->getCurrentState() != CustomButton::kStateNormal;
}

// Senders that are not CustomButtons are left untouched.
void setAdjustButtonState(ui::Control& sender, uint16_t state) {
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) button->setButtonState(state);
}

// The system gray a check box shows while it is on.
bool isAdjustSystemGray(const ui::Color& color) {
  // The comparison is exact: only opaque 0.5 gray on all three channels counts, so 0.49 or an
  // alpha of 0.9 reads as off.
  return color.red == 0.5 && color.green == 0.5 && color.blue == 0.5 && color.alpha == 1;
}

}  // namespace

void AdjustmentsToolMenu::setBrushMode(bool on) {
  // An m_activeMode of 1 is what checkIfCurrentActiveToolBrush reports as brush active. The tool's
  // mask mode follows (1 for painting, 0 for off), and a redraw shows it.
  m_activeMode = on ? 1 : 0;
  m_tool->setMaskMode(on ? KMaskModePaint : KMaskModeOff);
  requestRedraw();
}

void AdjustmentsToolMenu::onWorkPanelButtonPressed(ui::Control& sender) {
  // The settings panel closes on any button here, not only on the slider's Brush button.
  hideSettingsPanelIfVisible();
  if (sender.tag() == KSliderBrushButtonTag) setBrushMode(adjustButtonActive(sender));
}

void AdjustmentsToolMenu::onFirstTitleButtonPressed(ui::Control& sender) {
  if (sender.tag() == KBrushModeTag) setBrushMode(adjustButtonActive(sender));
}

// The three values go out in index order (radius, feather, flow), the same order
// setBrushSliderValue uses when the panel reports back. With no bound array the list is empty.
void AdjustmentsToolMenu::openBrushSettings() {
  RootMenu& root = RootMenu::rootMenu();
  root.showBrushSettingsPanelWithParameters(KBrushSettingsCount, KBrushSettingsPanelType, KBrushSettingsTitle, true);
  std::vector<float> values;
  if (m_brushParamsArr)
    values = {m_brushParamsArr[KRadiusParameter], m_brushParamsArr[KFeatherParameter],
              m_brushParamsArr[KFlowParameter]};
  root.setCurrentBrushSettingsValues(values);
}

void AdjustmentsToolMenu::onSecondTitleButtonPressed(ui::Control& sender) {
  const int tag = sender.tag();
  // Brush and Eraser exclude each other; Show mask keeps its own state.
  if (tag != KShowMaskTag && tag != KSettingsTag)
    if (ui::View* buttons = sender.superview())
      for (const std::unique_ptr<ui::View>& subview : buttons->subviews())
        if (auto* button = dynamic_cast<CustomButton*>(subview.get()); button && button->tag() != KShowMaskTag)
          button->setButtonState(CustomButton::kStateNormal);
  // Brush and Eraser set both the edit tool and the tool's mask mode (paint 1, erase 3), then mark
  // the sender active after the loop above reset it. For example, pressing Eraser leaves Brush
  // normal, Eraser active and Show mask as it was.
  switch (tag) {
    case KBrushTag:
      m_activeTool = KEditToolBrush;
      m_tool->setMaskMode(KMaskModePaint);
      setAdjustButtonState(sender, CustomButton::kStateActive);
      break;
    case KEraserTag:
      m_activeTool = KEditToolEraser;
      m_tool->setMaskMode(KMaskModeErase);
      setAdjustButtonState(sender, CustomButton::kStateActive);
      break;
    case KShowMaskTag: {
      // Toggles from the button's current state: an active button hides the overlay and a normal
      // one shows it. m_isMaskActive keeps the result for onSliderTouchUp.
      const bool show = !adjustButtonActive(sender);
      showMask(show);
      setAdjustButtonState(sender, show ? CustomButton::kStateActive : CustomButton::kStateNormal);
      m_isMaskActive = show;
      break;
    }
    case KSettingsTag:
      // Settings skips the reset loop, so the Brush or Eraser choice stays marked.
      openBrushSettings();
      break;
    default:
      break;
  }
}

void AdjustmentsToolMenu::onBrushModePanelBtnPressed(ui::Control& sender) {
  // Acts on the menu's state alone and changes no button. Tag 0 flips between brush and eraser:
  // from brush to eraser with mask mode 3, and back with mode 1. Tag 1 flips the overlay flag and
  // sends it.
  switch (sender.tag()) {
    case kAdjustPanelBrushOrEraserTag: {
      const bool eraser = m_activeTool != KEditToolEraser;
      m_activeTool = eraser ? KEditToolEraser : KEditToolBrush;
      m_tool->setMaskMode(eraser ? KMaskModeErase : KMaskModePaint);
      break;
    }
    case kAdjustPanelMaskTag:
      m_isMaskActive = !m_isMaskActive;
      showMask(m_isMaskActive);
      break;
    case kAdjustPanelSettingsTag:
      openBrushSettings();
      break;
    default:
      break;
  }
}

void AdjustmentsToolMenu::onActionBrushMode(ui::View& checkbox) {
  // Mask mode is 1 while the check box shows the system gray, and 0 for any other colour.
  m_tool->setMaskMode(isAdjustSystemGray(checkbox.backgroundColor()) ? KMaskModePaint : KMaskModeOff);
}

void AdjustmentsToolMenu::setBrushSliderValue(float value, int parameterId) {
  // The brush array must have been bound by createAdjustMenu. Each known id writes the array and
  // the local copy with the same value.
  ALGOTEST_ASSERT(m_brushParamsArr && "m_brushParamsArr");
  switch (parameterId) {
    case KRadiusParameter:
      m_currentRadiusValue = m_brushParamsArr[KRadiusParameter] = value;
      break;
    case KFeatherParameter:
      m_currentFeatherValue = m_brushParamsArr[KFeatherParameter] = value;
      break;
    case KFlowParameter:
      m_currentFlowValue = m_brushParamsArr[KFlowParameter] = value;
      break;
    default:
      break;
  }
  // The tool is notified after the switch with an empty string, even when the id matched nothing.
  m_tool->onBrushParametersChanged("");
}

void AdjustmentsToolMenu::handleOnEditToolChanged(int editTool, int brushSize) {
  // Only the brush (64) and eraser (65) pass their size on; any other edit tool is ignored.
  if (editTool == KEditToolBrush || editTool == KEditToolEraser)
    ToolMenuEngine::send(KActionSetBrushSize, brushSize, 0);
}

void AdjustmentsToolMenu::onApplyCancelPanelButtonPressed(ui::Control& sender) {
  RootMenu& root = RootMenu::rootMenu();
  // Apply sends the engine action before the root menu reacts. Cancel first resets only the
  // current adjustment's main parameter and tells the tool, then sends the cancel action, redraws
  // and lets the root menu react. Any other tag only hides the overlay.
  if (sender.tag() == CustomWorkMenu::KApplyButtonTag) {
    ToolMenuEngine::send(KActionApply, 0, 0);
    root.onApplyButtonPressed();
  } else if (sender.tag() == CustomWorkMenu::KCancelButtonTag) {
    setDefault();
    ToolMenuEngine::send(KActionCancel, 0, 0);
    requestRedraw();
    root.onCancelButtonPressed();
  }
  // Whatever the panel does next, the overlay goes.
  showMask(false);
}
