// The brushes tool's menu: the work panel's buttons, the eraser toggle and the brush types.
#include <string>

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace {

// The quick hints of this menu are fixed English.
constexpr const char* kBrushesBrushHint = "brush";
constexpr const char* kBrushesEraserHint = "eraser";
constexpr const char* kBrushesBrushModeHint = "brush mode";
constexpr const char* kBrushesShowMaskOnHint = "show mask: ON";
constexpr const char* kBrushesShowMaskOffHint = "show mask: OFF";

// Tags of the controls no screen of the program makes.
constexpr int kBrushesInstrumentBrush = 0;
constexpr int kBrushesInstrumentEraser = 1;
constexpr int kBrushesInstrumentSettings = 2;

// Any sender that is not a CustomButton yields null, and the helpers below then do nothing.
CustomButton* brushesButton(ui::Control& sender) { return dynamic_cast<CustomButton*>(&sender); }

void setBrushesButtonState(ui::Control& sender, uint16_t state) {
  if (CustomButton* button = brushesButton(sender)) button->setButtonState(state);
}

// Every CustomButton beside the pressed one goes to state 0, but Show Mask keeps its own.
void resetBrushesSiblings(ui::Control& sender) {
  // A sender with no superview resets nothing.
  ui::View* parent = sender.superview();
  if (parent == nullptr) return;
  for (const std::unique_ptr<ui::View>& subview : parent->subviews()) {
    auto* button = dynamic_cast<CustomButton*>(subview.get());
    // Show Mask's state is its on or off, so brush and eraser presses must leave it alone.
    if (button && button->tag() != BrushesToolMenu::KShowMaskButtonTag) button->setButtonState(CustomButton::kStateNormal);
  }
}

void sendBrushesNeutralTool() {
  ToolMenuEngine::send(BrushesToolMenu::KActionSetEditTool, tool_codes::KEditToolNeutral, 0);
}

}  // namespace

// Only back, brush and eraser clear their siblings. Show Mask, settings and brush type leave the
// others alone, so the brush or eraser keeps its highlight.
void BrushesToolMenu::onWorkPanelButtonPressed(ui::Control& sender) {
  const int tag = sender.tag();
  if (tag != KShowMaskButtonTag && tag != KSettingsButtonTag && tag != KBrushTypeButtonTag) resetBrushesSiblings(sender);
  RootMenu& root = RootMenu::rootMenu();
  switch (tag) {
    // The neutral tool and mask off are queued before the apply, and all three before the root
    // menu's apply.
    case KBackButtonTag:
      // The root menu's apply may end this menu: nothing of it is touched afterwards.
      hideSettingsPanelIfVisible();
      sendBrushesNeutralTool();
      ToolMenuEngine::send(KActionShowMask, 0, 0);
      ToolMenuEngine::send(KActionApply, 0, 0);
      root.onApplyButtonPressed();
      return;
    // The siblings were cleared above, so the pressed button ends up the only active one.
    case KBrushButtonTag:
    case KEraserButtonTag:
      chooseBrushOrEraser(tag == KEraserButtonTag);
      setBrushesButtonState(sender, CustomButton::kStateActive);
      return;
    case KShowMaskButtonTag: {
      hideSettingsPanelIfVisible();
      CustomButton* button = brushesButton(sender);
      // Any non-normal state counts as shown. A sender that is not a CustomButton counts as
      // hidden, so each of its presses turns the mask on. For example, a normal button becomes
      // active, sends 1 and hints "show mask: ON".
      const bool shown = button && button->getCurrentState() != CustomButton::kStateNormal;
      setBrushesButtonState(sender, shown ? CustomButton::kStateNormal : CustomButton::kStateActive);
      ToolMenuEngine::send(KActionShowMask, shown ? 0 : 1, 0);
      showQuickHint(shown ? kBrushesShowMaskOffHint : kBrushesShowMaskOnHint);
      return;
    }
    case KSettingsButtonTag:
      openOrCloseSettings();
      return;
    // Only closes the popup and gives a hint. The type itself is chosen through
    // onFiltersListButtonPressed.
    case KBrushTypeButtonTag:
      hideSettingsPanelIfVisible();
      showQuickHint(kBrushesBrushModeHint);
      return;
    default:
      return;
  }
}

