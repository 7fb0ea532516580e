// The removal menu's answers to its work panel's buttons: the tools of each mode, Settings, the
// down arrow that applies and leaves, and Go.
#include "Retouch/UIMenu/RemovalTool/RemovalToolMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Sessions/SessionManagerImpl.h"

namespace {

// The title buttons' line thicknesses.
constexpr int kRemovalThinLine = 1;
// The medium and thick thicknesses, 4 and 8, reach the engine through onFirstTitleButtonPressed as
// the wire thickness.
constexpr int kRemovalMediumLine = 4;
constexpr int kRemovalThickLine = 8;

// Session saving stays off only while the apply runs: an apply that throws (a full disk) must not
// leave it off for the rest of the run.
class RemovalSavingSuspension {
 public:
  // The suspension lives to the end of the apply lambda, so both the apply and the reset of the
  // edit tool run with saving off; the destructor turns saving back on on a normal return and also
  // when either action throws.
  explicit RemovalSavingSuspension(SessionManager& sessions) : m_sessions(sessions) { m_sessions.disableSave(); }
  ~RemovalSavingSuspension() { m_sessions.enableSave(); }
  RemovalSavingSuspension(const RemovalSavingSuspension&) = delete;
  RemovalSavingSuspension& operator=(const RemovalSavingSuspension&) = delete;

 private:
  SessionManager& m_sessions;
};

void setRemovalButtonActive(ui::Control& sender) {
  // A sender that is not a CustomButton is left as it is.
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) button->setButtonState(CustomButton::kStateActive);
}

}  // namespace

void RemovalToolMenu::onWorkPanelButtonPressed(ui::Control& sender) {
  // The down arrow is handled the same way in every mode and does not go through that mode's tool
  // handler.
  if (sender.tag() == KTagBack) {
    applyAndLeave(sender);
    return;
  }
  // The current mode picks the handler; a mode other than objects, lines or spots ignores every
  // other button.
  switch (m_paramId) {
    case KModeObjects:
      onRemoveObjectInstrumetBtnPressed(sender);
      break;
    case KModeLines:
      onRemoveLinesInstrumetBtnPressed(sender);
      break;
    case KModeSpots:
      onRemoveSpotsInstrumetBtnPressed(sender);
      break;
    default:
      break;
  }
}

// The query and the apply run in one step of the engine scope, so the decision is the engine's
// answer at the moment of the apply. With a selection waiting the tool leaves without applying:
// its detach keeps what was removed and drops only the marking.
void RemovalToolMenu::applyAndLeave(ui::Control&) {
  RootMenu& root = rootMenu();
  root.hideSettingsPanelIfVisible();
  hideAdditionalPanels();
  root.performInEngineScope("applying the removal", [] {
    PhotoEditor* editor = getPhotoEditor();
    const double waiting = editor->doAction(retouch_codes::KActionHasWork, 0, 0);
    // The apply goes ahead only when the engine answers 0 or KNoValue. For example, an answer of 1
    // returns at once, with no apply, no change of tool and no change to session saving.
    if (waiting != 0 && waiting != PhotoEditorAction::KNoValue) return;
    RemovalSavingSuspension suspended(*getSessionManager());
    editor->doAction(retouch_codes::KActionApply, 0, 0);
    editor->doAction(retouch_codes::KActionSetEditTool, KEditToolDefault, 0);
  });
  // The root menu's apply handling runs whether or not the engine applied anything.
  root.onApplyButtonPressed();
}

void RemovalToolMenu::resetOtherButtons(ui::Control& sender, bool selectsTool) {
  // Go and Settings pass false, so they leave the other buttons as they are. A sender with no
  // superview has no siblings to reset.
  if (!selectsTool || sender.superview() == nullptr) return;
  for (const std::unique_ptr<ui::View>& sibling : sender.superview()->subviews()) {
    auto* button = dynamic_cast<CustomButton*>(sibling.get());
    // Siblings that are not CustomButtons are skipped. Any button that shares the sender's tag,
    // including the sender itself, keeps its state.
    if (button != nullptr && button->tag() != sender.tag()) button->setButtonState(CustomButton::kStateNormal);
  }
}

void RemovalToolMenu::onRemoveObjectInstrumetBtnPressed(ui::Control& sender) {
  const int tag = sender.tag();
  // Go and Settings do not pick a tool, so the tool button that is lit stays lit.
  resetOtherButtons(sender, tag != KTagGoButton && tag != KTagSettings);
  switch (tag) {
    case KTagBrush:
      chooseSizedTool(KEditToolBrush, m_currentRadiusValue);
      showHint("Brush");
      setRemovalButtonActive(sender);
      break;
    case KTagLasso:
      // The lasso gets the fixed line brush size rather than a size worked out from a radius.
      sendAction(retouch_codes::KActionSetEditTool, KEditToolLasso);
      sendAction(retouch_codes::KActionSetBrushSize, KLineBrushSize);
      setRemovalButtonActive(sender);
      hideSettingsPanelIfVisible();
      showHint("Lasso");
      break;
    case KTagEraser:
      chooseSizedTool(KEditToolEraser, m_currentEraserRadiusValue);
      showHint("Eraser");
      setRemovalButtonActive(sender);
      break;
    case KTagGoButton:
      hideSettingsPanelIfVisible();
      onGoBtnPressed();
      break;
    case KTagSettings:
      // Asks for settings with count 1 and panel type 0; the lines mode asks for count 0 and type
      // 2 instead.
      toggleSettingsWithCount(1, 0);
      break;
    default:
      break;
  }
}

