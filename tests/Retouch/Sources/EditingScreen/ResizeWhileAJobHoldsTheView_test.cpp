// A window resized while a job holds the editing view: the photo comes back fitted between the bars of the size the view then really has.
#include "EditingScreenTest.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "tests/support/HeldScope.h"

namespace editing_screen_test {
namespace {

constexpr int KPhotoSide = 200;

struct Extent {
  float left, top, right, bottom;
};

class ResizeWhileAJobHoldsTheView : public EditingScreenTest {
 protected:
  // Where the square photo lies on the view's framebuffer (a pixel a point).
  Extent photoExtent() {
    OpenGLRetouchView::Scope scope = screen->retouchView()->tryScope();
    EXPECT_TRUE(scope);
    if (!scope) return {};
    const vect2<float> topLeft = getPhotoEditor()->imageToScreen(0, 0);
    const vect2<float> bottomRight = getPhotoEditor()->imageToScreen(KPhotoSide, KPhotoSide);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }

  // The window's resize as the window delivers it to the screen on top.
  void resizeWindow(const ui::Size& size) {
    ui::TransitionCoordinator coordinator(0);
    screen->viewWillTransitionToSize(size, coordinator);
    coordinator.run([&] {
      host.navigation.view().setFrame({0, 0, size.width, size.height});
      host.navigation.view().layoutIfNeeded();
    });
  }

  // Runs only what was sent to the main loop, without moving its clock, until nothing waits: what
  // waits for a later time (a retry) does not run, as when the job ends within it.
  bool runSentWorkUntilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      mainLoop.loop.runPending();
      if (screen->retouchView()->pendingScopedWork() == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(ResizeWhileAJobHoldsTheView, ThePhotoIsFittedForTheFramebufferOfTheNewSize) {
  startScreen();
  const std::string path = temporaryFile("square.jpg");
  writeJpeg(path, KPhotoSide, KPhotoSide);
  ASSERT_TRUE(screen->openImageFromURL(path));
  ASSERT_TRUE(pumpUntil([this] { return screen->getImageWasOpened(); }) && pumpUntilIdle());
  // A landscape window, where the bars limit a square photo.
  const ui::Size landscape{400, 300};
  resizeWindow(landscape);
  ASSERT_TRUE(pumpUntilIdle());
  const Extent fittedFirst = photoExtent();
  // What the bars take of the height (nothing where the screen's menu draws none).
  const double barsTogether = landscape.height - (fittedFirst.bottom - fittedFirst.top);

  // Wider than the view's square: its framebuffer must grow.
  const ui::Size grown{640, 440};
  {
    testsupport::HeldScope job(*screen->retouchView());
    resizeWindow(grown);
  }
  ASSERT_TRUE(runSentWorkUntilIdle());
  // Then time passes: nothing later may undo the fit.
  ASSERT_TRUE(pumpUntilIdle());

  const double side = std::max(grown.width, grown.height);
  EXPECT_EQ(screen->retouchView()->backingWidth(), side);
  const Extent fitted = photoExtent();
  EXPECT_NEAR((fitted.left + fitted.right) / 2, side / 2, 1) << "centred across";
  EXPECT_NEAR(fitted.bottom - fitted.top, grown.height - barsTogether, 1) << "as tall as the bars allow";
  EXPECT_GE(fitted.top, (side - grown.height) / 2) << "inside the window";
}

}  // namespace
}  // namespace editing_screen_test
