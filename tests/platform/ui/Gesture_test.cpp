// Gesture recognisers on the virtual clock: single and double taps, swipes by direction and
// speed, long presses with their phases, simultaneous recognition and touches taken from views.
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::GestureRecognizer;
using ui::GestureState;

// Records the phases its touches reach it in.
class PhaseView : public ui::View {
 public:
  using View::View;
  // Each override records only the phase's name. "cancelled" shows that a recogniser took the
  // touch from the view, while "ended" shows that it passed through.
  void touchesBegan(const ui::TouchSet&) override { phases.push_back("began"); }
  void touchesMoved(const ui::TouchSet&) override { phases.push_back("moved"); }
  void touchesEnded(const ui::TouchSet&) override { phases.push_back("ended"); }
  void touchesCancelled(const ui::TouchSet&) override { phases.push_back("cancelled"); }
  std::vector<std::string> phases;
};

// This delegate answers yes for any pair, so it allows every recogniser it is set on to recognise
// alongside another.
class AllowBoth : public ui::GestureRecognizerDelegate {
 public:
  bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

class Gestures : public ::testing::Test {
 protected:
  Gestures() { view = static_cast<PhaseView*>(root.addSubview(std::make_unique<PhaseView>(ui::Rect{0, 0, 300, 300}))); }

  template <typename Recognizer, typename... Arguments>
  Recognizer* add(const std::string& name, Arguments... arguments) {
    auto recognizer = std::make_unique<Recognizer>(arguments...);
    recognizer->addTarget([this, name](GestureRecognizer& r) {
      // The list is indexed by int(r.state()), so a name is right only if the list follows
      // GestureState's order.
      const char* states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
      log.push_back(name + " " + states[int(r.state())]);
    });
    return static_cast<Recognizer*>(view->addGestureRecognizer(std::move(recognizer)));
  }
  // A tap is held for its duration on the virtual clock, 0.05 s unless a value is given.
  void tap(ui::Point at, double duration = 0.05) {
    dispatcher.touchBegan(0, at, clock.now());
    advance(duration);
    dispatcher.touchEnded(0, at, clock.now());
  }
  // Advancing the run loop also lets any timers due in that span fire.
  void advance(double seconds) { main.advance(seconds); }

  testsupport::VirtualMainRunLoop main{1.0};
  platform::VirtualClock& clock = main.clock;
  ui::View root{ui::Rect{0, 0, 400, 400}};
  PhaseView* view;
  ui::TouchDispatcher dispatcher{root};
  std::vector<std::string> log;
};

// The first tap is recognised on release, and the view then gets "cancelled" in place of "ended".
// A 30-point move or a 0.8 s hold stops recognition, and then the view sees its touch through to
// the end.
TEST_F(Gestures, ATapIsRecognisedOnReleaseAndTakesTheTouchFromTheView) {
  add<ui::TapGestureRecognizer>("tap");
  tap({50, 50});
  EXPECT_EQ(log, std::vector<std::string>{"tap ended"});
  EXPECT_EQ(view->phases, (std::vector<std::string>{"began", "cancelled"}));

  log.clear();
  view->phases.clear();
  advance(1);
  dispatcher.touchBegan(0, {50, 50}, clock.now());
  dispatcher.touchMoved(0, {80, 50}, clock.now());  // moved too far: no tap
  dispatcher.touchEnded(0, {80, 50}, clock.now());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(view->phases, (std::vector<std::string>{"began", "moved", "ended"}));
  tap({50, 50}, 0.8);  // held too long
  EXPECT_TRUE(log.empty());
}

// Two taps 0.1 s apart, the second 2 points off, make one double tap.
TEST_F(Gestures, ADoubleTapNeedsTheSecondTapInTime) {
  auto* twice = add<ui::TapGestureRecognizer>("double");
  twice->setNumberOfTapsRequired(2);
  tap({50, 50});
  advance(0.1);
  tap({52, 50});
  EXPECT_EQ(log, std::vector<std::string>{"double ended"});

  log.clear();
  advance(1);
  tap({50, 50});
  // This waits 0.1 s past the double-tap interval, so the first tap's gesture fails. The tap that
  // follows starts a new gesture, and the one 0.1 s after it completes that gesture.
  advance(ui::TouchDispatcher::kMultipleTapInterval + 0.1);  // the wait runs out: fails
  tap({50, 50});
  EXPECT_TRUE(log.empty());
  advance(0.1);
  tap({50, 50});
  EXPECT_EQ(log, std::vector<std::string>{"double ended"}) << "the late tap started a new gesture";
}

// With no delegate, the single-tap recogniser takes each of the two taps and the double never
// ends. Once the delegate is set on the single, both taps log "single ended" and the second
// release also logs "double ended".
TEST_F(Gestures, SingleAndDoubleTapRecogniseTogetherOnlyWhenTheDelegateAllows) {
  AllowBoth both;
  auto* once = add<ui::TapGestureRecognizer>("single");
  auto* twice = add<ui::TapGestureRecognizer>("double");
  twice->setNumberOfTapsRequired(2);
  tap({50, 50});
  advance(0.1);
  tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"single ended", "single ended"})) << "the single tap wins each time";

  log.clear();
  advance(1);
  once->setDelegate(&both);
  tap({50, 50});
  advance(0.1);
  tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"single ended", "single ended", "double ended"}));
}

