// Touch delivery: phases go to the view a touch began in, tap counts, multiple touches, desktop input.
#include "platform/ui/SdlTouchInput.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "tests/support/SdlMouseEvent.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Point;
using ui::TouchPhase;

// Records every delivery it gets: its name, phase, and each touch's identifier, tap count and
// location in itself (the touches of one delivery on one line).
class RecordingView : public ui::View {
 public:
  // The log is held by reference and shared with other views, so it must outlive every view that
  // writes to it.
  RecordingView(const ui::Rect& frame, std::string name, std::vector<std::string>& log)
      : View(frame), m_name(std::move(name)), m_log(log) {}

  void touchesBegan(const ui::TouchSet& touches) override { record("began", touches); }
  void touchesMoved(const ui::TouchSet& touches) override { record("moved", touches); }
  void touchesEnded(const ui::TouchSet& touches) override { record("ended", touches); }
  void touchesCancelled(const ui::TouchSet& touches) override { record("cancelled", touches); }

 private:
  // Each delivery produces one line, "name phase #id xtaps x,y", with further touches joined by "
  // & ". Locations are in this view's coordinates, cut to whole points by the int cast.
  void record(const char* phase, const ui::TouchSet& touches) {
    std::string line = m_name + " " + phase;
    for (const ui::Touch* touch : touches) {
      const Point p = touch->locationInView(this);
      line += (touch == touches.front() ? " #" : " & #") + std::to_string(touch->identifier) + " x" +
              std::to_string(touch->tapCount) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    m_log.push_back(line);
  }
  std::string m_name;
  std::vector<std::string>& m_log;
};

// Members initialise in declaration order. log comes before root, which writes to it, and the
// dispatcher comes after root, which it is built over.
class TouchDelivery : public ::testing::Test {
 protected:
  TouchDelivery() {
    // The root owns the button, which spans (100, 100) to (150, 150), and button only borrows it.
    button = static_cast<RecordingView*>(root.addSubview(std::make_unique<RecordingView>(ui::Rect{100, 100, 50, 50}, "button", log)));
  }

  std::vector<std::string> log;
  RecordingView root{{0, 0, 400, 300}, "root", log};
  RecordingView* button;
  ui::TouchDispatcher dispatcher{root};
};

// (110, 120) is (10, 20) inside the button. The move to (300, 250) lies outside the button, yet it
// still reaches the button, as (200, 150) in its coordinates. A move to the same point delivers
// nothing.
TEST_F(TouchDelivery, EveryPhaseGoesToTheViewTheTouchBeganInWhereverTheFingerMoves) {
  dispatcher.touchBegan(0, {110, 120}, 1.0);
  dispatcher.touchMoved(0, {110, 120}, 1.1);  // did not move: no delivery
  dispatcher.touchMoved(0, {300, 250}, 1.2);
  dispatcher.touchEnded(0, {310, 260}, 1.3);
  EXPECT_EQ(log, (std::vector<std::string>{"button began #0 x1 10,20", "button moved #0 x1 200,150",
                                           "button ended #0 x1 210,160"}));
  EXPECT_FALSE(dispatcher.hasTouches());
}

// Each tap lasts 0.05 s. The gap from one tap's end to the next tap's start is 0.25 s, then 0.25 s
// again, then 0.85 s, which resets the count. The last tap is 0.05 s after the previous end but
// lands 175 points away, on the root.
TEST_F(TouchDelivery, TapsCountUpOnlyWhenQuickAndNear) {
  auto tap = [&](Point p, double time) {
    dispatcher.touchBegan(0, p, time);
    dispatcher.touchEnded(0, p, time + 0.05);
  };
  tap({120, 120}, 1.0);
  tap({125, 122}, 1.3);   // 0.25 s after the last end, near: second tap
  tap({125, 122}, 1.6);   // third
  tap({125, 122}, 2.5);   // too late: first again
  tap({125, 122}, 2.8);
  tap({300, 250}, 2.9);   // too far: first again
  std::vector<std::string> began;
  for (const auto& entry : log) {
    // The text up to the last space drops the coordinates, keeping name, phase, identifier and tap
    // count.
    if (entry.find("began") != std::string::npos) began.push_back(entry.substr(0, entry.rfind(' ')));
  }
  EXPECT_EQ(began, (std::vector<std::string>{"button began #0 x1", "button began #0 x2", "button began #0 x3",
                                             "button began #0 x1", "button began #0 x2", "root began #0 x1"}));
}

// Touch 2 lands on the button while touch 1 is down and the button takes single touches only. Both
// its begin and its end are dropped. After multiple touch is enabled, touch 3 gets in. The cancel
// then reaches each touch in its own delivery.
TEST_F(TouchDelivery, ASecondFingerOnASingleTouchViewIsDroppedUntilTheFirstLifts) {
  dispatcher.touchBegan(1, {110, 110}, 1.0);
  dispatcher.touchBegan(2, {140, 140}, 1.0);
  dispatcher.touchEnded(2, {140, 140}, 1.1);
  button->setMultipleTouchEnabled(true);
  dispatcher.touchBegan(3, {140, 140}, 2.0);
  dispatcher.cancelAllTouches(2.1);
  EXPECT_EQ(log, (std::vector<std::string>{"button began #1 x1 10,10", "button began #3 x1 40,40",
                                           "button cancelled #1 x1 10,10", "button cancelled #3 x1 40,40"}));
}

// The plain view covers (250, 50) but does not record anything. The touch passes up to the root,
// which sees it in root coordinates. In the second part the button is destroyed mid-touch, so only
// its began line is logged.
TEST_F(TouchDelivery, ATouchWhoseViewWasDestroyedIsDroppedAndPlainViewsPassTouchesUp) {
  auto* plain = root.addSubview(std::make_unique<ui::View>(ui::Rect{200, 0, 100, 100}));
  dispatcher.touchBegan(0, {250, 50}, 1.0);
  dispatcher.touchEnded(0, {250, 50}, 1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"root began #0 x1 250,50", "root ended #0 x1 250,50"}));
  (void)plain;

  log.clear();
  dispatcher.touchBegan(0, {120, 120}, 5.0);
  button->removeFromSuperview();  // destroyed while the finger is down
  dispatcher.touchMoved(0, {130, 130}, 5.1);
  dispatcher.touchEnded(0, {130, 130}, 5.2);
  EXPECT_EQ(log, std::vector<std::string>{"button began #0 x1 20,20"});
}

