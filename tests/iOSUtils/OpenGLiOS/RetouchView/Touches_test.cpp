// Desktop input reaching the editor: SDL mouse, wheel and finger events through the UI layer's touches to the editor's touch events.
#include "RetouchViewTest.h"

#include "algotest/algotest/TouchList.h"
#include "platform/ui/SdlTouchInput.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/SdlMouseEvent.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace mendora_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Feeds SDL events for a 320 x 240 window into root's touch dispatcher; the global touches list is
// cleared before and after each test so fingers from another test cannot carry over.
class RetouchViewInput : public RetouchViewTest {
 protected:
  void SetUp() override {
    RetouchViewTest::SetUp();
    touches.clear();
  }
  void TearDown() override {
    touches.clear();
    RetouchViewTest::TearDown();
  }

  void mouse(uint32_t type, uint8_t button, int x, int y, double time) {
    EXPECT_TRUE(input.handle(testsupport::sdlMouseEvent(type, button, x, y), {320, 240}, time));
  }
  static std::vector<std::string> touchCalls() { return takeCalls({"onTouch"}); }

  ui::TouchDispatcher dispatcher{root};
  ui::SdlTouchInput input{dispatcher};
};

// Each expected call reads x, y, phase, finger id, time; the phase is 0 on press, 1 on motion and
// 2 on release, and each new press takes the next id, so the second click is finger 1.
TEST_F(RetouchViewInput, TheMouseIsOneFingerWithItsOwnIdAtThePointer) {
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 40, 1000);
  mouse(SDL_MOUSEMOTION, 0, 70, 45, 1000.5);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 45, 1000.5);
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, 1001);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20, 1001.1);
  EXPECT_THAT(touchCalls(), ElementsAre("onTouch 50 40 0 0 1000", "onTouch 70 45 1 0 1000.5", "onTouch 70 45 2 0 1000.5",
                                        "onTouch 10 20 0 1 1001", "onTouch 10 20 2 1 1001.1"));
  EXPECT_THAT(touches, IsEmpty());
}

// One wheel step makes a whole pinch at once: both fingers begin at the pointer's x minus and plus
// 20, move out to 58 and 102, and end; the right drag then starts fresh ids 2 and 3.
TEST_F(RetouchViewInput, TheWheelPinchesAboutThePointerAndARightDragPansWithTwoFingers) {
  mouse(SDL_MOUSEMOTION, 0, 80, 60, 1000);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;  // fingers 20 points either side spread to 22
  // Unlike mouse(), the result of handle is not checked here.
  input.handle(wheel, {320, 240}, 1000);
  EXPECT_THAT(touchCalls(), ElementsAre("onTouch 60 60 0 0 1000", "onTouch 100 60 0 1 1000", "onTouch 58 60 1 0 1000",
                                        "onTouch 102 60 1 1 1000", "onTouch 58 60 2 0 1000", "onTouch 102 60 2 1 1000"));

  // One motion of 4 points: both fingers a step at a time, the pair never pulled apart.
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 80, 60, 1001);
  mouse(SDL_MOUSEMOTION, 0, 80, 64, 1001.5);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 80, 64, 1001.5);
  EXPECT_THAT(touchCalls(), ElementsAre("onTouch 60 60 0 2 1001", "onTouch 100 60 0 3 1001", "onTouch 60 62 1 2 1001.5",
                                        "onTouch 100 62 1 3 1001.5", "onTouch 60 64 1 2 1001.5",
                                        "onTouch 100 64 1 3 1001.5", "onTouch 60 64 2 2 1001.5",
                                        "onTouch 100 64 2 3 1001.5"));
}

// SDL finger 7 reaches the editor as finger 0; while the job is held, the press and the release
// both queue as scoped work and later arrive in order with their own times.
TEST_F(RetouchViewInput, TouchScreenFingersKeepTheirOrderAndAnEndedTouchWaitsForARunningJob) {
  HeldScope job(*view);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.25f, finger.tfinger.y = 0.25f;  // (80, 60) on 320 x 240
  input.handle(finger, {320, 240}, 1000);
  finger.type = SDL_FINGERUP;
  input.handle(finger, {320, 240}, 1000.05);
  EXPECT_THAT(touchCalls(), IsEmpty());
  EXPECT_EQ(view->pendingScopedWork(), 2u);

  job.release();
  loop.loop.runPending();
  EXPECT_THAT(touchCalls(), ElementsAre("onTouch 80 60 0 0 1000", "onTouch 80 60 2 0 1000.05"));
}

// The loop starts at 1000, so after one second the cancellation is stamped 1001 rather than the
// last event's 1000.5, and phase 3 ends each finger at 60, 90 and 100, 90.
TEST_F(RetouchViewInput, ResigningActiveCancelsEveryFingerAtItsLastPlaceAndEmptiesTheList) {
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 80, 60, 1000);
  mouse(SDL_MOUSEMOTION, 0, 80, 90, 1000.5);
  ASSERT_EQ(touches.size(), 2u);
  // Discards the drag's calls so only the cancellation is checked.
  touchCalls();
  loop.advance(1);  // the cancellation happens at the run loop's present time
  CancelAllTouches();
  EXPECT_THAT(touchCalls(), ElementsAre("onTouch 60 90 3 0 1001", "onTouch 100 90 3 1 1001"));
  EXPECT_THAT(touches, IsEmpty());
}

}  // namespace
}  // namespace mendora_test
