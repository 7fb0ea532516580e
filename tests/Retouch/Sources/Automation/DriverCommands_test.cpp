// The scripted driver's command lines: what each becomes, what is refused with a reason, the markers'
// ledger, the buttons' timing and the wait for a still screen.
#include "Retouch/Sources/Automation/DriverCommands.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "Retouch/Sources/Automation/DriverInput.h"
#include "platform/RunLoop.h"
#include "platform/TestMarkers.h"
#include "platform/ui/ScreenStillness.h"
#include "platform/ui/View.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace driver_commands_test {
namespace {

using automation::MarkerLedger;
using automation::parseDriverCommand;

struct LineCase {
  const char* line;
  size_t steps;  // 0: refused
};

void PrintTo(const LineCase& lineCase, std::ostream* stream) { *stream << '"' << lineCase.line << '"'; }

class DriverCommandLines : public testing::TestWithParam<LineCase> {};

TEST_P(DriverCommandLines, BecomeStepsOrAReason) {
  MarkerLedger markers;
  automation::DriverPresses presses;
  const automation::DriverCommand command = parseDriverCommand(GetParam().line, markers, presses);
  EXPECT_EQ(command.steps.size(), GetParam().steps);
  EXPECT_EQ(command.error.empty(), GetParam().steps != 0) << command.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriverCommandLines,
    testing::Values(LineCase{"open /tmp/a photo.jpg", 1}, LineCase{"open", 0}, LineCase{"menu 3", 1},
                    LineCase{"menu", 0}, LineCase{"menu three", 0}, LineCase{"action 32", 1},
                    LineCase{"action 15 64 0", 1}, LineCase{"action 15 64 0 1", 0}, LineCase{"action 1.5x", 0},
                    LineCase{"image-point 10 20", 1}, LineCase{"image-point 10", 0},
                    // Down and up: the pointer moves there first.
                    LineCase{"mouse-down 1 2", 2}, LineCase{"mouse-up 1 2 right", 2}, LineCase{"mouse-down 1 2 middle", 0},
                    LineCase{"mouse-move 1 2", 1},
                    // A release may be stamped as held for a while after the press; a stall keeps the loop busy.
                    LineCase{"mouse-up 1 2 held 0.2", 2}, LineCase{"mouse-up 1 2 right held 0.2", 2},
                    LineCase{"mouse-up 1 2 held -1", 0}, LineCase{"mouse-up 1 2 held", 0}, LineCase{"mouse-down 1 2 held 0.2", 0},
                    LineCase{"stall 0.5", 1}, LineCase{"stall 11", 0}, LineCase{"stall -1", 0}, LineCase{"stall", 0},
                    // To the start, down, the moves a frame apart (made as they are due), a frame and up.
                    LineCase{"drag 0 0 30 0 3", 5}, LineCase{"drag 0 0 30 0 3 right", 5}, LineCase{"drag 0 0 30 0 0", 0},
                    LineCase{"drag 0 0 1 1 1000000000", 5}, LineCase{"drag 0 0 1 1 1e10", 0},
                    LineCase{"drag 0 0 30 0 2.5", 0},
                    // Numbers that no cast to int, float or an enumeration could hold are refused.
                    LineCase{"menu inf", 0}, LineCase{"menu nan", 0}, LineCase{"menu 1e300", 0}, LineCase{"menu 2.5", 0},
                    LineCase{"action -inf", 0}, LineCase{"action 15 nan 0", 0}, LineCase{"image-point 1e300 0", 0},
                    LineCase{"mouse-move 0 -1e300", 0}, LineCase{"mouse-down nan 0", 0}, LineCase{"wheel 5 5 1e300", 0},
                    LineCase{"wheel 5 5 0.5", 0}, LineCase{"wait-frames inf", 0}, LineCase{"drag 0 0 inf 0 3", 0},
                    LineCase{"drag 0 0 30", 0}, LineCase{"wheel 5 5 -2", 2}, LineCase{"wheel 5 5", 0},
                    LineCase{"click 3 4", 4}, LineCase{"click 3", 0}, LineCase{"click 3 nan", 0},
                    LineCase{"click-text Continue", 4}, LineCase{"click-text", 0},
                    LineCase{"control-point Object Removal", 1}, LineCase{"control-point", 0},
                    LineCase{"click-tag 4005", 4}, LineCase{"click-tag", 0}, LineCase{"click-tag 4005.5", 0},
                    LineCase{"click-tag undo", 0}, LineCase{"wait-marker removal done", 1},
                    LineCase{"wait-marker", 0}, LineCase{"wait-text The photo could not be saved.", 1},
                    LineCase{"wait-text", 0}, LineCase{"wait-text-gone object removal", 1}, LineCase{"wait-text-gone", 0}, LineCase{"wait-frames 3", 1}, LineCase{"wait-frames -1", 0},
                    LineCase{"window-size 800 600", 1}, LineCase{"window-size 800", 0}, LineCase{"window-size 0 600", 0},
                    LineCase{"wait-window-size 800 600", 1}, LineCase{"wait-window-size 800", 0},
                    LineCase{"wait-window-size 800 0", 0}, LineCase{"wait-window-size 800.5 600", 0},
                    LineCase{"wait-idle", 1}, LineCase{"wait-still", 1}, LineCase{"wait-animations", 1}, LineCase{"screenshot /tmp/s.png", 1}, LineCase{"quit", 1},
                    LineCase{"undo", 1}, LineCase{"redo", 1}, LineCase{"process-image", 1},
                    LineCase{"restore-session", 1}, LineCase{"print-can-restore", 1}, LineCase{"flush-cache", 1},
                    LineCase{"fly 1 2", 0}));

TEST(DriverWaits, AMarkerPrintedBeforeItsWaitCountsOnceForEachPrinting) {
  MarkerLedger markers;
  automation::DriverPresses presses;
  markers.record("loaded");
  markers.record("loaded");
  const automation::DriverCommand wait = parseDriverCommand("wait-marker loaded", markers, presses);
  ASSERT_EQ(wait.steps.size(), 1u);
  EXPECT_TRUE(wait.steps[0](false));
  EXPECT_TRUE(parseDriverCommand("wait-marker loaded", markers, presses).steps[0](false));
  const automation::DriverCommand third = parseDriverCommand("wait-marker loaded", markers, presses);
  EXPECT_FALSE(third.steps[0](true)) << "both printings are taken";
  EXPECT_FALSE(parseDriverCommand("wait-marker load", markers, presses).steps[0](false)) << "only the whole marker counts";
  markers.record("loaded");
  EXPECT_TRUE(third.steps[0](true));
}

TEST(DriverWaits, FramesCountOnlyFrameTicks) {
  MarkerLedger markers;
  automation::DriverPresses presses;
  const automation::DriverCommand wait = parseDriverCommand("wait-frames 2", markers, presses);
  ASSERT_EQ(wait.steps.size(), 1u);
  EXPECT_FALSE(wait.steps[0](false)) << "a call right after the previous step is no frame";
  EXPECT_FALSE(wait.steps[0](true));
  EXPECT_TRUE(wait.steps[0](true));
  EXPECT_TRUE(parseDriverCommand("wait-frames 0", markers, presses).steps[0](false));
}

// The pointer motions waiting in SDL's queue, in window pixels.
std::vector<std::pair<int, int>> takeMotions() {
  std::vector<std::pair<int, int>> motions;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) == 1)
    motions.emplace_back(event.motion.x, event.motion.y);
  return motions;
}

