// The numbers the removal tool exchanges with the editor, its user interface and its menu bridge.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/Tools/ToolCodes.h"

namespace retouch_codes {

// Actions the tool answers.
using tool_codes::KActionApply;
constexpr PhotoEditorAction::Action KActionRevert = 10;
using tool_codes::KActionSetEditTool;
using tool_codes::KActionSetBrushSize;
using tool_codes::KActionGetBrushSize;
constexpr PhotoEditorAction::Action KActionSetTapSize = 19;
constexpr PhotoEditorAction::Action KActionGetTapSize = 20;
constexpr PhotoEditorAction::Action KActionClearSelection = 31;
using tool_codes::KActionHasWork;
constexpr PhotoEditorAction::Action KActionSetMode = 35;
constexpr PhotoEditorAction::Action KActionGetMode = 36;
constexpr PhotoEditorAction::Action KActionRemoval = 37;
// x = KTapStep on the step's thread, x = KTapCompletion on the main thread with y = the chain's number.
constexpr PhotoEditorAction::Action KActionTapRetouch = 39;
constexpr double KTapStep = 1;
constexpr double KTapCompletion = 2;
constexpr PhotoEditorAction::Action KActionCancel = 40;
constexpr PhotoEditorAction::Action KActionRemovalDone = 41;
constexpr PhotoEditorAction::Action KActionRefineSelection = 54;
constexpr PhotoEditorAction::Action KActionDisplayChanged = 128;
constexpr PhotoEditorAction::Action KActionSetWireThickness = 223;
constexpr PhotoEditorAction::Action KActionGetWireThickness = 224;

// Actions the tool sends to the editor.
using tool_codes::KActionApplyVisible;
using tool_codes::KActionUndoControls;

// User-interface commands.
using tool_codes::KUIDeviceMetric;
using tool_codes::KMetricFingerSize;
// The finger size when the user interface gives none: the device tables' size for other devices.
constexpr int KDefaultFingerSize = 88;
using tool_codes::KUIEditToolChanged;
constexpr int KUIProcessImage = 37;
using tool_codes::KUIWaitCursor;
constexpr int KUIProgress = 48;
constexpr int KUITapRemovalSize = 146;
// The largest tap when the user interface gives none: the device tables' size for other devices.
constexpr int KDefaultTapRemovalSize = 400;
constexpr int KUIRenderAnimation = 179;

// Menu-bridge codes.
constexpr PhotoEditorAction::Action KBridgeEditToolChanged = 34;
constexpr PhotoEditorAction::Action KBridgeRemovalStarts = 68;
constexpr PhotoEditorAction::Action KBridgeSelectionPanelShown = 111;
constexpr PhotoEditorAction::Action KBridgeSelectionPanelHidden = 112;
constexpr double KSelectionPanelId = 4;
constexpr double KLassoChosen = 65535;

// Seconds after a tap's end before the selection panel is shown.
constexpr double KSelectionPanelDelay = 0.25;
// A lasso or line point closer than this to the previous one is not added.
constexpr float KContourPointSpacing = 5.0f;

}  // namespace retouch_codes
