// The application object: SDL's start and end, the main run loop, the window and the life-cycle events.
#pragma once

#include "platform/RunLoop.h"
#include "platform/ui/SdlEventTime.h"
#include "platform/ui/SdlTouchInput.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace ui {

class Application;

// Posted on the default notification centre with the application as object, after the
// delegate's method of the same moment.
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";

// The application's part of the life cycle; every method has an empty default.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  // file: the file the program was started with, when there was one.
  virtual void applicationDidFinishLaunching(Application&, const std::optional<std::string>& /*file*/) {}
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  // A file handed to the running program (dropped on its window), as a path.
  virtual void applicationOpenURL(Application&, const std::string& /*url*/) {}
};

// One at a time, made on the thread that becomes the main thread. It starts SDL's video once for
// the process (SDL_VIDEODRIVER chooses the driver; "offscreen" needs no display), installs a run loop on the
// given clock as the main one and translates SDL's events: focus lost and gained resign and
// become active, minimising and restoring enter the background and the foreground, a quit
// request terminates, a file dropped on the window is handed to the delegate; pointer, wheel and finger events become touches of the window;
// typed text and the editing keys go to the first responder (TextView); Ctrl+Z, Ctrl+Shift+Z,
// Ctrl+Y and Escape are key commands routed to the root controller's screens (routeKeyCommand).
class Application {
 public:
  enum class State { NotLaunched, Active, Inactive, Background, Terminated };

  // Null, logged, when SDL's video cannot start. The delegate must outlive the application.
  static std::unique_ptr<Application> create(ApplicationDelegate& delegate, platform::Clock& clock);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application of the process; null before create and after its end.
  static Application* sharedApplication();

  platform::RunLoop& runLoop() { return *m_runLoop; }
  State applicationState() const { return m_state; }
  ApplicationDelegate& delegate() { return m_delegate; }

  // The one window; the application owns it. The first one fixes the device profile (what the
  // setting leaves open, the scale included, comes from it) and with it the image suffixes.
  Window* window() const { return m_window.get(); }
  Window* setWindow(std::unique_ptr<Window> window);

  // The delegate's launch with the file (a delegate that makes the window here makes the first
  // one, which decides the device profile: nothing before it asks for the profile),
  // the launch notification, then active; from then on the window is drawn on the frame timer
  // whenever its views changed or animate.
  void launch(std::optional<std::string> file);
  // Lays out the window's views and draws and shows them when anything changed since the last frame.
  void displayIfNeeded();
  // Whether layers changed since the last frame was drawn: a shown window's next frame (or the one
  // skipped while a job's GL work ran) still has to show them.
  bool owesFrame() const;
  // The life-cycle steps. Each runs only from the state it leaves (resigning twice tells the
  // delegate once); entering the background resigns first, entering the foreground leaves the
  // application inactive until it becomes active.
  void resignActive();
  void becomeActive();
  void enterBackground();
  void enterForeground();
  // Resigns, tells the delegate and the observers, and ends run().
  void terminate();

  // Runs the main run loop until terminate.
  void run();

  // Hands the address to the desktop's program for its scheme: through the installed desktop
  // portal, else xdg-open (platform/DesktopOpener.h); when neither opens it, an alert over the
  // window says so. False, logged, only for an empty address; nobody waits for the answer.
  static bool openURL(const std::string& url);

 private:
  Application(ApplicationDelegate& delegate, platform::Clock& clock);
  void handleEvent(const SDL_Event& event);
  void post(const char* name);

  ApplicationDelegate& m_delegate;
  std::unique_ptr<platform::RunLoop> m_runLoop;
  std::unique_ptr<Window> m_window;
  std::unique_ptr<SdlTouchInput> m_touchInput;
  // Touches carry the time their input happened, not the time the loop took it.
  SdlEventTime m_eventTime;
  bool m_deviceTraitsFixed = false;
  std::shared_ptr<platform::Timer> m_displayTimer;
  // The layers' change count when the window was last considered for drawing; none at first.
  uint64_t m_shownChangeCount = ~uint64_t(0);
  State m_state = State::NotLaunched;
};

}  // namespace ui
