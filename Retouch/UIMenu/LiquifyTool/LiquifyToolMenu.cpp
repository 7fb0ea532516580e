// The liquify tool's menu: its work panel, the liquify types and the brush radius.
#include "Retouch/UIMenu/LiquifyTool/LiquifyToolMenu.h"

#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"
#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/LiquifyTool/CustomLiquifyWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "platform/ui/Control.h"

LiquifyToolMenu::LiquifyToolMenu()
    : WorkPanelToolMenu({KToolType, KPanelTitle, KPhonePanelHeight, KLargePhonePanelHeight}) {}

// Settings toggles the tablet's brush-settings popup. A press while the popup is visible only
// closes it. Otherwise the popup opens with one slider, seeded with the stored radius. Any other
// recognised tag first closes the popup, then picks a liquify type or the neutral edit tool, and
// marks the sender active.
void LiquifyToolMenu::onWorkPanelButtonPressed(ui::Control& sender) {
  clearOtherButtons(sender);
  const int tag = sender.tag();
  if (tag == KSettingsButtonTag) {
    RootMenu& root = RootMenu::rootMenu();
    if (root.isIPadSettingsPanelVisible()) {
      root.hideiPadBrushSettingsPanel();
      return;
    }
    root.showBrushSettingsPanelWithParameters(KBrushSettingsCount, KBrushSettingsPanelType, KBrushSettingsTitle, true);
    // The slider shows the radius last stored by setBrushSliderValue, or 30 as set by
    // prepareWorkPanel if nothing has changed it since.
    root.setCurrentBrushSettingsValues({m_currentRadiusValue});
    return;
  }
  // Tags 116 to 119 inclusive are the four type buttons.
  const bool typeButton = tag >= KFirstTypeButtonTag && tag <= KLastTypeButtonTag;
  // An unknown tag returns here, after clearOtherButtons has already run, so no button in the row
  // is left marked.
  if (tag != KBrushButtonTag && tag != KEraserButtonTag && tag != KNoEditToolButtonTag && !typeButton) return;
  hideSettingsPanelIfVisible();
  if (tag == KBrushButtonTag) {
    // Only the brush records an edit tool; the eraser and type buttons leave m_activeTool as it
    // was.
    m_activeTool = KEditToolBrush;
    onLiquifyTypeSelected(KBrushType);
  } else if (tag == KEraserButtonTag) {
    onLiquifyTypeSelected(KEraserType);
  } else if (typeButton) {
    // Type buttons map to types 1 to 4; for example, tag 118 gives 118 - 116 + 1 = 3.
    onLiquifyTypeSelected(tag - KFirstTypeButtonTag + 1);
  } else {
    // The no-edit-tool button sends the neutral edit tool straight to the engine; no liquify type
    // is told.
    ToolMenuEngine::send(KActionSetEditTool, tool_codes::KEditToolNeutral, 0);
  }
  setButtonState(sender, CustomButton::kStateActive);
}

// The parameter id is ignored, since the one slider is the radius. The value is stored unscaled so
// reopening the settings shows it, and sent as the brush size.
void LiquifyToolMenu::setBrushSliderValue(float value, int) {
  m_currentRadiusValue = value;
  ToolMenuEngine::send(KActionSetBrushSize, value, 0);
}

void LiquifyToolMenu::handleStartDrawAction() {
  // A missing panel skips only its own step; the popup still closes.
  if (CustomWorkMenu* panel = workPanel()) panel->handleStartDrawAction();
  hideSettingsPanelIfVisible();
}

void LiquifyToolMenu::onLiquifyTypeSelected(int type) {
  // The type reaches the tool only when there is a bridge and the bridge holds a tool interface;
  // otherwise it is dropped silently.
  PhotoEditorToolMenuCommon* bridge = getBridgeMenu();
  if (PhotoEditorToolMenuInterface* tool = bridge ? bridge->getToolMenuInterface() : nullptr)
    tool->onFilterChanged(type);
}

void LiquifyToolMenu::hideSettingsPanelIfVisible() {
  RootMenu& root = RootMenu::rootMenu();
  if (root.isIPadSettingsPanelVisible()) root.hideiPadBrushSettingsPanel();
}

// Each call makes a new panel that the caller owns.
std::unique_ptr<CustomWorkMenu> LiquifyToolMenu::makePadPanel() {
  return std::make_unique<CustomLiquifyWorkMenuiPad>();
}

std::unique_ptr<CustomWorkMenu> LiquifyToolMenu::makePhonePanel() {
  return std::make_unique<CustomLiquifyWorkMenuiPhone>();
}
