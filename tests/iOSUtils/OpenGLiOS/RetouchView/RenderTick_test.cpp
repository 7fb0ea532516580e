// The render tick: drawn frames, the scheduled GL actions every 30th drawn frame or at once when idle, the panel-animation gate, busy locks.
#include "RetouchViewTest.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace mendora_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::vector<std::string> kDrawing{"redraw", "performScheduledGLActions"};

std::vector<std::string> repeated(const std::string& call, int times) { return std::vector<std::string>(times, call); }

// Runs body on another thread while the test's thread waits, and answers what body returned.
template <typename Body>
auto onOtherThread(Body body) {
  return std::async(std::launch::async, body).get();
}

TEST_F(RetouchViewTest, ThirtyDrawnTicksRunTheScheduledActionsOnceOnTheThirtiethAndAnIdleTickAtOnce) {
  view->startAnimation();
  // The count of drawn frames belongs to the process: idle ticks start it from 0.
  desktop->wantsRedraw = false;
  tick();
  tick();
  ASSERT_EQ(OpenGLRetouchView::consecutiveDrawnFrames(), 0);
  desktop->wantsRedraw = true;
  RecordingTool::clearCalls();
  for (int i = 0; i < 29; ++i) tick();
  EXPECT_EQ(takeCalls(kDrawing), repeated("redraw", 29));
  EXPECT_EQ(OpenGLRetouchView::consecutiveDrawnFrames(), 29);

  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("redraw", "performScheduledGLActions"));

  desktop->wantsRedraw = false;
  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("performScheduledGLActions")) << "nothing to draw: actions at once";
  EXPECT_EQ(OpenGLRetouchView::consecutiveDrawnFrames(), 0);

  desktop->wantsRedraw = true;
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_EQ(takeCalls(kDrawing).back(), "performScheduledGLActions") << "the count starts again after an idle tick";
}

TEST_F(RetouchViewTest, APanelAnimationLetsOnlyEditorAnimationsDrawAndRunsNoScheduledActions) {
  view->startAnimation();
  g_ui_animation_counter = 1;
  desktop->animating = true;
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_EQ(takeCalls(kDrawing), repeated("redraw", 30)) << "drawn, but never the scheduled actions";

  desktop->animating = false;
  const double canvasTime = editor->editor.getCanvasTime();
  tick();
  EXPECT_THAT(takeCalls({"redraw", "performScheduledGLActions", "needsRedraw"}), IsEmpty());
  EXPECT_EQ(editor->editor.getCanvasTime(), canvasTime) << "the tick did not even take the locks";

  g_ui_animation_counter = 0;
  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("redraw"));
}

TEST_F(RetouchViewTest, ABusyGLMutexSkipsTheFrameAndTheTickLeavesTheViewLockFree) {
  view->startAnimation();
  std::promise<void> held;
  std::promise<void> done;
  std::promise<bool> viewLockFree;
  std::thread engineWork([&] {
    // Engine work that takes the GL mutex alone, as the tools' own scopes do.
    GLViewLockScope glMutex;
    held.set_value();
    done.get_future().wait();
    // The GL mutex is recursive: this thread's scope needs only the view lock.
    viewLockFree.set_value(view->tryScope().isHeld());
  });
  held.get_future().wait();
  const double canvasTime = editor->editor.getCanvasTime();
  tick();
  tick();
  EXPECT_THAT(takeCalls(kDrawing), IsEmpty());
  EXPECT_EQ(editor->editor.getCanvasTime(), canvasTime);
  done.set_value();
  EXPECT_TRUE(viewLockFree.get_future().get());
  engineWork.join();

  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("redraw")) << "the next tick draws again";
}

TEST_F(RetouchViewTest, ABusyViewLockSkipsTheFrame) {
  view->startAnimation();
  HeldScope job(*view);
  tick();
  EXPECT_THAT(takeCalls(kDrawing), IsEmpty());
  job.release();
  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("redraw"));
}

TEST_F(RetouchViewTest, TheTimerDrawsOnlyWhileItRunsAndNotInTheBackground) {
  tick();
  EXPECT_THAT(takeCalls(kDrawing), IsEmpty()) << "no timer yet";
  view->startAnimation();
  EXPECT_DOUBLE_EQ(view->animationInterval(), 1.0 / 60);
  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("redraw"));

  view->setIsApplicationInBackground(true);
  tick();
  EXPECT_THAT(takeCalls(kDrawing), IsEmpty());
  view->setIsApplicationInBackground(false);

  // A job stops the timer by posting the stop; it lands on the main thread's next pass.
  onOtherThread([&] { view->stopAnimation(); });
  EXPECT_TRUE(view->isAnimating());
  tick();
  EXPECT_FALSE(view->isAnimating());
  RecordingTool::clearCalls();
  tick();
  EXPECT_THAT(takeCalls(kDrawing), IsEmpty());

  onOtherThread([&] { view->restartTimer(); });
  tick();
  tick();
  EXPECT_THAT(takeCalls(kDrawing), ElementsAre("redraw"));
}

// The layer shows a copy of the frame, never the framebuffer a job may draw into: what a job
// draws there stays off the screen, which keeps the last whole frame until the next tick.
TEST_F(RetouchViewTest, TheLayerShowsACopyOfTheLastWholeFrameThatAJobDrawingIntoTheFramebufferLeavesAlone) {
  EXPECT_EQ(view->layer().contentsTexture(), 0u);
  view->startAnimation();
  tick();
  const unsigned shown = view->layer().contentsTexture();
  ASSERT_NE(shown, 0u);
  EXPECT_NE(shown, view->framebufferTexture());
  EXPECT_TRUE(view->layer().contentsTextureFlipped());
  const int width = view->backingWidth(), height = view->backingHeight();
  std::vector<uint8_t> frame;
  {
    OpenGLRetouchView::Scope scope = view->tryScope();
    frame = readTexturePixels(view->framebufferTexture(), width, height);
    EXPECT_TRUE(readTexturePixels(shown, width, height) == frame) << "the shown texture holds the frame drawn";
  }

  const std::vector<uint8_t> jobFrame = onOtherThread([&] {
    OpenGLRetouchView::Scope scope = view->blockingScope();
    fillTexture(view->framebufferTexture(), kJobColour);
    return readTexturePixels(view->framebufferTexture(), width, height);
  });
  ASSERT_TRUE(jobFrame != frame);
  OpenGLRetouchView::Scope scope = view->tryScope();
  EXPECT_EQ(view->layer().contentsTexture(), shown);
  EXPECT_TRUE(readTexturePixels(shown, width, height) == frame) << "the job's drawing stays off the screen";
}

}  // namespace
}  // namespace mendora_test
