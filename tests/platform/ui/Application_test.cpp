// Application life cycle: delegate calls and notifications in order, from calls and from SDL's events.
#include "ApplicationFixture.h"

#include "platform/NotificationCenter.h"
#include "tests/support/SdlMouseEvent.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records the delegate's calls and the notifications, in one list, in the order they came.
class RecordingDelegate : public ui::ApplicationDelegate {
 public:
  // Subscribes to all six life-cycle notifications with this object as observer. Each one appends
  // its name to the same log as the delegate calls, so the relative order of the two kinds of
  // entry can be checked.
  RecordingDelegate() {
    for (const char* name : {ui::kApplicationDidFinishLaunchingNotification, ui::kApplicationWillResignActiveNotification,
                             ui::kApplicationDidBecomeActiveNotification, ui::kApplicationDidEnterBackgroundNotification,
                             ui::kApplicationWillEnterForegroundNotification, ui::kApplicationWillTerminateNotification}) {
      platform::NotificationCenter::defaultCenter().addObserver(
          this, name, [this](const platform::Notification& n) { log.push_back(n.name); });
    }
  }
  // Drops every observation made with this object as observer, so later notifications do not reach
  // a destroyed log.
  ~RecordingDelegate() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

  void applicationDidFinishLaunching(ui::Application&, const std::optional<std::string>& file) override {
    // "-" stands for a launch without a file.
    log.push_back("launch " + file.value_or("-"));
  }
  void applicationWillResignActive(ui::Application&) override { log.push_back("resign"); }
  void applicationDidBecomeActive(ui::Application&) override { log.push_back("active"); }
  void applicationDidEnterBackground(ui::Application&) override { log.push_back("background"); }
  void applicationWillEnterForeground(ui::Application&) override { log.push_back("foreground"); }
  void applicationWillTerminate(ui::Application&) override { log.push_back("terminate"); }

  std::vector<std::string> log;
};

// Members are destroyed in reverse order, so the application goes before the delegate and clock it
// was created with.
class ApplicationLifeCycle : public ::testing::Test {
 protected:
  ApplicationLifeCycle() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@2", 1);
  }
  // Stops the test when the application could not be created.
  void SetUp() override { ASSERT_TRUE(application); }

  platform::VirtualClock clock;
  RecordingDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
};

// Each step only acts from the state it leaves, so repeated or out-of-place calls leave no entry
// in the log. Every delegate entry in the expected log is followed by its notification.
TEST_F(ApplicationLifeCycle, StepsRunOnlyFromTheStateTheyLeaveAndNotifyAfterTheDelegate) {
  using State = ui::Application::State;
  application->launch("/photos/a.jpg");
  EXPECT_EQ(application->applicationState(), State::Active);
  // Already active, so nothing is logged.
  application->enterForeground();  // not in the background: nothing
  application->enterBackground();  // resigns first
  // Already in the background, so nothing is logged.
  application->enterBackground();
  EXPECT_EQ(application->applicationState(), State::Background);
  application->becomeActive();  // from the background the foreground comes first
  application->enterForeground();
  // Out of the background but not yet active. The next becomeActive supplies the "active" entry
  // that follows "foreground" in the log.
  EXPECT_EQ(application->applicationState(), State::Inactive);
  application->becomeActive();
  // Terminating from Active resigns first, which gives the final "resign" entry; the second
  // terminate does nothing.
  application->terminate();
  application->terminate();
  EXPECT_EQ(application->applicationState(), State::Terminated);
  EXPECT_EQ(delegate.log, (std::vector<std::string>{
                              "launch /photos/a.jpg", "ApplicationDidFinishLaunchingNotification", "active",
                              "ApplicationDidBecomeActiveNotification", "resign", "ApplicationWillResignActiveNotification",
                              "background", "ApplicationDidEnterBackgroundNotification", "foreground",
                              "ApplicationWillEnterForegroundNotification", "active", "ApplicationDidBecomeActiveNotification",
                              "resign", "ApplicationWillResignActiveNotification", "terminate",
                              "ApplicationWillTerminateNotification"}));
}

