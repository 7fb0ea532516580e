// The render loop's frames beside a job's GL work: never drawn at the same time, the frame that
// was due meanwhile comes at a later tick, and the views still take their places on every tick.
#include "ApplicationFixture.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ScreenStillness.h"
#include "platform/ui/View.h"

#include <future>
#include <thread>

namespace {

using ui::Color;

// The red of the pixel the window shows in the middle of the square.
int shownRed(ui::Window& window) { return window.readPixels()->pixel(20, 20)[0]; }

// A view that counts its layouts.
class CountedLayoutView : public ui::View {
 public:
  using ui::View::View;
  void layoutSubviews() override { ++layouts; }
  int layouts = 0;
};

// The process-wide GL lock held on a thread of its own, as a job's GL work holds it, for the
// length of the object.
class JobHoldingTheGLLock {
 public:
  JobHoldingTheGLLock()
      : m_job([this] {
          const GLViewLockScope glWork;
          m_held.set_value();
          m_release.get_future().wait();
        }) {
    m_held.get_future().wait();
  }
  ~JobHoldingTheGLLock() {
    m_release.set_value();
    m_job.join();
  }

 private:
  std::promise<void> m_held, m_release;
  std::thread m_job;
};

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
  auto* square = static_cast<CountedLayoutView*>(
      window.rootView().addSubview(std::make_unique<CountedLayoutView>(ui::Rect{0, 0, 40, 40})));
  square->setBackgroundColor(Color::rgb(255, 0, 0));
  tick();
  ASSERT_EQ(shownRed(window), 255);
  EXPECT_FALSE(application->owesFrame());

  square->setBackgroundColor(Color::rgb(0, 0, 255));
  square->setNeedsLayout();
  const int layoutsBefore = square->layouts;
  ui::ScreenStillness stillness;
  {
    const JobHoldingTheGLLock job;
    for (int look = 0; look < ui::ScreenStillness::kQuietLooks + 1; ++look) {
      tick();
      EXPECT_FALSE(stillness.look()) << "a screen that owes a frame is not still";
    }
    EXPECT_EQ(stillness.lastMotion(), ui::ScreenStillness::Motion::OwedComposite);
    EXPECT_TRUE(application->owesFrame());
    EXPECT_EQ(square->layouts, layoutsBefore + 1) << "laid out meanwhile, where touches find it";
  }
  EXPECT_EQ(shownRed(window), 255) << "no frame is drawn while the job's GL work runs";

  tick();
  EXPECT_EQ(shownRed(window), 0) << "the change waits for the frame after the job";
  EXPECT_FALSE(application->owesFrame());
}

}  // namespace
