// The editing view in a real window under SDL's offscreen driver: a fitted picture on screen, the window kept live while a job holds the engine's locks, and never a job's texture on screen.
#include "RetouchViewTest.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "platform/ui/Application.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/ToolUserInterface.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace mendora_test {
namespace {

using WallClock = std::chrono::steady_clock;

// Sanitizers slow the software rasteriser and every lock.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kFramesInOneSecond = 20;
#else
constexpr int kFramesInOneSecond = 30;
#endif

class RetouchViewWindow : public testing::Test {
 protected:
  static constexpr int kPictureWidth = 256;
  static constexpr int kPictureHeight = 192;

  RetouchViewWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 1);
    application = ui::Application::create(delegate, clock);
  }

  void SetUp() override {
    ASSERT_TRUE(application);
    window = application->setWindow(ui::Window::create("editing view", {320, 240}));
    ASSERT_TRUE(window);
    registerPhotoEditorSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    auto owned = std::make_unique<OpenGLRetouchView>(ui::Rect{0, 0, 320, 240}, window->glContext().createSharedContext());
    view = static_cast<OpenGLRetouchView*>(window->rootView().addSubview(std::move(owned)));
    {
      OpenGLRetouchView::Scope scope = view->tryScope();
      ASSERT_TRUE(scope);
      editor.emplace();
      answers.emplace(editor->ui, view->context());
    }
    view->setCanvas(&editor->editor);
    view->startGL({320, 240});
    OpenGLRetouchView::Scope scope = view->tryScope();
    std::vector<uint8_t> pixels = opaquePatternPixels(kPictureWidth, kPictureHeight);
    ImageSplit split(kPictureWidth, kPictureHeight, 512);
    split.setPixelsInRect(pixels.data(), 0, 0, kPictureWidth, kPictureHeight, 0, false, nullptr, false);
    editor->editor.onNewImageLoaded(&split, static_cast<PhotoEditorImageTransform::Transform>(0));
    split.discardTexturesAndUndoFiles();
  }

  void TearDown() override {
    if (!view) return;
    view->stopAnimation();
    OpenGLRetouchView::Scope scope = view->tryScope();
    answers.reset();
    if (editor) editor->editor.getLayerArray()->clear();
    editor.reset();
    installPhotoEditorToolFactory(nullptr);
  }

  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application;
  ui::Window* window = nullptr;
  OpenGLRetouchView* view = nullptr;
  std::optional<TestPhotoEditor> editor;
  std::optional<ToolUserInterface> answers;
};

TEST_F(RetouchViewWindow, TheCompositorShowsTheEditorsFrameWithThePictureFitted) {
  view->startAnimation();
  view->drawView();
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  if (const char* folder = std::getenv("MENDORA_TEST_OUTPUT")) frame->writePNG(std::string(folder) + "/editing_view.png");
  // The picture (pixel (x, y) = (x, y, 7x + 3y)) fills the 4:3 view: its centre lands on the view's.
  const auto centre = frame->pixel(160, 120);
  EXPECT_NEAR(centre[0], kPictureWidth / 2, 3);
  EXPECT_NEAR(centre[1], kPictureHeight / 2, 3);
  const auto nearTopLeft = frame->pixel(20, 20);
  EXPECT_LT(nearTopLeft[0], centre[0]) << "the picture's left is on the left";
  EXPECT_LT(nearTopLeft[1], centre[1]) << "and its first row at the top";
}