// Touches 1 and 3 belong to the button, and 2 and 4 to the root. In the batch, 4 did not move and
// 9 was never begun, so both are left out. The button's two touches share one line in identifier
// order, whatever order they were passed in.
TEST_F(TouchDelivery, FingersMovedTogetherReachEachViewInOneDelivery) {
  button->setMultipleTouchEnabled(true);
  dispatcher.touchBegan(1, {110, 110}, 1.0);
  dispatcher.touchBegan(2, {300, 200}, 1.0);
  dispatcher.touchBegan(3, {140, 110}, 1.0);
  dispatcher.touchBegan(4, {20, 20}, 1.0);
  log.clear();
  dispatcher.touchesMoved({{1, {112, 110}}, {2, {302, 200}}, {4, {20, 20}}, {3, {141, 110}}, {9, {0, 0}}}, 1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"button moved #1 x1 12,10 & #3 x1 41,10", "root moved #2 x1 302,200"}))
      << "one line per view; an unmoved or unknown finger is left out";
}

// Desktop input through SDL events made by hand: no display needed.
TEST_F(TouchDelivery, MouseIsOneFingerRightDragTwoFingersAndTheWheelAPinchAboutThePointer) {
  // Multiple touch is enabled so that both made-up fingers of the right drag and the pinch land on
  // the button.
  button->setMultipleTouchEnabled(true);
  ui::SdlTouchInput input(dispatcher);
  double now = 1.0;
  auto mouse = [&](uint32_t type, uint8_t button, int x, int y) {
    // Each of these mouse events must be taken by the input, on a 400 by 300 window.
    EXPECT_TRUE(input.handle(testsupport::sdlMouseEvent(type, button, x, y), {400, 300}, now));
  };
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 110);
  mouse(SDL_MOUSEMOTION, 0, 120, 115);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 115);
  mouse(SDL_MOUSEMOTION, 0, 200, 200);  // no button: no touch
  EXPECT_EQ(log, (std::vector<std::string>{"button began #0 x1 10,10", "button moved #0 x1 20,15",
                                           "button ended #0 x1 20,15"}));

  log.clear();
  now = 2.0;
  // A right press becomes two fingers 20 points either side of the pointer: x 105 and 145, shown
  // as 5,25 and 45,25 in the button.
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 125, 125);
  // One motion of 5 points: both fingers together, 2 points a step, to the even offset nearest the
  // pointer; the drag then ends where the fingers are.
  mouse(SDL_MOUSEMOTION, 0, 125, 130);
  // The motion moved the pointer 5 points, so the fingers took three 2-point steps, 25 to 31. The
  // release ends both fingers at 31, not at the pointer's 130.
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 125, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"button began #1 x1 5,25", "button began #2 x1 45,25",
                                           "button moved #1 x1 5,27 & #2 x1 45,27", "button moved #1 x1 5,29 & #2 x1 45,29",
                                           "button moved #1 x1 5,31 & #2 x1 45,31", "button ended #1 x1 5,31",
                                           "button ended #2 x1 45,31"}));

  log.clear();
  // The pointer goes back to (125, 125) so that the pinch is centred there.
  mouse(SDL_MOUSEMOTION, 0, 125, 125);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The fingers go to 125 ∓ 24.2, which is x 100.8 and 149.2. In the button's coordinates, cut to
  // ints, that is 0 and 49.
  wheel.wheel.y = 2;  // spread by 1.1² = 1.21: fingers from ±20 to ±24.2 points
  input.handle(wheel, {400, 300}, 3.0);
  // Six entries: each finger begins and moves in its own delivery. Only the first four are
  // checked.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "button began #3 x1 5,25");
  EXPECT_EQ(log[1], "button began #4 x1 45,25");
  EXPECT_EQ(log[2], "button moved #3 x1 0,25");
  EXPECT_EQ(log[3], "button moved #4 x1 49,25");
}

// (0.3, 0.4) of a 400 by 300 window is (120, 120), shown as 20,20 in the button. The mouse press
// marked with SDL_TOUCH_MOUSEID adds no touch, so the log holds only the finger's begin and end.
TEST_F(TouchDelivery, TouchScreenFingersAreRealTouchesAndMadeUpMouseEventsAreIgnored) {
  ui::SdlTouchInput input(dispatcher);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.3f, finger.tfinger.y = 0.4f;  // (120, 120) on 400x300
  input.handle(finger, {400, 300}, 1.0);
  SDL_Event fromTouch{};
  fromTouch.type = SDL_MOUSEBUTTONDOWN;
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  fromTouch.button.button = SDL_BUTTON_LEFT;
  input.handle(fromTouch, {400, 300}, 1.0);
  finger.type = SDL_FINGERUP;
  input.handle(finger, {400, 300}, 1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"button began #100 x1 20,20", "button ended #100 x1 20,20"}));
}

}  // namespace
