// The program's editing screen as the root of a real window, with the main loop drawing the window at 60 frames a second, for the benchmarks that measure what a person sees.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

// The compositor's frame times (drawing the layer tree and handing it to the window) and the main
// loop's intervals between frames (which also hold the editing view's own render tick), in ms.
struct FrameTimes {
  std::vector<double> compositor;
  std::vector<double> interval;
};

// What the main loop does with the coming frame.
enum class FrameStep { Untimed, Timed, Stop };

class EditingScreenWindow {
 public:
  using WallClock = std::chrono::steady_clock;

  // The window's root controller is the editing screen; its host does nothing, as a window
  // manager with no other screen to show.
  EditingScreenWindow(ui::Application& application, ui::Window& window) : m_application(application), m_window(window) {
    registerPhotoEditorSessionTypes();
    registerImageProviderSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
  }
  ~EditingScreenWindow() { closeScreen(); }
  EditingScreenWindow(const EditingScreenWindow&) = delete;
  EditingScreenWindow& operator=(const EditingScreenWindow&) = delete;

  // A new screen with its engine context in the window context's share group; false when its GL
  // start-up did not finish within a minute.
  bool startScreen() {
    ui::Window& window = m_window;
    // Inside a navigation controller, as in the program: the root menu pushes and presents the
    // save-and-share screens through it.
    auto screen = std::make_unique<RetouchViewController>(
        m_host, [&window] { return window.glContext().createSharedContext(); });
    m_screen = screen.get();
    m_window.setRootViewController(std::make_unique<ui::NavigationController>(std::move(screen)));
    return runUntil([this] { return m_screen->isOpenGLInitializationFinished() && isIdle(); });
  }
  // Lets every job end, then destroys the editor and the screen, as leaving the screen does.
  void closeScreen() {
    if (m_screen == nullptr) return;
    runUntil([this] { return isIdle(); });
    {
      // The editor goes before the view whose display it keeps; a provider gives its blobs back
      // through the editor.
      OpenGLRetouchView::Scope scope = m_screen->retouchView()->tryScope();
      m_screen->setImageProvider(nullptr);
      destroyPhotoEditor();
    }
    m_screen->retouchView()->stopAnimation();
    m_window.setRootViewController(nullptr);
    m_screen = nullptr;
  }

  RetouchViewController& screen() { return *m_screen; }
  OpenGLRetouchView& view() { return *m_screen->retouchView(); }
  bool isIdle() const { return m_screen->runningJobs() == 0 && m_screen->retouchView()->pendingScopedWork() == 0; }

  // Runs the main loop, drawing the window every 1/60 s, as long as step (run on the main thread
  // before each frame, with the frame's number) does not answer Stop; the frames it answered
  // Timed are timed. afterDraw, when given, runs after drawing and before the frame is shown.
  FrameTimes runFrames(const std::function<FrameStep(int frame)>& step,
                       const std::function<void(WallClock::time_point drawn)>& afterDraw = nullptr) {
    FrameTimes times;
    platform::RunLoop& loop = m_application.runLoop();
    std::optional<WallClock::time_point> previous;
    int frame = 0;
    std::shared_ptr<platform::Timer> timer = loop.scheduleTimer(1.0 / 60, true, [&](platform::Timer& self) {
      const WallClock::time_point start = WallClock::now();
      const FrameStep what = step(frame++);
      if (what == FrameStep::Stop) {
        self.invalidate();
        loop.stop();
        return;
      }
      const WallClock::time_point drawStart = WallClock::now();
      m_window.render();
      const WallClock::time_point drawn = WallClock::now();
      if (afterDraw) afterDraw(drawn);
      const WallClock::time_point presentStart = WallClock::now();
      m_window.present();
      if (what == FrameStep::Timed) {
        if (previous) times.interval.push_back(milliseconds(*previous, start));
        times.compositor.push_back(milliseconds(drawStart, drawn) + milliseconds(presentStart, WallClock::now()));
        previous = start;
      } else {
        previous.reset();
      }
    });
    loop.run();
    return times;
  }
  // Draws frames until done answers true (checked before each frame); false after a minute.
  bool runUntil(const std::function<bool()>& done) {
    const WallClock::time_point deadline = WallClock::now() + std::chrono::minutes(1);
    bool reached = false;
    runFrames([&](int) {
      reached = done();
      return reached || WallClock::now() > deadline ? FrameStep::Stop : FrameStep::Untimed;
    });
    return reached;
  }

  static double milliseconds(WallClock::time_point from, WallClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  }

 private:
  class Host : public EditingScreenHost {
   public:
    void imageWasOpened() override {}
    bool imageOpenedFromGallery() override { return false; }
    void setImageOpenedFromGallery(bool) override {}
    void pushWorkViewController() override {}
    bool checkIfSessionIsGoigBeRemoved() override { return false; }
    void returnToStartScreen() override {}
  };

  ui::Application& m_application;
  ui::Window& m_window;
  Host m_host;
  RetouchViewController* m_screen = nullptr;
};
