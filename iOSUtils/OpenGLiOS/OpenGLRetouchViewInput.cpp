// The editing view's input: the UI layer's touches become the editor's touch events, and the process-wide touch functions.
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "platform/RunLoop.h"

namespace {

// The fingers of one delivery in the view's points. The UI layer keeps each Touch from the
// finger's first contact until it lifts, so its address names the finger.
std::vector<ViewTouch> viewTouches(const ui::TouchSet& touches, const ui::View& view) {
  std::vector<ViewTouch> event;
  event.reserve(touches.size());
  for (const ui::Touch* touch : touches) {
    const ui::Point location = touch->locationInView(&view);
    event.push_back({touch, location.x, location.y, touch->timestamp});
  }
  return event;
}

}  // namespace

// Before the GL start-up there is no editor to receive touches; they are dropped.
void OpenGLRetouchView::touchesBegan(const ui::TouchSet& touches) {
  if (m_started && m_touches.touchesBegan(viewTouches(touches, *this))) drawView();
}

void OpenGLRetouchView::touchesMoved(const ui::TouchSet& touches) {
  if (m_started && m_touches.touchesMoved(viewTouches(touches, *this))) drawView();
}

void OpenGLRetouchView::touchesEnded(const ui::TouchSet& touches) {
  if (m_started && m_touches.touchesEnded(viewTouches(touches, *this))) drawView();
}

void OpenGLRetouchView::touchesCancelled(const ui::TouchSet& touches) {
  if (m_started && m_touches.touchesCancelled(viewTouches(touches, *this))) drawView();
}

void OpenGLRetouchView::touchModel(int touchId, int x, int y, EGLTouchType type, double time) {
  performInScope([this, touchId, x, y, type, time] {
    if (!checkCanvasAndDisplay()) return;
    callEngine("handling a touch", [&] { canvas()->onTouch(x, y, type, touchId, time); });
  });
}

void OpenGLRetouchView::cancelAllTouches() { m_touches.cancelAllTouches(platform::RunLoop::main().now()); }

void sendTouchToOpenGLView(int touchId, int x, int y, EGLTouchType type, double time) {
  if (OpenGLRetouchView* view = OpenGLRetouchView::live()) view->touchModel(touchId, x, y, type, time);
}

void CancelAllTouches() {
  if (OpenGLRetouchView* view = OpenGLRetouchView::live()) view->cancelAllTouches();
}
