// The scripted driver's command lines: what each becomes, what is refused with a reason, and the markers' ledger.
#include "Retouch/Sources/Automation/DriverCommands.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <ostream>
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
                    LineCase{"click-tag 4005", 4}, LineCase{"click-tag", 0}, LineCase{"click-tag 4005.5", 0},
                    LineCase{"click-tag undo", 0}, LineCase{"wait-marker removal done", 1},
                    LineCase{"wait-marker", 0}, LineCase{"wait-text The photo could not be saved.", 1},
                    LineCase{"wait-text", 0}, LineCase{"wait-text-gone object removal", 1}, LineCase{"wait-text-gone", 0}, LineCase{"wait-frames 3", 1}, LineCase{"wait-frames -1", 0},
                    LineCase{"wait-idle", 1}, LineCase{"screenshot /tmp/s.png", 1}, LineCase{"quit", 1},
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

  // A right press after the left one: the left release is still timed from the left press.
  std::vector<automation::DriverStep> steps;
  for (const char* line : {"mouse-down 1 2", "mouse-down 1 2 right", "mouse-up 1 2 held 0.25"})
    for (automation::DriverStep& step : parseDriverCommand(line, markers, presses).steps) steps.push_back(std::move(step));
  ASSERT_TRUE(runDriverSteps(steps));
  events = takeButtonEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].second - events[0].second, 250u);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Quit();
}

}  // namespace
}  // namespace driver_commands_test