// Records the tool, converts the menu radius to the engine's size once, and sends that size both
// with the tool change and as the brush size.
void RemovalToolMenu::chooseSizedTool(int editTool, float radius) {
  m_activeTool = editTool;
  const float size = menuscreen::engineBrushSize(radius);
  sendAction(retouch_codes::KActionSetEditTool, editTool, size);
  sendAction(retouch_codes::KActionSetBrushSize, size);
}

// Line tools do not depend on a radius: they always get KLineBrushSize.
void RemovalToolMenu::chooseLineTool(int editTool) {
  m_activeTool = editTool;
  sendAction(retouch_codes::KActionSetEditTool, editTool);
  sendAction(retouch_codes::KActionSetBrushSize, KLineBrushSize);
}

void RemovalToolMenu::onRemoveLinesInstrumetBtnPressed(ui::Control& sender) {
  const int tag = sender.tag();
  // Only Settings leaves the other buttons alone in this mode; every other tag, including unknown
  // ones, resets them.
  resetOtherButtons(sender, tag != KTagSettings);
  switch (tag) {
    case KTagLineTool:
      chooseLineTool(KEditToolLineContinued);
      setRemovalButtonActive(sender);
      break;
    case KTagSegmentRemover:
      showHint("Segment Remover");
      chooseLineTool(KEditToolLineSegment);
      setRemovalButtonActive(sender);
      break;
    case KTagLineRemover:
      showHint("Line Remover");
      chooseLineTool(KEditToolLineContinued);
      setRemovalButtonActive(sender);
      break;
    case KTagSettings:
      toggleSettingsWithCount(0, 2);
      break;
    default:
      break;
  }
}

void RemovalToolMenu::onRemoveSpotsInstrumetBtnPressed(ui::Control& sender) {
  const int tag = sender.tag();
  resetOtherButtons(sender, tag != KTagSettings);
  switch (tag) {
    case KTagBrush: {
      // The retouch mode is switched to auto before the brush is chosen, and automatic retouching
      // is turned on at the end of the case.
      setActiveRetouchMode(KRetouchModeAuto);
      chooseSizedTool(KEditToolBrush, m_currentRadiusValue);
      showHint("Quick Brush");
      // An open brush settings panel is updated to show the brush radius instead of the tap
      // radius.
      if (rootMenu().isBrushSettingsPanelVisible()) rootMenu().setCurrentBrushSettingsValues({m_currentRadiusValue});
      setRemovalButtonActive(sender);
      SetAutoRetouchMode(true);
      break;
    }
    case KTagBlemishRemover:
      m_activeTool = KEditToolSpotTap;
      setActiveRetouchMode(KRetouchModeTap);
      sendAction(retouch_codes::KActionSetEditTool, KEditToolSpotTap);
      // The tap size goes through the same radius-to-engine conversion as the brush size, but uses
      // the tap radius.
      sendAction(retouch_codes::KActionSetTapSize, menuscreen::engineBrushSize(m_currentTapRadius));
      showHint("Blemish Remover");
      setRemovalButtonActive(sender);
      if (rootMenu().isBrushSettingsPanelVisible()) rootMenu().setCurrentBrushSettingsValues({m_currentTapRadius});
      break;
    // The tap tool sets the mode and the tool but sends no size, so the engine keeps the tap size
    // it already has.
    case KTagTapTool:
      setActiveRetouchMode(KRetouchModeTap);
      sendAction(retouch_codes::KActionSetEditTool, KEditToolSpotTap);
      setRemovalButtonActive(sender);
      break;
    case KTagSettings:
      toggleSettingsWithCount(1, 0);
      break;
    default:
      break;
  }
}

// No removal panel has Apply or Cancel; a panel that forwards one still leaves the engine's edit
// tool neutral.
void RemovalToolMenu::onApplyCancelPanelButtonPressed(ui::Control& sender) {
  if (sender.tag() == CustomWorkMenu::KApplyButtonTag) {
    sendAction(retouch_codes::KActionApply);
    rootMenu().onApplyButtonPressed();
  } else if (sender.tag() == CustomWorkMenu::KCancelButtonTag) {
    sendAction(retouch_codes::KActionRevert);
    rootMenu().onCancelButtonPressed();
  }
  // Sent after any tag, including one that is neither Apply nor Cancel.
  sendAction(retouch_codes::KActionSetEditTool, KEditToolDefault);
}

void RemovalToolMenu::onFirstTitleButtonPressed(ui::Control& sender) {
  switch (sender.tag()) {
    case KTitleTagThin:
      sendAction(retouch_codes::KActionSetWireThickness, kRemovalThinLine);
      break;
    case KTitleTagMedium:
      sendAction(retouch_codes::KActionSetWireThickness, kRemovalMediumLine);
      break;
    case KTitleTagThick:
      sendAction(retouch_codes::KActionSetWireThickness, kRemovalThickLine);
      break;
    case KTitleTagGo:
      onGoBtnPressed();
      break;
    case KTitleTagSegment:
      chooseLineTool(KEditToolLineSegment);
      break;
    case KTitleTagLine:
      chooseLineTool(KEditToolLineContinued);
      break;
    case KTitleTagPath:
      chooseLineTool(KEditToolPathMask);
      break;
    default:
      break;
  }
}

// Settings pressed again closes the settings it opened.
void RemovalToolMenu::toggleSettingsWithCount(int count, int panelType) {
  // The choice depends only on whether the brush settings panel is visible, not on which count or
  // panel type opened it.
  if (rootMenu().isBrushSettingsPanelVisible())
    hideSettingsPanelIfVisible();
  else
    showSettingsWithCount(count, panelType, true);
}
