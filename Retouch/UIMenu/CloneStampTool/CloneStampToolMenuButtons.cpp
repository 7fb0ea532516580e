// The clone stamp's tool menu: the work panel's buttons, the brush settings and their values.
#include <limits>
#include <string>
#include <vector>

#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace {

// The apply and cancel bar's tags, then the clone-mode button tags and the engine clone-mode
// values they map to in onSecondTitleButtonPressed.
constexpr int kCloneStampApplyTag = 200;
constexpr int kCloneStampCancelTag = 201;
constexpr int kCloneStampLightenTag = 7;
constexpr int kCloneStampDarkenTag = 9;
constexpr int kCloneStampLighten = 1;
constexpr int kCloneStampDarken = 2;
constexpr int kCloneStampNormal = 0;
// Shown as is, not localized or lowercased, unlike the Brush and Eraser hints.
constexpr const char* kCloneStampCentreSourceHint = "center source";

std::string cloneStampLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }
// Every quick hint of this menu goes through this, so hints read in lower case.
std::string cloneStampLowerCase(const std::string& text) { return utf8ChangeCase(text, false); }

// The choice's value as a mode: a value the panel cannot send (negative, NaN, beyond an unsigned)
// becomes the nearest mode the engine ignores or 0, never an undefined conversion.
unsigned cloneStampMirroringMode(float value) {
  // The negated test also catches NaN, since any comparison with NaN is false: -3.0 and NaN both
  // give 0.
  if (!(value > 0)) return 0;
  // Converting a float at or above the unsigned maximum is undefined, so such values clamp, e.g.
  // 1e12 gives the maximum.
  if (value >= static_cast<float>(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
  // Truncates toward zero: 2.7 becomes mode 2.
  return static_cast<unsigned>(value);
}

// Every CustomButton beside the pressed one, the pressed one included.
std::vector<CustomButton*> cloneStampSiblingButtons(ui::Control& sender) {
  std::vector<CustomButton*> buttons;
  ui::View* parent = sender.superview();
  // A control with no parent yields an empty list, so callers change no sibling.
  if (parent == nullptr) return buttons;
  // Only direct subviews that are CustomButtons are collected; other views in the row are skipped.
  for (const std::unique_ptr<ui::View>& subview : parent->subviews())
    if (auto* button = dynamic_cast<CustomButton*>(subview.get())) buttons.push_back(button);
  return buttons;
}

void setCloneStampButtonState(ui::Control& sender, uint16_t state) {
  // A sender that is not a CustomButton keeps its state.
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) button->setButtonState(state);
}

}  // namespace

void CloneStampToolMenu::showQuickHint(const std::string& text) { RootMenu::rootMenu().showQuickHintWithText(text); }

void CloneStampToolMenu::hideSettingsPanelIfVisible() { RootMenu::rootMenu().hideSettingsPanelIfVisible(); }

