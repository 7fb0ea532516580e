// The removal tool tests' fixture: the tool attached over a generated photo, its actions and one-finger strokes.
#pragma once

#include "ToolTest.h"

#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"
#include "tests/support/GLReadBack.h"

#include <cmath>
#include <memory>
#include <vector>

namespace mendora_test {

class RetouchToolTest : public ToolTest {
 protected:
  // Opens a generated width x height photo and switches to the removal menu.
  void openInRemovalTool(int width, int height) {
    openImage(width, height);
    ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
    tool = dynamic_cast<RetouchPhotoEditorTool*>(activeTool());
    ASSERT_NE(tool, nullptr);
  }
  // The same, with the display's surface bound and drawn once: runs and refinements save the screen
  // before they cut their region out.
  void openInRemovalToolOnScreen(int width, int height) {
    openInRemovalTool(width, height);
    if (HasFatalFailure()) return;
    screen = std::make_unique<RenderTarget>(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
    editor().redraw();
  }
  void TearDown() override {
    screen.reset();
    ToolTest::TearDown();
  }
  ImageSplit* image() { return editor().getCurrentLayer()->getImageSplit(); }
  double act(int code, double x = 0) { return editor().doAction(code, x, 0); }
  // One finger through the image points, one move per point after the first, 50 ms apart.
  void stroke(const std::vector<vect2<float>>& points) {
    double t = time();
    auto at = [&](vect2<float> p, EGLTouchType type) {
      const vect2<float> s = editor().imageToScreen(p.x, p.y);
      t += 0.05;
      setTime(t);
      editor().onTouch(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)), type, 1, t);
    };
    at(points.front(), KTouchBegan);
    for (size_t i = 1; i < points.size(); ++i) at(points[i], KTouchMoved);
    at(points.back(), KTouchEnded);
    setTime(t + 1);
  }

  // One finger event at an image point, at the canvas clock's time or at its own.
  void touch(vect2<int> p, EGLTouchType type) { touch(p, type, time()); }
  void touch(vect2<int> p, EGLTouchType type, double t) {
    const vect2<float> s = editor().imageToScreen(static_cast<float>(p.x), static_cast<float>(p.y));
    editor().onTouch(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)), type, 1, t);
  }
  // Finger down and up at an image point, 50 ms apart.
  void tap(vect2<int> p) {
    touch(p, KTouchBegan);
    setTime(time() + 0.05);
    touch(p, KTouchEnded);
  }
  // Lets the single-tap notice of the last tap arrive.
  void confirmTap() {
    setTime(time() + 0.3);
    editor().needsRedraw();
  }

  RetouchPhotoEditorTool* tool = nullptr;
  std::unique_ptr<RenderTarget> screen;
};

}  // namespace mendora_test
