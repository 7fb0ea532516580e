// The controller on test cameras: preview, pixel and texture listeners, photos, positions and
// settings a camera lacks.
#include "CameraTestSupport.h"

#include "Retouch/ImagePicker/Camera/CameraPreviewView.h"
#include "platform/HeadlessGLContext.h"
#include "platform/PlatformImage.h"
#include "tests/support/CountedWakes.h"
#include "tests/support/VirtualMainRunLoop.h"
#include "tests/support/Watchdog.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace camera_test;

// The smallest preset: frames of 352 × 288.
constexpr int kCameraFramesQuality = 8;

// Counts the frames a pixel listener receives and keeps the last size and the four bytes of the
// middle pixel.
class CameraPixelRecorder final : public CaptureOutputDelegate {
 public:
  void captureOutput(char* pixels, int width, int height) override {
    ++frames;
    lastWidth = width;
    lastHeight = height;
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
    // The middle pixel's byte offset, taking 4 bytes per pixel and rows exactly width pixels long:
    // for 352 × 288 it is (144 × 352 + 176) × 4 = 203456.
    const size_t middle = (size_t(height / 2) * width + width / 2) * 4;
    middlePixel.assign(bytes + middle, bytes + middle + 4);
  }
  int frames = 0;
  int lastWidth = 0;
  int lastHeight = 0;
  std::vector<uint8_t> middlePixel;
};

// Reads the middle of each texture it is handed, in the controller's context, which is current
// while listeners are told.
class CameraTextureRecorder final : public CaptureOutputGLDelegate {
 public:
  void captureOutput(unsigned texture, int texWidth, int texHeight, int imgWidth, int imgHeight) override {
    ++frames;
    lastTexture = texture;
    lastTexWidth = texWidth;
    lastTexHeight = texHeight;
    lastImgWidth = imgWidth;
    lastImgHeight = imgHeight;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Zeroing first means an incomplete framebuffer leaves 0, 0, 0, 0 instead of the previous
    // frame's pixel.
    middlePixel.assign(4, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
      glReadPixels(texWidth / 2, texHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middlePixel.data());
    // Rebinding 0 and deleting the temporary framebuffer puts back the default binding in the
    // context the controller draws in.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
  }
  int frames = 0;
  unsigned lastTexture = 0;
  int lastTexWidth = 0;
  int lastTexHeight = 0;
  int lastImgWidth = 0;
  int lastImgHeight = 0;
  std::vector<uint8_t> middlePixel;
};

// Leaves the controller's texture listeners when it is first told of a frame.
class CameraTextureLeaver final : public CaptureOutputGLDelegate {
 public:
  // Holds the controller by reference, so the controller must outlive the leaver.
  explicit CameraTextureLeaver(CameraController& controller) : m_controller(controller) {}
  void captureOutput(unsigned, int, int, int, int) override {
    ++frames;
    // Removes itself from inside its own callback, which is the case the leaving test exercises.
    m_controller.deleteGLDelegate(this);
  }
  int frames = 0;

 private:
  CameraController& m_controller;
};

// Keeps both forms of a photo: the encoded JPEG with its metadata, and the first pixel and size of
// the raw pixel buffer.
class CameraPhotoRecorder final : public CapturePhotoDataDelegate {
 public:
  void capturePhoto(const std::vector<uint8_t>& data, platform::PropertyList::Dictionary& metaData) override {
    jpeg = data;
    jpegMetaData = metaData;
  }
  void capturePhoto(void* pixels, int width, int height, platform::PropertyList::Dictionary&) override {
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    // Only the first four bytes are copied, enough to tell the channel order apart.
    firstPixel.assign(bytes, bytes + 4);
    pixelWidth = width;
    pixelHeight = height;
  }
  std::vector<uint8_t> jpeg;
  platform::PropertyList::Dictionary jpegMetaData;
  std::vector<uint8_t> firstPixel;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

class CameraControllerFramesTest : public testing::Test {
 protected:
  // Runs whatever has been queued on the virtual main loop, which is where the queued callbacks
  // get to run.
  void pump() { runLoop.loop.runPending(); }
  bool waitFor(const std::function<bool()>& condition) {
    // Pumps between checks of the condition; each caller asserts on the result, so a false one
    // fails the test.
    return runUntil([this] { pump(); }, condition);
  }
  // The back camera running at the smallest preset.
  CameraController& startedController(platform::GLContext* context = nullptr) {
    CameraController& controller = *CameraController::getCameraControllerInstance();
    // A context is passed only when the test needs texture listeners.
    if (context)
      controller.initCapturingDeviceWithContext(context);
    else
      controller.initCapturingDevice();
    // The preset is set before capture starts, so the very first frames already come at 352 × 288.
    controller.setCapturingDeviceQuality(kCameraFramesQuality);
    controller.startCapturing();
    return controller;
  }
  // Listeners stay registered through frames already on their way; waits count whole frames.
  bool waitForFrames(const int& counter, int more) {
    // The target is fixed when the call is made and the counter is read by reference, so the given
    // number of frames must arrive after the call.
    const int target = counter + more;
    return waitFor([&] { return counter >= target; });
  }

