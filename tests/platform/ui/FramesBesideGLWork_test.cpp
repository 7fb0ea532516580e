// The render loop's frames beside a job's GL work: never drawn at the same time, and the frame
// that was due meanwhile comes at a later tick.
#include "ApplicationFixture.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

#include <future>
#include <thread>

namespace {

using ui::Color;

// The red of the pixel the window shows in the middle of the square.
int shownRed(ui::Window& window) { return window.readPixels()->pixel(20, 20)[0]; }

class FramesBesideGLWork : public uitest::ApplicationTest {
 protected:
  // One turn of the display timer.
  void tick() {
    clock.advance(ui::Animator::kFrameInterval);
    application->runLoop().runPending();
  }
};

TEST_F(FramesBesideGLWork, AFrameDueWhileAJobHoldsTheGLLockIsDrawnAtTheNextTickAfterIt) {
  ui::Window& window = openWindow({40, 40});
  application->launch(std::nullopt);
  ui::View* square = window.rootView().addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 40, 40}));
  square->setBackgroundColor(Color::rgb(255, 0, 0));
  tick();
  ASSERT_EQ(shownRed(window), 255);

  square->setBackgroundColor(Color::rgb(0, 0, 255));
  std::promise<void> held, release;
  std::thread job([&] {
    const GLViewLockScope glWork;
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  tick();
  tick();
  release.set_value();
  job.join();
  EXPECT_EQ(shownRed(window), 255) << "no frame is drawn while the job's GL work runs";

  tick();
  EXPECT_EQ(shownRed(window), 0) << "the change waits for the frame after the job";
}

}  // namespace
