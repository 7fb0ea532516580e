// The red-eye tool's menu: its work panel and the mode it sets the engine in.
#include "Retouch/UIMenu/RedEyeTool/RedEyeToolMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/RedEyeTool/CustomRedEyeWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/Control.h"

// The same height, 164, serves both phone panel sizes.
RedEyeToolMenu::RedEyeToolMenu() : WorkPanelToolMenu({KToolType, KPanelTitle, KPhonePanelHeight, KPhonePanelHeight}) {}

void RedEyeToolMenu::createRedEyeMenu() {
  // The engine user interface keeps the finger-move hint mode as its hint state.
  ToolMenuEngine::perform("setting the red-eye hint mode", [] {
    // Nothing changes when the photo editor has no user interface.
    if (PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface()) ui->setHintState(KHintModeAuto);
  });
}

// The mode goes first and the edit tool second: tap mode 1 through action 35, then spot-tap tool
// 18.
void RedEyeToolMenu::prepareWorkPanel() {
  ToolMenuEngine::send(KActionSetMode, KTapMode, 0);
  ToolMenuEngine::send(KActionSetEditTool, KEditToolSpotTap, 0);
}

void RedEyeToolMenu::onWorkPanelButtonPressed(ui::Control& sender) {
  clearOtherButtons(sender);
  const int tag = sender.tag();
  // Only Automatic mode (105) and Mark eye (101) get marked; any other tag returns with the other
  // buttons already cleared.
  if (tag != KAutomaticModeButtonTag && tag != KMarkEyeButtonTag) return;
  // Mark eye records no edit tool, so m_activeTool keeps its last value, which is 64 after
  // Automatic.
  if (tag == KAutomaticModeButtonTag) m_activeTool = KEditToolAutomatic;
  setButtonState(sender, CustomButton::kStateActive);
}

// The sender is ignored; each press only logs the fixed message as an error.
void RedEyeToolMenu::onSubMenuButtonPressed(ui::Control*) { ALGOTEST_LOG_ERROR("%s", KSubMenuMessage); }

std::unique_ptr<CustomWorkMenu> RedEyeToolMenu::makePadPanel() { return std::make_unique<CustomRedEyeWorkMenuiPad>(); }

std::unique_ptr<CustomWorkMenu> RedEyeToolMenu::makePhonePanel() {
  return std::make_unique<CustomRedEyeWorkMenuiPhone>();
}