  GLibCriticalsFailTest criticals;
  // Counts what the capture threads queue on the main loop.
  testsupport::CountedWakes* queued = nullptr;
  // The lambda runs while runLoop is being built; queued is declared earlier, so its nullptr
  // initialiser runs first and the assignment inside the lambda is kept, the pointer staying valid
  // as long as runLoop holds the object.
  testsupport::VirtualMainRunLoop runLoop{0, [this] {
                                            auto wakes = std::make_unique<testsupport::CountedWakes>();
                                            queued = wakes.get();
                                            return wakes;
                                          }()};
};

TEST_F(CameraControllerFramesTest, PixelListenersGetTheCameraColourWithTheRowAsWidth) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController();
  CameraPixelRecorder kept, removed;
  controller.addDelegate(&kept);
  controller.addDelegate(&removed);
  // Both listeners must have received frames before one is removed, so the removal is tested on a
  // listener that was really being told.
  ASSERT_TRUE(waitFor([&] { return kept.frames > 0 && removed.frames > 0; }));
  EXPECT_EQ(kept.lastWidth, 352);
  EXPECT_EQ(kept.lastHeight, 288);
  EXPECT_TRUE(bgrIs(kept.middlePixel.data(), kBackCameraColour));

  controller.deleteDelegate(&removed);
  // Counted only after deleteDelegate returns, so any frame reaching the removed listener from
  // then on would show.
  const int removedFrames = removed.frames;
  ASSERT_TRUE(waitForFrames(kept.frames, 3));
  EXPECT_EQ(removed.frames, removedFrames);
}

TEST_F(CameraControllerFramesTest, PreviewPlacesTheCameraPictureByItsGravity) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController();
  // A 352 × 288 picture in a view of 200 × 100: fitted it leaves the sides empty, filled or
  // stretched it covers them.
  const struct {
    int gravity;
    bool sideCovered;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    // A fresh host for each case, destroyed at the end of the iteration together with its preview.
    ui::View host(ui::Rect{{0, 0}, {200, 100}});
    controller.setVideoPreview(&host, c.gravity);
    ASSERT_EQ(host.subviews().size(), 1u);
    auto& preview = static_cast<CameraPreviewView&>(*host.subviews().front());
    // Waits until the preview has been handed its first frame.
    ASSERT_TRUE(waitFor([&] { return preview.frame() != nullptr; })) << c.gravity;
    const ui::Layer::BackingImage& backing = preview.layer().backingImage(1.0);
    ASSERT_FALSE(backing.empty());
    // The sample at (3, 50) falls in the empty side when fitted: the scale is min(200/352,
    // 100/288) ≈ 0.347, giving a picture about 122 wide with about 39 empty points on each side.
    const std::array<uint8_t, 4> middle = backing.picture->pixel(100, 50);
    const std::array<uint8_t, 4> side = backing.picture->pixel(3, 50);
    const std::array<int, 3> rgb = rgbOf(kBackCameraColour);
    EXPECT_NEAR(middle[0], rgb[0], 2) << c.gravity;
    EXPECT_NEAR(middle[1], rgb[1], 2) << c.gravity;
    EXPECT_NEAR(middle[2], rgb[2], 2) << c.gravity;
    // An empty side reads as fully transparent, and a covered one as opaque.
    EXPECT_EQ(side[3], c.sideCovered ? 255 : 0) << c.gravity;
  }
}

TEST_F(CameraControllerFramesTest, AnUnknownGravityAddsNoPreview) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController();
  ui::View host(ui::Rect{{0, 0}, {200, 100}});
  // Stderr is captured before the call so the logged failure can be searched for.
  testing::internal::CaptureStderr();
  controller.setVideoPreview(&host, 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed video gravity"), std::string::npos);
  EXPECT_TRUE(host.subviews().empty());
}

