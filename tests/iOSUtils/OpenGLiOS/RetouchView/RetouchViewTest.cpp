// The editing view's fixture: the real editor on a headless context, recording tools and the main run loop on a virtual clock.
#include "RetouchViewTest.h"

#include "algotest/algotest/MyGLTextures.h"
#include "platform/HeadlessGLContext.h"

#include <GLES2/gl2.h>

namespace mendora_test {

// Builds the view inside root, makes the editor and its tool answers while a scope is held, starts
// GL, then opens the desktop menu under a second scope; each ASSERT_TRUE ends SetUp early if a
// scope cannot be taken or the switch fails.
void RetouchViewTest::SetUp() {
  g_ui_animation_counter = 0;
  auto owned = std::make_unique<OpenGLRetouchView>(ui::Rect{0, 0, kWidth, kHeight}, platform::HeadlessGLContext::create());
  // Root takes ownership through the moved pointer, so view stays valid for as long as the
  // fixture's root lives.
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
  // at() throws if the factory made no tool for the desktop menu; that tool exists only once the
  // switch above has run.
  desktop = tools.lastMade.at(KMenuDesktop);
  desktop->wantsRedraw = true;
  // Drops what setup recorded so each test sees only its own calls.
  RecordingTool::clearCalls();
}

void RetouchViewTest::TearDown() {
  g_ui_animation_counter = 0;
  view->stopAnimation();
  OpenGLRetouchView::Scope scope = view->tryScope();
  ASSERT_TRUE(scope) << "every test ends with the view's locks free";
  // answers was built from editor->ui, so it goes first, while the scope above is still held.
  answers.reset();
  editor.reset();
}

std::vector<uint8_t> readTexturePixels(unsigned texture, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  algotest::MyGL::readRGBATexture(texture, width, height, pixels.data());
  return pixels;
}

void fillTexture(unsigned texture, Rgba colour) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // With the scissor test on, the clear would reach only the scissor box rather than every pixel
  // of the texture.
  glDisable(GL_SCISSOR_TEST);
  // Bytes become 0..1 floats: kJobColour 255, 0, 255, 255 clears to 1, 0, 1, 1.
  glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
}

std::vector<std::string> RetouchViewTest::takeCalls(const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& call : RecordingTool::takeCalls()) {
    // Drops the label up to the first space; for a call with no space, find gives npos, npos + 1
    // wraps to 0 and the whole string is kept.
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