void CloneStampToolMenu::onWorkPanelButtonPressed(ui::Control& sender) {
  const int tag = sender.tag();
  // Settings, centre-source and mirroring presses leave the other buttons alone, so the active
  // Brush or Eraser keeps its highlight while a panel opens; centre source sets states itself
  // below.
  if (tag != KSettingsButtonTag && tag != KCentreSourceButtonTag && tag != KMirroringButtonTag) {
    for (CustomButton* button : cloneStampSiblingButtons(sender))
      if (button->tag() != tag) button->setButtonState(CustomButton::kStateNormal);
  }
  RootMenu& root = RootMenu::rootMenu();
  switch (tag) {
    case KBrushButtonTag:
      m_activeTool = KEditToolCloneBrush;
      // Tool, then size, then softness: each switch hands the engine the brush's kept values.
      ToolMenuEngine::send(KActionSetEditTool, KEditToolCloneBrush, 0);
      ToolMenuEngine::send(KActionSetBrushSize, menuscreen::engineBrushSize(m_currentRadiusValue), 0);
      ToolMenuEngine::send(KActionBrushSoftness, m_currentHardnessValue, m_currentOpacityValue);
      showQuickHint(cloneStampLowerCase(cloneStampLocalized("Brush")));
      setCloneStampButtonState(sender, CustomButton::kStateActive);
      return;
    case KEraserButtonTag: {
      m_activeTool = KEditToolEraser;
      const float size = menuscreen::engineBrushSize(m_currentEraserRadiusValue);
      // Unlike the brush, the eraser also passes its size with the tool switch.
      ToolMenuEngine::send(KActionSetEditTool, KEditToolEraser, size);
      ToolMenuEngine::send(KActionSetBrushSize, size, 0);
      ToolMenuEngine::send(KActionBrushSoftness, m_currentEraserHardnessValue, m_currentEraserOpacityValue);
      showQuickHint(cloneStampLowerCase(cloneStampLocalized("Eraser")));
      setCloneStampButtonState(sender, CustomButton::kStateActive);
      return;
    }
    case KSettingsButtonTag:
    case KMirroringButtonTag: {
      const bool brush = tag == KSettingsButtonTag;
      const int count = brush ? KBrushSettingsCount : KMirroringSettingsCount;
      // A second press of the same button closes its panel; pressing the other one replaces it,
      // e.g. Settings open (count 3) and Mirroring pressed (count 0) shows the mirroring panel.
      if (root.isBrushSettingsPanelVisible() && m_countOfSettingsParameters == count) {
        root.hideSettingsPanelIfVisible();
        return;
      }
      // The clone-source cursor would show through the settings.
      ToolMenuEngine::send(KActionCursorVisible, 0, 0);
      // Stored before showSettingsWithCount, which picks title and values from this field rather
      // than its count argument.
      m_countOfSettingsParameters = count;
      showSettingsWithCount(count, brush ? KBrushSettingsPanelType : KMirroringSettingsPanelType, true);
      return;
    }
    case KBackButtonTag:
      // The root menu's apply switches the engine away from the clone stamp, which may end this
      // menu before the call returns: nothing of it is touched afterwards.
      root.hideSettingsPanelIfVisible();
      // Neutral tool, engine apply, then the root's apply, in that order.
      ToolMenuEngine::send(KActionSetEditTool, tool_codes::KEditToolNeutral, 0);
      ToolMenuEngine::send(KActionApply, 0, 0);
      root.onApplyButtonPressed();
      return;
    case KCentreSourceButtonTag: {
      root.hideSettingsPanelIfVisible();
      // The menu holds a neutral tool while the engine gets the clone brush back at the brush
      // radius.
      m_activeTool = tool_codes::KEditToolNeutral;
      ToolMenuEngine::send(KActionCentreSource, 0, 0);
      ToolMenuEngine::send(KActionSetEditTool, KEditToolCloneBrush, menuscreen::engineBrushSize(m_currentRadiusValue));
      showQuickHint(kCloneStampCentreSourceHint);
      // Every other sibling, the centre-source button included, goes back to normal.
      const uint16_t brushState =
          SysInfo::sharedInfo().getIsiPadDevice() ? CustomButton::kStateActive : CustomButton::kStateActiveWithSettings;
      for (CustomButton* button : cloneStampSiblingButtons(sender))
        button->setButtonState(button->tag() == KBrushButtonTag ? brushState : CustomButton::kStateNormal);
      return;
    }
    case KCloseSettingsButtonTag:
      // The close button only hides the panel.
      root.hideSettingsPanelIfVisible();
      return;
    default:
      return;
  }
}