void BrushesToolMenu::onApplyCancelPanelButtonPressed(ui::Control& sender) {
  // The mask overlay goes before the strokes are kept or dropped. The root menu's apply or cancel
  // may end this menu: the neutral tool that follows touches nothing of it.
  ToolMenuEngine::send(KActionShowMask, 0, 0);
  RootMenu& root = RootMenu::rootMenu();
  // A tag that is neither apply nor cancel still hides the mask and picks the neutral tool.
  if (sender.tag() == KApplyButtonTag) {
    ToolMenuEngine::send(KActionApply, 0, 0);
    root.onApplyButtonPressed();
  } else if (sender.tag() == KCancelButtonTag) {
    ToolMenuEngine::send(KActionCancel, 0, 0);
    root.onCancelButtonPressed();
  }
  sendBrushesNeutralTool();
}

void BrushesToolMenu::onFirstTitleButtonPressed(ui::Control& sender) {
  CustomButton* toggle = brushesButton(sender);
  // An active toggle means the eraser was on. A sender that is not a CustomButton counts as off,
  // so each of its presses chooses the eraser.
  const bool eraserWasOn = toggle && toggle->getCurrentState() == CustomButton::kStateActive;
  setBrushesButtonState(sender, eraserWasOn ? CustomButton::kStateNormal : CustomButton::kStateActive);
  m_activeTool = eraserWasOn ? KEditToolBrush : KEditToolEraser;
  setActiveToolWithType(eraserWasOn ? KSelectBrush : KSelectEraser, m_paramId, std::nullopt);
}

// The tag becomes the remembered brush type used by later brush, eraser and default choices. It
// always paints with the brush at strength 0.8, even when m_activeTool is the eraser.
void BrushesToolMenu::onFiltersListButtonPressed(ui::Control& sender) {
  m_paramId = sender.tag();
  setActiveToolWithType(KSelectBrush, m_paramId, KDefaultStrength);
}

void BrushesToolMenu::chooseBrushOrEraser(bool eraser) {
  hideSettingsPanelIfVisible();
  showQuickHint(eraser ? kBrushesEraserHint : kBrushesBrushHint);
  m_activeTool = eraser ? KEditToolEraser : KEditToolBrush;
  // With no strength given, the current type keeps its strength; only the mask mode changes.
  setActiveToolWithType(eraser ? KSelectEraser : KSelectBrush, m_paramId, std::nullopt);
}

void BrushesToolMenu::openOrCloseSettings() {
  RootMenu& root = RootMenu::rootMenu();
  // The popup is a toggle: a press while it is open only closes it.
  if (root.isIPadSettingsPanelVisible()) {
    root.hideiPadBrushSettingsPanel();
    return;
  }
  root.showBrushSettingsPanelWithParameters(KBrushSettingsCount, KBrushSettingsPanelType, KBrushSettingsTitle, true);
  // The remembered values are the unscaled slider values, in the sliders' order: radius, feather,
  // flow.
  root.setCurrentBrushSettingsValues({m_currentRadiusValue, m_currentFeatherValue, m_currentFlowValue});
}

// These tags 0 to 2 are distinct from the row's tags of 100 and above. Any other tag does nothing.
void BrushesToolMenu::onBrushInstrumetBtnPressed(ui::Control& sender) {
  switch (sender.tag()) {
    case kBrushesInstrumentBrush:
    case kBrushesInstrumentEraser:
      chooseBrushOrEraser(sender.tag() == kBrushesInstrumentEraser);
      setBrushesButtonState(sender, CustomButton::kStateActive);
      return;
    case kBrushesInstrumentSettings:
      openOrCloseSettings();
      return;
    default:
      return;
  }
}
