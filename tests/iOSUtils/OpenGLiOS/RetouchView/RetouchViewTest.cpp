// The editing view's fixture: the real editor on a headless context, recording tools and the main run loop on a virtual clock.
#include "RetouchViewTest.h"

#include "platform/HeadlessGLContext.h"

namespace mendora_test {

void RetouchViewTest::SetUp() {
  g_ui_animation_counter = 0;
  auto owned = std::make_unique<OpenGLRetouchView>(ui::Rect{0, 0, kWidth, kHeight}, platform::HeadlessGLContext::create());
  view = static_cast<OpenGLRetouchView*>(root.addSubview(std::move(owned)));
  {
    OpenGLRetouchView::Scope scope = view->tryScope();
    ASSERT_TRUE(scope);
    editor.emplace();
    answers.emplace(editor->ui, view->context());
  }
  view->setCanvas(&editor->editor);
  view->startGL({kWidth, kHeight});
  {
    OpenGLRetouchView::Scope scope = view->tryScope();
    ASSERT_TRUE(editor->editor.switchToMenu(KMenuDesktop, true));
  }
  desktop = tools.lastMade.at(KMenuDesktop);
  desktop->wantsRedraw = true;
  RecordingTool::clearCalls();
}

void RetouchViewTest::TearDown() {
  g_ui_animation_counter = 0;
  view->stopAnimation();
  OpenGLRetouchView::Scope scope = view->tryScope();
  ASSERT_TRUE(scope) << "every test ends with the view's locks free";
  answers.reset();
  editor.reset();
}

std::vector<std::string> RetouchViewTest::takeCalls(const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& call : RecordingTool::takeCalls()) {
    const std::string operation = call.substr(call.find(' ') + 1);
    for (const std::string& prefix : prefixes)
      if (operation.rfind(prefix, 0) == 0) {
        kept.push_back(operation);
        break;
      }
  }
  return kept;
}

}  // namespace mendora_test
