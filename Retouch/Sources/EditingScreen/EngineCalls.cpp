// Calls into the engine as the editing screens make them.
#include "Retouch/Sources/EditingScreen/EngineCalls.h"

#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeSteps.h"
#include "algotest/algotest/algotest_log.h"

// Only PhotoEditorError is caught; any other exception reaches the caller. errorKind is written
// only on failure.
bool callEngine(const char* what, const std::function<void()>& call, int& errorKind) {
  try {
    call();
    return true;
  } catch (const PhotoEditorError& error) {
    ALGOTEST_LOG_ERROR("The editor failed with error %d while %s", error.kind(), what);
    errorKind = error.kind();
    return false;
  }
}

// The menu is looked up when the step runs, not when it is queued, so a menu removed in between
// makes the call drop.
void toRootMenu(std::function<void(RootMenu&)> call) {
  MenuBridgeSteps::run([call = std::move(call)] {
    if (RootMenu* menu = RootMenu::installedRootMenu()) call(*menu);
  });
}
