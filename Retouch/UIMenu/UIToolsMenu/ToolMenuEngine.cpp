// How a tool menu reaches the engine: its actions in the editing screen's scope, in order.
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"

#include <string>
#include <utility>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/UserInterface/RetouchMainView.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

void ToolMenuEngine::perform(const char* what, std::function<void()> work) {
  // The root menu's engine scope keeps the work in order behind a job and after the GL start-up,
  // and turns an engine failure into the editing screen's alert.
  if (RootMenu* menu = RootMenu::installedRootMenu()) menu->performInEngineScope(what, std::move(work));
}

void ToolMenuEngine::send(PhotoEditorAction::Action code, double x, double y) {
  perform("sending a tool menu's action", [code, x, y] { getPhotoEditor()->doAction(code, x, y); });
}

std::optional<double> ToolMenuEngine::ask(PhotoEditorAction::Action code, double x, double y) {
  OpenGLRetouchView* view = OpenGLRetouchView::live();
  if (view == nullptr || g_RetouchMainView == nullptr) return std::nullopt;
  OpenGLRetouchView::Scope scope = view->tryScope();
  if (!scope) return std::nullopt;
  return getPhotoEditor()->doAction(code, x, y);
}
