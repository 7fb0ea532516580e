// The plug-in's window resized with its photo open, also while a job holds the editing view: the photo comes back fitted between the bars of the size the view then really has.
#include <algorithm>

#include "SendalixViewControllerEditFixture.h"
#include "platform/ui/TransitionCoordinator.h"
#include "tests/support/HeldScope.h"

namespace sendalix_view_controller_test {
namespace {

constexpr int KSendalixFittedPhotoSide = 200;

struct SendalixPhotoExtent {
  float left, top, right, bottom;
};

class SendalixViewControllerWindowSizeTest : public SendalixViewControllerEditTest {
 protected:
  // Where the square photo lies on the view's framebuffer (a pixel a point).
  SendalixPhotoExtent photoExtent() {
    OpenGLRetouchView::Scope scope = controller->glView()->tryScope();
    EXPECT_TRUE(scope);
    if (!scope) return {};
    const vect2<float> topLeft = getPhotoEditor()->imageToScreen(0, 0);
    const vect2<float> bottomRight = getPhotoEditor()->imageToScreen(KSendalixFittedPhotoSide, KSendalixFittedPhotoSide);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }

  // The window's resize as the window delivers it to its root controller; the controller's delayed
  // notices come once the clock has moved on.
  void resizeWindow(const ui::Size& size) {
    ui::TransitionCoordinator coordinator(0);
    controller->viewWillTransitionToSize(size, coordinator);
    coordinator.run([&] {
      controller->view().setFrame({0, 0, size.width, size.height});
      controller->view().layoutIfNeeded();
    });
  }
  // The window's next frames: its views laid out, the main loop's time moved on.
  bool settle() {
    return pumpUntil([this] {
      controller->view().layoutIfNeeded();
      return controller->runningJobs() == 0 && controller->glView()->pendingScopedWork() == 0 &&
             platform::RunLoop::main().pendingPerformRequests(controller.get()) == 0;
    });
  }
};

TEST_F(SendalixViewControllerWindowSizeTest, ThePhotoIsFittedForEverySizeAlsoOneTheViewGetsWhileAJobHoldsIt) {
  const std::string path = folder.file("square.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(path, KSendalixFittedPhotoSide, KSendalixFittedPhotoSide));
  ASSERT_TRUE(start(path) && opened());
  // A landscape window, where the bars limit a square photo.
  const ui::Size landscape{400, 300};
  resizeWindow(landscape);
  ASSERT_TRUE(settle());
  const SendalixPhotoExtent fittedFirst = photoExtent();
  // What the bars take of the height (nothing where the recording root menu sets no margins).
  const double barsTogether = landscape.height - (fittedFirst.bottom - fittedFirst.top);
  ASSERT_GE(barsTogether, 0) << "the photo, opened in a portrait window, is fitted to the landscape one";

  // Each while a job holds the view: smaller than the view's square, larger than it (its framebuffer
  // must grow behind the job), and smaller again.
  const ui::Size sizes[] = {{360, 240}, {640, 440}, {500, 320}};
  // The view's square only grows: made at load for the phone's larger side.
  double side = 480;
  for (const ui::Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    {
      testsupport::HeldScope job(*controller->glView());
      resizeWindow(size);
      mainLoop.advanceByFrames(0.5);
    }
    ASSERT_TRUE(settle());
    side = std::max({side, size.width, size.height});
    EXPECT_EQ(controller->glView()->backingWidth(), side);
    const SendalixPhotoExtent fitted = photoExtent();
    EXPECT_NEAR((fitted.left + fitted.right) / 2, side / 2, 1) << "centred across";
    EXPECT_NEAR(fitted.bottom - fitted.top, size.height - barsTogether, 1) << "as tall as the bars allow";
    EXPECT_GE(fitted.top, (side - size.height) / 2) << "inside the window";
    EXPECT_LE(fitted.bottom, (side + size.height) / 2) << "inside the window";
  }
}

}  // namespace
}  // namespace sendalix_view_controller_test