// Wall time is the behaviour under test here: one second of a job holding the locks.
TEST_F(RetouchViewWindow, TheWindowStaysLiveWhileAJobHoldsTheEngineLocksForASecond) {
  platform::RunLoop& loop = application->runLoop();
  std::atomic<bool> jobHolds{false};
  int framesWhileHeld = 0;
  double longestTurn = 0;
  // One turn of the main loop at display rate: the editing view's render tick, then the
  // compositor's frame, as the application's timers run them in one pass.
  std::shared_ptr<platform::Timer> frames = loop.scheduleTimer(1.0 / 60, true, [&](platform::Timer&) {
    const WallClock::time_point start = WallClock::now();
    const bool held = jobHolds;
    view->drawViewByTimer();
    window->render();
    window->present();
    if (!held) return;
    ++framesWhileHeld;
    longestTurn = std::max(longestTurn, std::chrono::duration<double>(WallClock::now() - start).count());
  });
  EGLint jobEglError = EGL_SUCCESS;
  GLenum jobGlError = GL_NO_ERROR;
  std::thread job([&] {
    OpenGLRetouchView::Scope scope = view->blockingScope();
    jobHolds = true;
    // Engine work in the engine's context, as a removal draws into a framebuffer of its own.
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const WallClock::time_point end = WallClock::now() + std::chrono::seconds(1);
    while (WallClock::now() < end) {
      glClearColor(0.2f, 0.4f, 0.6f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glFinish();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    jobGlError = glGetError();
    jobEglError = eglGetError();
    jobHolds = false;
    scope.release();
    loop.stop();
  });
  loop.run();
  job.join();
  frames->invalidate();

  RecordProperty("frames_while_held", framesWhileHeld);
  RecordProperty("longest_turn_us", static_cast<int>(longestTurn * 1e6));
  EXPECT_GE(framesWhileHeld, kFramesInOneSecond);
  EXPECT_LE(longestTurn, 0.1);
  EXPECT_EQ(jobEglError, EGL_SUCCESS);
  EXPECT_EQ(jobGlError, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(eglGetError(), EGL_SUCCESS);
}

// The window's pixels as the compositor left them, top row first.
std::vector<uint8_t> windowPixels(ui::Window& window) {
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  std::vector<uint8_t> pixels(static_cast<size_t>(frame->pixelWidth()) * frame->pixelHeight() * 4);
  frame->copyRGBA(pixels.data(), frame->pixelWidth() * 4);
  return pixels;
}

bool showsJobColour(const std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i] == kJobColour.r && pixels[i + 1] == kJobColour.g && pixels[i + 2] == kJobColour.b) return true;
  return false;
}

// Under load: a job paints the editor's framebuffer in a colour the editor never draws and
// rebuilds it at other sizes, round after round, while the main thread draws the view and
// composites the whole window frame after frame. The layer never names the framebuffer's texture
// nor a deleted one, and every frame composited while the job holds the view is the last whole one.
TEST_F(RetouchViewWindow, TheScreenNeverShowsATextureAJobDrawsIntoOrDeletesWhileItComposites) {
  constexpr int kRounds = 24;
  const ui::Size sizes[] = {{320, 240}, {200, 150}, {288, 216}};
  // The round whose colour the job has drawn while it holds the view; 0 when it holds nothing.
  std::atomic<int> heldRound{0};
  std::atomic<int> framesComposited{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> jobWaitedTooLong{false};
  // The job's steps each wait for the main thread to composite that many frames meanwhile.
  auto composited = [&](int frames) {
    const int target = framesComposited + frames;
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(30));
    while (framesComposited < target) {
      if (stop) return false;
      if (deadline.passed()) {
        jobWaitedTooLong = true;
        stop = true;
        return false;
      }
      std::this_thread::yield();
    }
    return true;
  };
  std::thread job([&] {
    for (int round = 1; round <= kRounds && composited(2); ++round) {
      OpenGLRetouchView::Scope scope = view->blockingScope();
      fillTexture(view->framebufferTexture(), kJobColour);
      heldRound = round;
      bool going = composited(2);
      if (going && round % 2 == 0) {
        view->updateOpenGLContentWithSize(sizes[round % 3]);
        fillTexture(view->framebufferTexture(), kJobColour);
        going = composited(2);
      }
      heldRound = 0;
      if (!going) break;
    }
    stop = true;
  });

  view->startAnimation();
  std::vector<uint8_t> lastWholeFrame;
  int framesWhileHeld = 0;
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(120));
  while (!stop) {
    if (deadline.passed()) {
      ADD_FAILURE() << "the job's " << kRounds << " rounds did not end within " << deadline.waitedSeconds() << " s";
      break;
    }
    const int held = heldRound;
    view->drawView();
    window->exposed();
    window->render();
    const unsigned shown = view->layer().contentsTexture();
    const std::vector<uint8_t> pixels = windowPixels(*window);
    std::string fault;
    if (shown == view->framebufferTexture()) fault = "the layer names the framebuffer's texture";
    else if (shown != 0 && !glIsTexture(shown)) fault = "the layer names a deleted texture";
    else if (showsJobColour(pixels)) fault = "the screen shows what the job drew";
    else if (held != 0 && pixels != lastWholeFrame) fault = "a frame shown while the job holds the view is not the last whole one";
    if (!fault.empty()) {
      ADD_FAILURE() << fault << " (frame " << framesComposited << ", round " << held << " held)";
      break;
    }
    if (held == 0) lastWholeFrame = pixels;
    else ++framesWhileHeld;
    window->present();
    ++framesComposited;
  }
  stop = true;
  job.join();
  EXPECT_FALSE(jobWaitedTooLong) << "the main thread stopped compositing";
  EXPECT_GE(framesWhileHeld, 2 * kRounds) << "the rounds ended early";
}

}  // namespace
}  // namespace mendora_test