TEST_F(Gestures, SwipesAreQuickStraightStrokesInAnAllowedDirection) {
  // Up and right are allowed. Each stroke starts at (120, 150): 60 right in 0.2 s passes and 90 up
  // passes. 60 left is a disallowed direction, and the same right stroke taking 0.8 s fails. Going
  // 60 right and 40 up at once is not straight enough.
  add<ui::SwipeGestureRecognizer>("swipe", unsigned(ui::kSwipeRight | ui::kSwipeUp));
  struct Case {
    ui::Point to;
    double duration;
    bool recognised;
  };
  for (const Case& c : {Case{{180, 150}, 0.2, true}, Case{{150, 60}, 0.2, true}, Case{{60, 150}, 0.2, false},
                        Case{{180, 150}, 0.8, false}, Case{{180, 110}, 0.2, false}}) {
    log.clear();
    // Waiting one second between strokes keeps the previous stroke's timing from carrying over.
    advance(1);
    dispatcher.touchBegan(0, {120, 150}, clock.now());
    advance(c.duration);
    dispatcher.touchMoved(0, c.to, clock.now());
    dispatcher.touchEnded(0, c.to, clock.now());
    EXPECT_EQ(!log.empty(), c.recognised) << c.to.x << "," << c.to.y << " in " << c.duration << " s";
  }
}

// Nothing is logged at 0.3 s, and the press has begun by 0.6 s, so its duration lies between the
// two. After it begins, a move logs "changed" and the lift logs "ended".
TEST_F(Gestures, ALongPressBeginsAfterItsDurationChangesAndEnds) {
  add<ui::LongPressGestureRecognizer>("press");
  dispatcher.touchBegan(0, {50, 50}, clock.now());
  advance(0.3);
  EXPECT_TRUE(log.empty());
  advance(0.3);
  EXPECT_EQ(log, std::vector<std::string>{"press began"});
  dispatcher.touchMoved(0, {90, 60}, clock.now());
  dispatcher.touchEnded(0, {90, 60}, clock.now());
  EXPECT_EQ(log, (std::vector<std::string>{"press began", "press changed", "press ended"}));
  EXPECT_EQ(view->phases, (std::vector<std::string>{"began", "cancelled"})) << "taken at the first phase after it began";

  log.clear();
  view->phases.clear();
  dispatcher.touchBegan(0, {50, 50}, clock.now());
  // A 30-point move before the duration passes keeps the press from ever beginning, even though
  // the touch is then held for a full second.
  dispatcher.touchMoved(0, {80, 50}, clock.now());  // moves before the duration: no press
  advance(1);
  dispatcher.touchEnded(0, {80, 50}, clock.now());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(view->phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

}  // namespace