TEST(DriverDrag, MakesOneMoveEachFrameOnTheLineToTheEnd) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  MarkerLedger markers;
  automation::DriverPresses presses;
  automation::DriverCommand drag = parseDriverCommand("drag 10 20 40 80 3", markers, presses);
  ASSERT_EQ(drag.steps.size(), 5u);
  EXPECT_TRUE(drag.steps[0](false));
  EXPECT_TRUE(drag.steps[1](false));
  SDL_FlushEvent(SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(takeMotions(), (std::vector<std::pair<int, int>>{{10, 20}}));
  automation::DriverStep& moves = drag.steps[2];
  EXPECT_FALSE(moves(false)) << "the first move waits for a frame";
  EXPECT_FALSE(moves(true));
  EXPECT_FALSE(moves(true));
  EXPECT_TRUE(moves(true));
  EXPECT_EQ(takeMotions(), (std::vector<std::pair<int, int>>{{20, 40}, {30, 60}, {40, 80}}));

  // A billion moves: each frame makes the one that is due, nothing is made ahead.
  automation::DriverCommand longDrag = parseDriverCommand("drag 0 0 1000000000 0 1000000000", markers, presses);
  ASSERT_EQ(longDrag.steps.size(), 5u);
  EXPECT_FALSE(longDrag.steps[2](true));
  EXPECT_FALSE(longDrag.steps[2](true));
  EXPECT_EQ(takeMotions(), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
  SDL_Quit();
}

// The button events waiting in SDL's queue: whether each is a press, and its stamp.
std::vector<std::pair<bool, uint32_t>> takeButtonEvents() {
  std::vector<std::pair<bool, uint32_t>> events;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) == 1)
    events.emplace_back(event.type == SDL_MOUSEBUTTONDOWN, event.common.timestamp);
  return events;
}

