// The camera screen in a window on test cameras: what it shows, its buttons and its turns.
#include "CameraTestSupport.h"

#include "Retouch/ImagePicker/Camera/CameraPickerController.h"
#include "Retouch/ImagePicker/Camera/CameraPreviewView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using namespace camera_test;

// A phone held sideways, as a person holds it to take a picture.
constexpr ui::Size kCameraScreenWindow{568, 320};

// Each test opens a window of kCameraScreenWindow with an empty view controller as its root, and
// the camera screen is presented from that root. Fixture members such as criticals and language
// are destroyed only after TearDown returns, so the GLib handler stays installed while the
// application shuts down.
class CameraPickerControllerTest : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    // openWindow returns a reference, and its address is kept for advance, tap and render.
    window = &openWindow(kCameraScreenWindow);
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
  }
  void TearDown() override {
    // The pointer is dropped before the application is reset so that nothing reaches the window
    // afterwards.
    window = nullptr;
    application.reset();
  }

  // The screen is presented without animation, and 0.5 s of virtual time lets the presentation and
  // first layout finish. The returned reference stays valid only while the presenter holds the
  // screen.
  CameraPickerController& presentCameraScreen() {
    auto screen = std::make_unique<CameraPickerController>();
    CameraPickerController& shown = *screen;
    presenter->presentViewController(std::move(screen), false);
    advance(0.5);
    return shown;
  }
  // The virtual clock is moved first, then pending run loop work runs, then layout is done.
  // advance(0) runs only the pending work and the layout.
  void advance(double seconds) {
    clock.advance(seconds);
    application->runLoop().runPending();
    window->rootView().layoutIfNeeded();
  }
  bool waitFor(const std::function<bool()>& condition) {
    // Each round pumps without moving the virtual clock, because frames come on the wall clock. It
    // gives up with false at runUntil's wall-clock bound, which is 10 s scaled by load.
    return runUntil([this] { advance(0); }, condition);
  }
  static CameraPreviewView* previewOf(CameraPickerController& screen) {
    const auto& subviews = screen.cameraView()->subviews();
    // The camera view's first subview is taken to be the preview. Before any subview exists the
    // result is nullptr.
    return subviews.empty() ? nullptr : static_cast<CameraPreviewView*>(subviews.front().get());
  }
  // The preview's newest frame is of the camera's colour.
  bool waitForPreviewColour(CameraPickerController& screen, uint32_t colour) {
    // The centre pixel of the newest frame is sampled at offset (height/2)·bytesPerRow +
    // (width/2)·4. For example, a 640×480 frame with 2560 bytes a row gives 240·2560 + 320·4 =
    // 615680. The check is false while there is no preview or no frame yet.
    return waitFor([&] {
      CameraPreviewView* preview = previewOf(screen);
      if (!preview || !preview->frame()) return false;
      const platform::CaptureFrame& frame = *preview->frame();
      return bgrIs(&frame.pixels[size_t(frame.height / 2) * frame.bytesPerRow + size_t(frame.width / 2) * 4], colour);
    });
  }
  // Only direct subviews of the screen's view that are buttons are collected, in subview order.
  // The tests rely on that order: the switch comes last, and cancel comes last when there is no
  // switch.
  static std::vector<ui::Button*> buttonsOf(CameraPickerController& screen) {
    std::vector<ui::Button*> buttons;
    for (const auto& subview : screen.view().subviews())
      if (auto* button = dynamic_cast<ui::Button*>(subview.get())) buttons.push_back(button);
    return buttons;
  }
  void tap(ui::View& view) {
    // The view's centre is converted into window coordinates.
    const ui::Point at = view.convertPoint({view.bounds().midX(), view.bounds().midY()}, nullptr);
    window->touchDispatcher().touchBegan(0, at, clock.now());
    // Touch 0 ends 0.05 s after it began, and 1 s is then run so the button's action takes effect.
    window->touchDispatcher().touchEnded(0, at, clock.now() + 0.05);
    advance(1.0);
  }

  // A GLib critical or error raised at any point in the test fails it when this member is
  // destroyed.
  GLibCriticalsFailTest criticals;
  testsupport::ScopedEnvironment language{"LANGUAGE", "en"};
  ui::Window* window = nullptr;
  ui::ViewController* presenter = nullptr;
};