TEST_F(ApplicationLifeCycle, SdlFocusAndQuitEventsDriveTheLifeCycleAndEndTheRunLoop) {
  application->launch(std::nullopt);
  auto push = [](uint32_t type, uint8_t windowEvent) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
  };
  // Focus lost resigns and focus gained becomes active. The quit then resigns and terminates,
  // which shows in the expected log as a second resign followed by terminate.
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  push(SDL_QUIT, 0);
  application->run();  // returns because the quit event terminates
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"launch -", "ApplicationDidFinishLaunchingNotification", "active",
                                                    "ApplicationDidBecomeActiveNotification", "resign",
                                                    "ApplicationWillResignActiveNotification", "active",
                                                    "ApplicationDidBecomeActiveNotification", "resign",
                                                    "ApplicationWillResignActiveNotification", "terminate",
                                                    "ApplicationWillTerminateNotification"}));
}

// While the application lives, it is the shared application and its run loop is the main loop,
// with the test's thread counted as the main thread. Resetting it clears both.
TEST_F(ApplicationLifeCycle, TheApplicationInstallsTheMainRunLoopForItsLife) {
  EXPECT_EQ(ui::Application::sharedApplication(), application.get());
  EXPECT_EQ(&platform::RunLoop::main(), &application->runLoop());
  EXPECT_TRUE(platform::RunLoop::isMainThread());
  application.reset();
  EXPECT_EQ(ui::Application::sharedApplication(), nullptr);
  EXPECT_FALSE(platform::RunLoop::hasMain());
}

// SDL's mouse events reach the window's views as touches through the run loop.
using ApplicationInput = uitest::ApplicationTest;

// The target covers window x 50–150 and y 20–80, and the recorder fills it. The click at (60, 30)
// lands inside both, and the deepest view, the recorder, gets the touches.
TEST_F(ApplicationInput, MouseClicksFromSdlsQueueReachTheViewUnderThePointer) {
  ui::Window& window = openWindow({200, 100});
  application->launch(std::nullopt);
  ui::View* target = window.rootView().addSubview(std::make_unique<ui::View>(ui::Rect{50, 20, 100, 60}));
  // Only begin and end are overridden; the phases pointer must be set before any touch arrives.
  struct Recorder : ui::View {
    std::vector<ui::TouchPhase>* phases;
    void touchesBegan(const ui::TouchSet&) override { phases->push_back(ui::TouchPhase::Began); }
    void touchesEnded(const ui::TouchSet&) override { phases->push_back(ui::TouchPhase::Ended); }
  };
  std::vector<ui::TouchPhase> phases;
  auto recorder = std::make_unique<Recorder>();
  recorder->phases = &phases;
  recorder->setFrame({0, 0, 100, 60});
  target->addSubview(std::move(recorder));
  // A press and a release are queued, to be handled together when the loop runs pending work.
  for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 60, event.button.y = 30;
    SDL_PushEvent(&event);
  }
  application->runLoop().runPending();
  EXPECT_EQ(phases, (std::vector<ui::TouchPhase>{ui::TouchPhase::Began, ui::TouchPhase::Ended}));
}

// A click whose release the loop took late (a slow frame kept it busy) keeps its own length: the
// touches carry the times SDL stamped on the events, on the loop's clock.
TEST_F(ApplicationInput, TouchesCarryTheTimesTheirEventsHappened) {
  ui::Window& window = openWindow({200, 100});
  application->launch(std::nullopt);
  struct Recorder : ui::View {
    std::vector<double>* times;
    void touchesBegan(const ui::TouchSet& touches) override { times->push_back(touches.front()->timestamp); }
    void touchesEnded(const ui::TouchSet& touches) override { times->push_back(touches.front()->timestamp); }
  };
  std::vector<double> times;
  auto recorder = std::make_unique<Recorder>();
  recorder->times = &times;
  recorder->setFrame({0, 0, 200, 100});
  window.rootView().addSubview(std::move(recorder));
  const uint32_t ticks = SDL_GetTicks();
  // The press is 700 ms old and the release 580 ms old, so the events are 0.12 s apart.
  for (auto [type, ago] : {std::pair{SDL_MOUSEBUTTONDOWN, 700u}, std::pair{SDL_MOUSEBUTTONUP, 580u}}) {
    SDL_Event event = testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, 60, 30);
    // Added as it is: a push would stamp it with the tick count of now.
    event.common.timestamp = ticks - ago;
    ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
  }
  // With times taken as now minus each event's age, moving the clock to 3 places the press at
  // about 2.3 rather than below the clock's start.
  clock.advance(3);
  application->runLoop().runPending();
  ASSERT_EQ(times.size(), 2u);
  // Each event's age is read when the loop takes it, a tick or so apart.
  EXPECT_NEAR(times[1] - times[0], 0.12, 0.06);
  // The release happened at least 0.58 s before the loop's current time.
  EXPECT_LE(times[1], clock.now() - 0.58);
}

}  // namespace
