// The numbers every tool exchanges with the editor and its user interface.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"

namespace tool_codes {

// Actions a tool sends to the editor. KActionApplyVisible says (x = 1) whether changes wait to be
// applied, so that the apply control shows; KActionUndoControls asks for the undo controls again.
constexpr PhotoEditorAction::Action KActionApplyVisible = 13;
constexpr PhotoEditorAction::Action KActionUndoControls = 14;
constexpr PhotoEditorAction::Action KActionRecordLayers = 177;
// Actions a tool answers.
constexpr PhotoEditorAction::Action KActionApply = 9;
constexpr PhotoEditorAction::Action KActionSetEditTool = 15;
// The edit tool KActionSetEditTool sets when none is chosen: the tool then only looks.
constexpr int KEditToolNeutral = 16;
constexpr PhotoEditorAction::Action KActionSetBrushSize = 17;
constexpr PhotoEditorAction::Action KActionGetBrushSize = 18;
constexpr PhotoEditorAction::Action KActionHasWork = 32;

// User-interface commands.
constexpr int KUIDeviceMetric = 6;
// The device metrics that give the screen's scale factor and the finger's size.
constexpr int KMetricScaleFactor = 3;
constexpr int KMetricFingerSize = 4;
constexpr int KUIEditToolChanged = 34;
constexpr int KUIWaitCursor = 47;
constexpr int KUIProgramSetting = 137;
constexpr int KUIHintFrame = 142;

// Program settings read with KUIProgramSetting.
constexpr int KSettingHideMenusWhileDrawing = 5;

// Seconds a touch stays a tap candidate before it becomes a drag or a hold.
constexpr double KTapCandidateSeconds = 0.3;

}  // namespace tool_codes
