// The editing view's render loop: the 1/60 s main-run-loop timer, its tick, single draws and handing frames to the compositor.
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

#include <GLES2/gl2.h>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "platform/RunLoop.h"

namespace {

// Consecutive frames drawn by the ticks: the scheduled GL actions still run on every 30th.
int g_drawnFrames = 0;
constexpr int KScheduledActionsEveryFrames = 30;

}  // namespace

int OpenGLRetouchView::consecutiveDrawnFrames() { return g_drawnFrames; }

void OpenGLRetouchView::postToMain(std::function<void(OpenGLRetouchView&)> action) {
  std::weak_ptr<OpenGLRetouchView*> self = m_self;
  platform::RunLoop::main().performOnMainThread(
      [self, action = std::move(action)] {
        if (std::shared_ptr<OpenGLRetouchView*> view = self.lock()) action(**view);
      },
      false);
}

void OpenGLRetouchView::startAnimation() {
  if (!platform::RunLoop::isMainThread()) return postToMain([](OpenGLRetouchView& view) { view.startAnimation(); });
  becomeLive();
  if (m_timer) return;
  m_animationInterval = 1.0 / 60;
  scheduleTimer();
}

void OpenGLRetouchView::restartTimer() {
  if (!platform::RunLoop::isMainThread()) return postToMain([](OpenGLRetouchView& view) { view.restartTimer(); });
  if (m_timer) m_timer->invalidate();
  scheduleTimer();
}

void OpenGLRetouchView::stopAnimation() {
  if (!platform::RunLoop::isMainThread()) return postToMain([](OpenGLRetouchView& view) { view.stopAnimation(); });
  if (m_timer) m_timer->invalidate();
  m_timer.reset();
}

void OpenGLRetouchView::scheduleTimer() {
  m_timer = platform::RunLoop::main().scheduleTimer(m_animationInterval, true,
                                                    [this](platform::Timer&) { drawViewByTimer(); });
}

// Ticks draw only when the view has a canvas and the app is in the foreground. While
// g_ui_animation_counter is above zero, a tick also draws only if the editor reports its own
// animation in action.
void OpenGLRetouchView::drawViewByTimer() {
  if (m_canvas == nullptr || m_isApplicationInBackground) return;
  if (g_ui_animation_counter > 0 && !canvas()->isAnimationInAction()) return;
  // Both locks or none: a job holding either makes the frame skip, and the view lock is free
  // again when the tick returns.
  Scope scope = tryRenderScope();
  // tryRenderScope also fails when this thread already holds a scope, so a tick never runs inside
  // other scoped work. Without a complete framebuffer nothing is drawn.
  if (!scope || !m_frameBufferComplete) return;
  callEngine("drawing a frame", [this] {
    // The editor's timer is advanced before needsRedraw is asked, so changes that fall due at this
    // tick count toward this frame.
    canvas()->updateCanvasTimer(platform::RunLoop::main().now());
    const bool redraw = canvas()->needsRedraw();
    m_stepDueLater = canvas()->hasStepDueLater();
    if (redraw) {
      renderFrame();
      ++g_drawnFrames;
    } else {
      g_drawnFrames = 0;
    }
    // Worked example with no UI animation counted: redraw ticks 1 to 29 skip the scheduled
    // actions, and tick 30 runs them (30 % 30 == 0). An idle tick resets the count and runs them
    // every time.
    if (g_ui_animation_counter < 1 && (g_drawnFrames % KScheduledActionsEveryFrames == 0 || !redraw))
      canvas()->performScheduledGLActions();
  });
}

// The on-demand draw, for example after a touch. Unlike a tick, it neither advances the editor's
// timer nor counts frames. With no timer it still draws while a rotation is in action.
void OpenGLRetouchView::drawView() {
  if (!platform::RunLoop::isMainThread()) return postToMain([](OpenGLRetouchView& view) { view.drawView(); });
  if (!m_timer && !m_rotateInAction) return;
  if (m_isApplicationInBackground) return;
  // Here a null canvas also skips the draw, because canvas() would be used next.
  if (g_ui_animation_counter > 0 && (m_canvas == nullptr || !canvas()->isAnimationInAction())) return;
  Scope scope = tryRenderScope();
  if (!scope || !m_frameBufferComplete) return;
  callEngine("drawing a frame", [this] { renderFrame(); });
}

// present runs even when checkCanvasAndDisplay fails, so whatever the view's framebuffer holds is
// handed over.
void OpenGLRetouchView::renderFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  if (checkCanvasAndDisplay()) canvas()->processRedrawEvent();
  present();
}

void OpenGLRetouchView::present() {
  // The editor may leave another of its framebuffers bound.
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  // The caller's 2D texture binding is saved here and restored at the end.
  GLint boundTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  // A new texture is needed when none exists yet or the backing size changed, for example a
  // backing of 768x1024 after one of 1024x768.
  if (m_shownTexture == 0 || m_shownWidth != m_backingWidth || m_shownHeight != m_backingHeight) {
    replaceShownTexture();
  } else {
    glBindTexture(GL_TEXTURE_2D, m_shownTexture);
    // Copies from the framebuffer's origin into the existing texture and keeps its storage.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_shownWidth, m_shownHeight);
    // The compositor samples it from its own context: the copy must be complete first.
    glFinish();
    layer().setContentsTexture(m_shownTexture, true);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
}

// The layer is pointed at the new texture before the old one is deleted, so it is never left
// holding a deleted name.
void OpenGLRetouchView::replaceShownTexture() {
  const GLuint texture = newFrameTexture();
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, m_backingWidth, m_backingHeight, 0);
  glFinish();
  const GLuint previous = m_shownTexture;
  m_shownTexture = texture;
  m_shownWidth = m_backingWidth;
  m_shownHeight = m_backingHeight;
  layer().setContentsTexture(texture, true);
  if (previous != 0) glDeleteTextures(1, &previous);
}

// The texture is detached from the layer before it is deleted. Zero sizes make the next present
// allocate a fresh texture.
void OpenGLRetouchView::deleteShownTexture() {
  layer().setContentsTexture(0, false);
  if (m_shownTexture != 0) glDeleteTextures(1, &m_shownTexture);
  m_shownTexture = 0;
  m_shownWidth = m_shownHeight = 0;
}