// With only a back camera, the screen shows two buttons and hides the navigation bar, and the
// switch action keeps the back camera capturing. The rendered window is saved and compared with
// the "camera_screen" golden image.
TEST_F(CameraPickerControllerTest, ShowsTheBackCameraWithCancelAndShutterButNoSwitchWithoutAFrontCamera) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraPickerController& screen = presentCameraScreen();
  ASSERT_TRUE(waitForPreviewColour(screen, kBackCameraColour));
  EXPECT_TRUE(screen.isNavigationBarHidden());
  EXPECT_EQ(buttonsOf(screen).size(), 2u);

  // This is the process-wide instance, and ScopedTestCameras releases it when the test ends.
  CameraController& controller = *CameraController::getCameraControllerInstance();
  screen.rotateCameraBtnPress();
  EXPECT_EQ(controller.getCapturingDevicePosition(), CameraController::kBackCamera);
  EXPECT_TRUE(controller.isCapturing());

  window->render();
  const std::shared_ptr<platform::PlatformImage> picture = window->readPixels();
  ASSERT_TRUE(picture);
  picture->writePNG(outputPath("camera_screen.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "camera_screen"));
}

TEST_F(CameraPickerControllerTest, TheSwitchTurnsToTheFrontCameraAndBack) {
  ScopedTestCameras cameras({kBackCameraColour, kFrontCameraColour});
  CameraPickerController& screen = presentCameraScreen();
  ASSERT_TRUE(waitForPreviewColour(screen, kBackCameraColour));
  const std::vector<ui::Button*> buttons = buttonsOf(screen);
  ASSERT_EQ(buttons.size(), 3u);
  ui::Button& switchButton = *buttons.back();
  // The switch is the third button, and its right edge is 36 points in from the window's edge: 568
  // − 36 = 532.
  EXPECT_EQ(switchButton.frame().maxX(), std::floor(kCameraScreenWindow.width - 36));
  window->render();
  // This picture is only written for inspection and is never compared.
  if (const std::shared_ptr<platform::PlatformImage> picture = window->readPixels())
    picture->writePNG(outputPath("camera_screen_two_cameras.png"));

  // Each tap must bring the other camera's colour to the preview centre.
  tap(switchButton);
  EXPECT_TRUE(waitForPreviewColour(screen, kFrontCameraColour));
  tap(switchButton);
  EXPECT_TRUE(waitForPreviewColour(screen, kBackCameraColour));
}

TEST_F(CameraPickerControllerTest, WithoutAnyCameraTheScreenShowsItsButtonsOverNothing) {
  ScopedTestCameras cameras({});
  // Stderr is captured only around the presentation, where the controller reports that it could
  // not set a position.
  testing::internal::CaptureStderr();
  CameraPickerController& screen = presentCameraScreen();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to set camera position"), std::string::npos);
  EXPECT_EQ(buttonsOf(screen).size(), 2u);
  CameraController& controller = *CameraController::getCameraControllerInstance();
  EXPECT_FALSE(controller.device());
  EXPECT_FALSE(controller.isCapturing());
  screen.rotateCameraBtnPress();
  // With no device, the switch action leaves the position at 0.
  EXPECT_EQ(controller.getCapturingDevicePosition(), 0);
}

TEST_F(CameraPickerControllerTest, CancelReleasesTheCameraAndDismissesTheScreen) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraPickerController& screen = presentCameraScreen();
  ASSERT_TRUE(waitForPreviewColour(screen, kBackCameraColour));
  const std::vector<ui::Button*> buttons = buttonsOf(screen);
  ASSERT_EQ(buttons.size(), 2u);
  // Cancel is the last of the two buttons, and tapping it leaves the presenter with nothing
  // presented.
  tap(*buttons.back());
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  // The controller asked for now is a new one, without a session.
  EXPECT_EQ(CameraController::getCameraControllerInstance()->getCapturingDeviceQuality(), -1);
}

// For each orientation, the camera view gets a rotation by the given angle. For example,
// LandscapeLeft (−π/2) gives a ≈ 0 and b = −1. Its frame stays equal to the screen view's bounds.
// The duration is 0, and the transform is read straight after the call.
TEST_F(CameraPickerControllerTest, TheCameraViewTurnsAgainstTheInterface) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraPickerController& screen = presentCameraScreen();
  const struct {
    ui::InterfaceOrientation orientation;
    double angle;
  } cases[] = {
      {ui::InterfaceOrientation::Portrait, 0},
      {ui::InterfaceOrientation::PortraitUpsideDown, -std::numbers::pi},
      {ui::InterfaceOrientation::LandscapeLeft, -std::numbers::pi / 2},
      {ui::InterfaceOrientation::LandscapeRight, std::numbers::pi / 2},
  };
  for (const auto& c : cases) {
    screen.willAnimateRotationToInterfaceOrientation(c.orientation, 0);
    const ui::AffineTransform& turn = screen.cameraView()->transform();
    // The tolerance of 1e-9 is needed because cos(π/2) is not exactly 0 in double. The
    // orientation's number is printed on failure.
    EXPECT_NEAR(turn.a, std::cos(c.angle), 1e-9) << int(c.orientation);
    EXPECT_NEAR(turn.b, std::sin(c.angle), 1e-9) << int(c.orientation);
    EXPECT_EQ(screen.cameraView()->frame(), screen.view().bounds()) << int(c.orientation);
  }
}

}  // namespace