TEST_F(CameraControllerFramesTest, TextureListenersGetTheColourAndASizeChangeRemakesTheTextures) {
  // The context outlives the controller, which deletes its textures in it.
  const std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  ASSERT_TRUE(context);
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController(context.get());
  CameraTextureRecorder recorder;
  controller.addGLDelegate(&recorder);
  // Adding a texture listener sets up the GL components at once, before any frame arrives.
  EXPECT_TRUE(controller.hasGLComponents());
  ASSERT_TRUE(waitFor([&] { return recorder.frames > 0; }));
  EXPECT_EQ(recorder.lastTexWidth, 352);
  EXPECT_EQ(recorder.lastTexHeight, 288);
  EXPECT_EQ(recorder.lastImgWidth, 352);
  const std::array<int, 3> rgb = rgbOf(kBackCameraColour);
  // The texture reads back in R, G, B, A order with full alpha, while pixel listeners are checked
  // with bgrIs.
  EXPECT_EQ(recorder.middlePixel, (std::vector<uint8_t>{uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255}));

  controller.setCapturingDeviceQuality(7);
  // The wait is on the image width because frames at the old size may still arrive first.
  ASSERT_TRUE(waitFor([&] { return recorder.lastImgWidth == 640; }));
  EXPECT_EQ(recorder.lastTexWidth, 640);
  EXPECT_EQ(recorder.lastTexHeight, 480);
  EXPECT_EQ(controller.texWidth(), 640);
  EXPECT_EQ(recorder.middlePixel, (std::vector<uint8_t>{uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255}));

  // Removing the only texture listener releases the textures, and texWidth drops to 0.
  controller.deleteGLDelegate(&recorder);
  EXPECT_FALSE(controller.hasGLComponents());
  EXPECT_EQ(controller.texWidth(), 0);
  const int framesBefore = recorder.frames;
  // Adding the listener again rebuilds the textures at the current 640-wide size.
  controller.addGLDelegate(&recorder);
  EXPECT_TRUE(controller.hasGLComponents());
  ASSERT_TRUE(waitForFrames(recorder.frames, 1));
  EXPECT_GT(recorder.frames, framesBefore);
  EXPECT_EQ(recorder.lastTexWidth, 640);
}

TEST_F(CameraControllerFramesTest, TheLastTextureListenerLeavingWhileToldReleasesTheTexturesAfterwards) {
  const std::unique_ptr<platform::HeadlessGLContext> context = platform::HeadlessGLContext::create();
  ASSERT_TRUE(context);
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController(context.get());
  CameraTextureLeaver leaver(controller);
  controller.addGLDelegate(&leaver);
  // Releasing takes the frame lock that is held while listeners are told.
  const mendora_test::Watchdog watchdog("a texture listener leaving while told", std::chrono::seconds(30));
  ASSERT_TRUE(waitFor([&] { return leaver.frames > 0; }));
  // Exactly one frame, so once the leaver has removed itself it is never told again.
  EXPECT_EQ(leaver.frames, 1);
  // Checked after the callback returns, since the textures are released only once it is over.
  EXPECT_FALSE(controller.hasGLComponents());
  EXPECT_EQ(controller.texWidth(), 0);
}

TEST_F(CameraControllerFramesTest, APhotoComesAsJpegOfTheCameraColourAndAsPixelsInTheAskedOrder) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController();
  const std::array<int, 3> rgb = rgbOf(kBackCameraColour);
  // Format 0 exchanges red and blue: the pixels come as R, G, B, A; any other keeps B, G, R, A.
  const struct {
    int dataFormat;
    int firstByte;
  } cases[] = {{0, rgb[0]}, {1, rgb[2]}};
  for (const auto& c : cases) {
    CameraPhotoRecorder photo;
    // The photo comes back asynchronously, and the wait below needs both the JPEG and the pixel
    // callback.
    controller.takeAPhoto(&photo, c.dataFormat);
    ASSERT_TRUE(waitFor([&] { return !photo.jpeg.empty() && !photo.firstPixel.empty(); })) << c.dataFormat;
    const std::shared_ptr<platform::PlatformImage> image =
        platform::PlatformImage::fromEncodedData(photo.jpeg.data(), photo.jpeg.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 352);
    EXPECT_EQ(image->height(), 288);
    // (176, 144) is the middle of a 352 × 288 picture.
    const std::array<uint8_t, 4> middle = image->pixel(176, 144);
    // A wider tolerance, 6, than for raw pixels, 2, because JPEG encoding shifts colours slightly.
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(middle[channel], rgb[channel], 6) << channel;
    EXPECT_EQ(photo.jpegMetaData["PixelWidth"].intValue(), 352);
    EXPECT_EQ(photo.pixelWidth, 352);
    EXPECT_EQ(photo.pixelHeight, 288);
    EXPECT_NEAR(photo.firstPixel[0], c.firstByte, 2) << c.dataFormat;
    EXPECT_NEAR(photo.firstPixel[1], rgb[1], 2) << c.dataFormat;
  }
}