void CloneStampToolMenu::showSettingsWithCount(int count, int panelType, bool fullscreenBackground) {
  std::string title;
  std::vector<float> values;
  // Chosen by the stored count: 3 gives the brush panel with radius, hardness and opacity in
  // slider order 0, 1, 2; anything else gives the mirroring panel with the mode as a float.
  if (m_countOfSettingsParameters == KBrushSettingsCount) {
    title = cloneStampLocalized("Brush/Eraser Settings");
    values = {m_currentRadiusValue, m_currentHardnessValue, m_currentOpacityValue};
  } else {
    title = cloneStampLocalized("Stamp Mirroring");
    values = {static_cast<float>(m_currentStampMirroringMode)};
  }
  RootMenu& root = RootMenu::rootMenu();
  root.showQuickHintWithText(cloneStampLowerCase(title));
  root.showBrushSettingsPanelWithParameters(count, panelType, title, fullscreenBackground);
  // Values are set after the panel is shown.
  root.setCurrentBrushSettingsValues(values);
}

void CloneStampToolMenu::setBrushSliderValue(float value, int parameterId) {
  switch (parameterId) {
    case KRadiusParameter:
      ToolMenuEngine::send(KActionSetBrushSize, menuscreen::engineBrushSize(value), 0);
      // Each slider change reaches the engine first, then is kept for both brush and eraser, so
      // switching tools keeps the same values.
      m_currentRadiusValue = m_currentEraserRadiusValue = value;
      return;
    case KHardnessParameter:
      // The softness action always carries both values: hardness sends the kept opacity, opacity
      // sends the kept hardness.
      ToolMenuEngine::send(KActionBrushSoftness, value, m_currentOpacityValue);
      m_currentHardnessValue = m_currentEraserHardnessValue = value;
      return;
    case KOpacityParameter:
      ToolMenuEngine::send(KActionBrushSoftness, m_currentHardnessValue, value);
      m_currentOpacityValue = m_currentEraserOpacityValue = value;
      return;
    case KMirroringParameter: {
      const unsigned mode = cloneStampMirroringMode(value);
      m_currentStampMirroringMode = static_cast<int>(mode);
      ToolMenuEngine::send(KActionSetMirroring, mode, 0);
      // The work panel reacts by asking the engine for the mode behind this queued send and
      // updating the Mirroring icon.
      platform::NotificationCenter::defaultCenter().post(KStampMirroringModeChangedNotification, this);
      return;
    }
    default:
      return;
  }
}

void CloneStampToolMenu::onBrushSetingsPanelDisappear() {
  // Undoes the hidden cursor sent when a panel opened; without a work panel only the cursor
  // changes.
  ToolMenuEngine::send(KActionCursorVisible, 1, 0);
  if (m_customWorkMenu) m_customWorkMenu->handleOnBrushStgsDissapear();
}

void CloneStampToolMenu::onApplyCancelPanelButtonPressed(ui::Control& sender) {
  // The root menu's apply or cancel may end this menu: the tool reset that follows touches nothing
  // of it.
  const int tag = sender.tag();
  RootMenu& root = RootMenu::rootMenu();
  if (tag == kCloneStampApplyTag) {
    // The engine action is queued before the root menu handles the press; cancel also asks a
    // present bridge to redraw.
    ToolMenuEngine::send(KActionApply, 0, 0);
    root.onApplyButtonPressed();
  } else if (tag == kCloneStampCancelTag) {
    ToolMenuEngine::send(KActionCancel, 0, 0);
    if (PhotoEditorToolMenu* bridge = getBridgeMenu()) bridge->requestRedraw();
    root.onCancelButtonPressed();
  }
  // Runs for every tag, other tags included, leaving the engine on the neutral tool.
  ToolMenuEngine::send(KActionSetEditTool, tool_codes::KEditToolNeutral, 0);
}

void CloneStampToolMenu::onSecondTitleButtonPressed(ui::Control& sender) {
  const int tag = sender.tag();
  // E.g. tag 9 sends mode 2; tag 3 sends 0.
  const int mode = tag == kCloneStampLightenTag  ? kCloneStampLighten
                   : tag == kCloneStampDarkenTag ? kCloneStampDarken
                                                 : kCloneStampNormal;
  ToolMenuEngine::send(KActionSetCloneMode, mode, 0);
}