// Runs the steps as the driver does, a frame apart, until the last has finished; false when that
// takes longer than any click may.
bool runDriverSteps(std::vector<automation::DriverStep>& steps) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (auto& step : steps)
    for (bool frameTick = false; !step(frameTick); frameTick = true) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  return true;
}

// A click is a person's: however late a slow frame lets the driver push the release, the release
// is stamped the same short time after its own press, and a held release is timed from the press
// of its own button.
TEST(DriverButtons, AClickAndAHeldReleaseAreTimedFromTheirOwnPress) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  MarkerLedger markers;
  automation::DriverPresses presses;
  automation::DriverCommand click = parseDriverCommand("click 3 4", markers, presses);
  ASSERT_EQ(click.steps.size(), 4u);
  EXPECT_TRUE(click.steps[0](false) && click.steps[1](false) && click.steps[2](false));
  // A slow frame between the press and the next step.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(click.steps[3](true));
  std::vector<std::pair<bool, uint32_t>> events = takeButtonEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].first && !events[1].first);
  EXPECT_EQ(events[1].second - events[0].second, 100u) << "the release stamped a tenth of a second after the press";

  // On a quick machine the release waits for its time rather than being stamped ahead of now.
  click = parseDriverCommand("click 3 4", markers, presses);
  ASSERT_TRUE(runDriverSteps(click.steps));
  events = takeButtonEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].second - events[0].second, 100u);

  // A right press a while after the left one: the left release is still timed from the left press.
  std::vector<automation::DriverStep> steps;
  for (const char* line : {"mouse-down 1 2", "stall 0.05", "mouse-down 1 2 right", "mouse-up 1 2 held 0.25"})
    for (automation::DriverStep& step : parseDriverCommand(line, markers, presses).steps) steps.push_back(std::move(step));
  ASSERT_TRUE(runDriverSteps(steps));
  events = takeButtonEvents();
  ASSERT_EQ(events.size(), 3u);
  ASSERT_GE(events[1].second - events[0].second, 50u) << "the presses are apart, so the release shows which one it follows";
  EXPECT_EQ(events[2].second - events[0].second, 250u);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Quit();
}

// The driver's error markers while the object lives.
class DriverErrors {
 public:
  DriverErrors() {
    platform::setTestMarkerObserver([this](const std::string& marker) {
      if (marker.rfind("driver error: ", 0) == 0) errors.push_back(marker);
    });
  }
  ~DriverErrors() { platform::setTestMarkerObserver(nullptr); }
  DriverErrors(const DriverErrors&) = delete;
  DriverErrors& operator=(const DriverErrors&) = delete;

  std::vector<std::string> errors;
};