TEST_F(CameraControllerFramesTest, PositionsFollowTheCameraList) {
  {
    ScopedTestCameras cameras({kBackCameraColour});
    CameraController& controller = startedController();
    EXPECT_TRUE(controller.hasCameraAtPosition(CameraController::kBackCamera));
    // With only the back camera installed, every other position asked about is absent.
    for (int position : {0, 2, 3, -1}) EXPECT_FALSE(controller.hasCameraAtPosition(position)) << position;
    EXPECT_EQ(controller.getCapturingDevicePosition(), CameraController::kBackCamera);
    EXPECT_EQ(controller.getCapturingDeviceQuality(), kCameraFramesQuality);
  }
  ScopedTestCameras cameras({kBackCameraColour, kFrontCameraColour});
  CameraController& controller = startedController();
  // Changing position while capturing keeps the controller capturing.
  controller.setCapturingDevicePosition(CameraController::kFrontCamera);
  EXPECT_EQ(controller.getCapturingDevicePosition(), CameraController::kFrontCamera);
  EXPECT_TRUE(controller.isCapturing());
  CameraPixelRecorder recorder;
  controller.addDelegate(&recorder);
  // Frames of the back camera already posted may come first.
  ASSERT_TRUE(waitFor([&] { return recorder.frames > 0 && bgrIs(recorder.middlePixel.data(), kFrontCameraColour); }));
  // Frames from the front camera keep the preset set for the back one.
  EXPECT_EQ(recorder.lastWidth, 352);
}

TEST_F(CameraControllerFramesTest, SettingsACameraLacksAreLoggedAndAnswerTheirDefaults) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController();
  const struct {
    std::function<void()> set;
    const char* line;
  } setters[] = {
      {[&] { controller.setFocusMode(1); }, "Failed to set focus mode: not supported"},
      {[&] { controller.setFlashMode(1); }, "Failed to set flash mode: not supported"},
      {[&] { controller.setExposureMode(1); }, "Failed to set exposure mode: not supported"},
      {[&] { controller.setTorchMode(1); }, "Failed to set torch mode: not supported"},
      {[&] { controller.setWhiteBalanceMode(1); }, "Failed to set white balance mode: not supported"},
  };
  for (const auto& setter : setters) {
    // Capturing for each setter separately checks every message on its own.
    testing::internal::CaptureStderr();
    setter.set();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(setter.line), std::string::npos) << setter.line;
  }
  EXPECT_FALSE(controller.isFlashSuported());
  EXPECT_FALSE(controller.isTorchSuported());
  EXPECT_FALSE(controller.isFlashActive());
  EXPECT_FALSE(controller.isWhiteBalanceSuported(1));
  EXPECT_FALSE(controller.isFocusPointOfInterestSupported());
  EXPECT_FLOAT_EQ(controller.getTorchLevel(), 0);
  // One capture spans all five getters, each of which is expected to log its own line while
  // returning the value shown.
  testing::internal::CaptureStderr();
  EXPECT_EQ(controller.getFocusMode(), 1);
  EXPECT_EQ(controller.getFlashMode(), 2);
  EXPECT_EQ(controller.getExposureMode(), 0);
  EXPECT_EQ(controller.getTorchMode(), 2);
  EXPECT_EQ(controller.getWhiteBalanceMode(), 1);
  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* line : {"Bad focus mode", "Bad flash mode", "Failed exposure mode", "Failed torch mode",
                           "Failed white balance"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(CameraControllerFramesTest, FramesPostedBeforeTheControllerIsReleasedReachNothing) {
  ScopedTestCameras cameras({kBackCameraColour});
  CameraController& controller = startedController();
  ui::View host(ui::Rect{{0, 0}, {40, 30}});
  controller.setVideoPreview(&host, 1);
  CameraPixelRecorder recorder;
  // The listener and preview are attached before release, so they are what the pending delivery
  // would reach.
  controller.addDelegate(&recorder);
  // The newest frame's delivery waits on the main run loop while it does not run (one at a time:
  // the loop has not run since the camera started).
  ASSERT_TRUE(queued->waitForCount(1)) << "no frame was queued";
  // Releasing the instance while the newest frame's delivery is still queued, then pumping, lets
  // that delivery run after the controller is gone.
  CameraController::releaseCameraControllerInstance();
  pump();
  EXPECT_EQ(recorder.frames, 0);
  // The preview stays in the host, which owns it, yet it never received a frame.
  EXPECT_EQ(static_cast<CameraPreviewView&>(*host.subviews().front()).frame(), nullptr);
}

}  // namespace