// A release of a button this driver has not pressed (or has released already) is refused as a
// driver error, held or not, and no release reaches the window.
TEST(DriverButtons, AReleaseWithoutItsPressIsADriverErrorAndPushesNothing) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const struct {
    std::vector<const char*> before;  // lines performed first, their events taken
    const char* release;
  } cases[] = {{{}, "mouse-up 1 2"},
               {{}, "mouse-up 1 2 right"},
               {{}, "mouse-up 1 2 held 0.1"},
               {{"mouse-down 1 2 right"}, "mouse-up 1 2"},
               {{"mouse-down 1 2", "mouse-up 1 2"}, "mouse-up 1 2"},
               {{"click 1 2"}, "mouse-up 1 2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.release);
    MarkerLedger markers;
    automation::DriverPresses presses;
    for (const char* line : c.before) {
      automation::DriverCommand command = parseDriverCommand(line, markers, presses);
      ASSERT_TRUE(runDriverSteps(command.steps)) << line;
    }
    takeButtonEvents();
    DriverErrors errors;
    automation::DriverCommand release = parseDriverCommand(c.release, markers, presses);
    ASSERT_TRUE(runDriverSteps(release.steps));
    EXPECT_TRUE(takeButtonEvents().empty());
    EXPECT_EQ(errors.errors, std::vector<std::string>{"driver error: mouse-up needs the button's mouse-down before it"});
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Quit();
}

// wait-still over a run loop on a virtual clock: what keeps a screen moving on its own is started,
// and the wait must not end before it has stopped, nor long after.
struct StillnessCase {
  const char* name;
  // Starts the motion on the view; it stops by itself after movingSeconds.
  void (*start)(ui::View& view);
  double movingSeconds;
};

void PrintTo(const StillnessCase& stillnessCase, std::ostream* stream) { *stream << stillnessCase.name; }

class DriverWaitStill : public testing::TestWithParam<StillnessCase> {
 protected:
  // Runs the wait a frame at a time; the seconds until it ended, or nullopt within the limit.
  std::optional<double> secondsUntilStill(double limit) {
    MarkerLedger markers;
    automation::DriverPresses presses;
    automation::DriverCommand wait = parseDriverCommand("wait-still", markers, presses);
    EXPECT_EQ(wait.steps.size(), 1u);
    const double start = main.clock.now();
    if (wait.steps[0](false)) return 0.0;
    while (main.clock.now() - start < limit) {
      main.advance(1.0 / 60);
      if (wait.steps[0](true)) return main.clock.now() - start;
    }
    return std::nullopt;
  }

  void TearDown() override { ui::ScreenStillness::removeStepSource(&view); }

  testsupport::VirtualMainRunLoop main{5.0};
  ui::View view;
};

// A few frames of a screen at rest; the quiet looks must fit in them.
constexpr double KStillFrames = (ui::ScreenStillness::kQuietLooks + 2) / 60.0;

TEST_P(DriverWaitStill, EndsOnlyOnceTheMotionHasStopped) {
  // Whatever the view's making changed settles first.
  ASSERT_TRUE(secondsUntilStill(1.0));
  GetParam().start(view);
  const std::optional<double> waited = secondsUntilStill(GetParam().movingSeconds + 1.0);
  ASSERT_TRUE(waited) << "the screen never came to rest";
  EXPECT_GE(*waited, GetParam().movingSeconds - 1e-9) << "the wait ended while the screen still moved";
  EXPECT_LE(*waited, GetParam().movingSeconds + KStillFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Motions, DriverWaitStill,
    testing::Values(
        StillnessCase{"Fade",
                      [](ui::View& view) { ui::View::animate(0.5, [&view] { view.setAlpha(0); }, {}); }, 0.5},
        // A step chained after a pause in which nothing animates, as a dismissal's backdrop fading
        // once the sheet has gone.
        StillnessCase{"ChainedStep",
                      [](ui::View& view) {
                        platform::RunLoop::main().performAfterDelay({&view, "fade", {}}, 0.4, [&view] {
                          ui::View::animate(0.3, [&view] { view.setAlpha(0.2); }, {});
                        });
                      },
                      0.7},
        // A fade stepped by a repeating timer: no layer animation, only a layer changing each frame.
        StillnessCase{"TimerSteppedFade",
                      [](ui::View& view) {
                        view.setAlpha(1);
                        platform::RunLoop::main().scheduleTimer(1.0 / 60, true, [&view](platform::Timer& timer) {
                          view.setAlpha(std::max(0.0, view.alpha() - 0.05));
                          if (view.alpha() <= 0) timer.invalidate();
                        });
                      },
                      20 / 60.0},
        // A step the view takes by its own clock on a later tick of a repeating timer, with nothing
        // changing until then: the editing view's tap, kept until it cannot begin a double tap.
        StillnessCase{"ViewsOwnStep",
                      [](ui::View& view) {
                        const double due = platform::RunLoop::main().now() + 0.4;
                        ui::ScreenStillness::addStepSource(&view, [due] { return platform::RunLoop::main().now() < due; });
                        platform::RunLoop::main().scheduleTimer(1.0 / 60, true, [&view, due](platform::Timer& timer) {
                          if (platform::RunLoop::main().now() < due) return;
                          view.setHidden(true);
                          timer.invalidate();
                        });
                      },
                      0.4},
        // A one-shot timer that will hide the view (a tool tip's countdown).
        StillnessCase{"OneShotTimer",
                      [](ui::View& view) {
                        platform::RunLoop::main().scheduleTimer(0.6, false, [&view](platform::Timer&) { view.setHidden(true); });
                      },
                      0.6}),
    [](const auto& info) { return std::string(info.param.name); });

// A click pushed but not yet taken by the run loop will change the screen: no stillness until it is.
TEST_F(DriverWaitStill, WaitsForEventsNotYetHandled) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  ASSERT_TRUE(secondsUntilStill(1.0));
  automation::pushMouseButton({3, 4}, automation::MouseButton::Left, true);
  EXPECT_FALSE(secondsUntilStill(0.5));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  EXPECT_TRUE(secondsUntilStill(KStillFrames));
  SDL_Quit();
}

// A screen that never comes to rest ends the wait with a driver error saying what still moves.
TEST_F(DriverWaitStill, AScreenThatNeverRestsEndsTheWaitWithADriverError) {
  const std::shared_ptr<platform::Timer> forever =
      platform::RunLoop::main().scheduleTimer(1.0 / 60, true, [this](platform::Timer&) { view.setAlpha(1.5 - view.alpha()); });
  DriverErrors errors;
  const std::optional<double> waited = secondsUntilStill(120);
  forever->invalidate();
  ASSERT_TRUE(waited);
  EXPECT_NEAR(*waited, 60, 0.1);
  EXPECT_EQ(errors.errors, std::vector<std::string>{"driver error: the screen did not come to rest within 60 s: layers keep changing"});
}

}  // namespace
}  // namespace driver_commands_test
