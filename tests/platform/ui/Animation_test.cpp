// View animations on the virtual clock: delays, curves, replacement, begin-from-current-state,
// completions that always run, and the compositor showing the values in between.
#include "ApplicationFixture.h"

#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include "tests/support/VirtualMainRunLoop.h"

#include <vector>

namespace {

using ui::View;

// Runs animations against a virtual clock that is driven through the test's own main run loop, so
// time only moves when a test says so.
class AnimationTest : public ::testing::Test {
 protected:
  // Steps the virtual main loop forward by the given seconds, so that animation progress and
  // completion callbacks advance together.
  void advance(double seconds) { main.advanceByFrames(seconds); }
  // The value shown at the clock's current time, which can differ from view.alpha(), the model
  // value.
  double shownAlpha(const View& view) const { return view.layer().presentation(clock.now()).opacity; }

  testsupport::VirtualMainRunLoop main{10.0};
  platform::VirtualClock& clock = main.clock;
  platform::RunLoop& loop = main.loop;
  std::vector<std::string> completions;
  // Builds a completion that appends its name plus its outcome to one shared list. This lets a
  // test check both the order and the finished or interrupted state of every completion at once.
  std::function<void(bool)> record(std::string name) {
    return [this, name](bool finished) { completions.push_back(name + (finished ? " finished" : " interrupted")); };
  }
};

TEST_F(AnimationTest, AfterTheDelayTheValueMovesAlongTheCurveWhileTheModelHoldsTheTarget) {
  View view;
  view.setAlpha(0);
  // One second long after a 0.5 s delay, linear. At 0.25 s the fade is still in the delay, so 0 is
  // shown. At 1.0 s it is 0.5 s into a 1 s linear fade, so 0.5. At 1.5 s it is done.
  View::animate(1.0, 0.5, ui::kAnimationOptionCurveLinear, [&] { view.setAlpha(1); }, record("fade"));
  EXPECT_EQ(view.alpha(), 1) << "the model takes the target at once";
  advance(0.25);
  EXPECT_DOUBLE_EQ(shownAlpha(view), 0) << "still in the delay";
  advance(0.75);
  EXPECT_NEAR(shownAlpha(view), 0.5, 1e-9);
  EXPECT_TRUE(completions.empty());
  advance(0.5);
  EXPECT_EQ(completions, std::vector<std::string>{"fade finished"});
  EXPECT_FALSE(view.layer().hasAnimations());
  EXPECT_DOUBLE_EQ(shownAlpha(view), 1);
}

TEST_F(AnimationTest, CompletionsAlwaysRunOnALaterPass) {
  View moved, destroyed;
  auto doomed = std::make_unique<View>();
  // The block changes nothing, yet its completion is still deferred and reports finished.
  View::animate(0.3, [] {}, record("nothing to animate"));
  View::animate(1.0, [&] { moved.setCenter({100, 0}); }, record("replaced"));
  View::animate(1.0, [&] { doomed->setAlpha(0.5); }, record("view destroyed"));
  EXPECT_TRUE(completions.empty()) << "never inside the call";
  advance(0.1);
  // At 0.1 s a new animation of the same view's centre replaces the first one, whose completion
  // reports interrupted.
  View::animate(0.5, [&] { moved.setCenter({200, 0}); }, record("replacing"));
  // Destroying a view while it animates ends its animation; its completion still runs and reports
  // interrupted.
  doomed.reset();
  loop.runPending();
  // 1.0 s is longer than the replacing animation's 0.5 s, so it finishes.
  advance(1.0);
  EXPECT_EQ(completions, (std::vector<std::string>{"nothing to animate finished", "replaced interrupted",
                                                   "view destroyed interrupted", "replacing finished"}));
}

// Both views are half way, showing 0.5. plain restarts from its old target of 1. fromCurrent
// starts from the shown 0.5. idle had nothing running, so it starts from its model value of 1 and
// is half way to 0 after another 0.5 s.
TEST_F(AnimationTest, BeginFromCurrentStateStartsWhereTheValueIsShown) {
  View plain, fromCurrent, idle;
  for (View* view : {&plain, &fromCurrent}) {
    view->setAlpha(0);
    View::animate(1.0, 0, ui::kAnimationOptionCurveLinear, [&] { view->setAlpha(1); });
  }
  advance(0.5);
  // Options are bit flags combined with OR.
  const unsigned fromCurrentState = ui::kAnimationOptionCurveLinear | ui::kAnimationOptionBeginFromCurrentState;
  View::animate(1.0, 0, ui::kAnimationOptionCurveLinear, [&] { plain.setAlpha(0); });
  View::animate(1.0, 0, fromCurrentState, [&] { fromCurrent.setAlpha(0); });
  View::animate(1.0, 0, fromCurrentState, [&] { idle.setAlpha(0); });
  EXPECT_NEAR(shownAlpha(plain), 1.0, 1e-9) << "jumps to the old target and starts from there";
  EXPECT_NEAR(shownAlpha(fromCurrent), 0.5, 1e-9);
  EXPECT_NEAR(shownAlpha(idle), 1.0, 1e-9) << "nothing was running: from the old value";
  advance(0.5);
  EXPECT_NEAR(shownAlpha(idle), 0.5, 1e-9);
}

TEST_F(AnimationTest, ChangesOutsideABlockOrInsideAnUnanimatedOneTakeEffectAtOnce) {
  View view;
  view.setCenter({50, 50});
  // A change inside performWithoutAnimation is applied directly, even when it sits within an
  // animate block.
  View::animate(1.0, [&] { View::performWithoutAnimation([&] { view.setCenter({80, 80}); }); });
  EXPECT_FALSE(view.layer().hasAnimations());
  EXPECT_EQ(view.layer().presentation(clock.now()).position, (ui::Point{80, 80}));
}

TEST(TimingCurve, EndsAreFixedAndEachCurveHasItsShape) {
  struct Case {
    const char* name;
    ui::TimingCurve curve;
    double atHalfMin, atHalfMax;
  };
  // Each curve must give 0 at 0, give 1 at 1 and stay clamped at 1 past the end. At 0.5 each must
  // lie in its range, widened by 1e-6.
  for (const Case& c : {Case{"linear", ui::TimingCurve::linear(), 0.5, 0.5},
                        Case{"ease in", ui::TimingCurve::easeIn(), 0.2, 0.4},
                        Case{"ease out", ui::TimingCurve::easeOut(), 0.6, 0.8},
                        Case{"ease in-out", ui::TimingCurve::easeInOut(), 0.5, 0.5},
                        Case{"critically damped spring", ui::TimingCurve::spring(1.0, 0), 0.8, 1.0}}) {
    EXPECT_EQ(c.curve.progress(0), 0) << c.name;
    EXPECT_EQ(c.curve.progress(1), 1) << c.name;
    EXPECT_EQ(c.curve.progress(1.5), 1) << c.name;
    EXPECT_GE(c.curve.progress(0.5), c.atHalfMin - 1e-6) << c.name;
    EXPECT_LE(c.curve.progress(0.5), c.atHalfMax + 1e-6) << c.name;
  }
  double springMax = 0, criticalMax = 0;
  // Samples t from 0 to 1 in steps of 0.01 and keeps each spring's highest progress.
  for (double t = 0; t <= 1; t += 0.01) {
    springMax = std::max(springMax, ui::TimingCurve::spring(0.3, 0).progress(t));
    criticalMax = std::max(criticalMax, ui::TimingCurve::spring(1.0, 0).progress(t));
  }
  EXPECT_GT(springMax, 1.1) << "an underdamped spring overshoots";
  EXPECT_LE(criticalMax, 1.0);
}

using AnimatedWindow = uitest::ApplicationTest;

// The square's centre starts at (10, 20) and moves to (170, 20). Half way through the linear move,
// its centre is at 10 + 0.5 × 160 = 90.
TEST_F(AnimatedWindow, TheCompositorShowsAMovingViewWhereItIsOnTheWay) {
  ui::Window& window = openWindow({200, 40});
  View* square = window.rootView().addSubview(std::make_unique<View>(ui::Rect{0, 10, 20, 20}));
  square->setBackgroundColor(ui::Color::rgb(255, 0, 0));
  View::animate(1.0, 0, ui::kAnimationOptionCurveLinear, [&] { square->setCenter({170, 20}); });
  // Only the clock moves, with no loop pass: the render reads the presentation at the clock's
  // current time.
  clock.advance(0.5);
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  // Channel 0 of the pixel is red; the square is pure red.
  EXPECT_EQ(frame->pixel(90, 20)[0], 255) << "half way: centre at x = 90";
  EXPECT_EQ(frame->pixel(10, 20)[0], 0) << "no longer at the start";
  EXPECT_EQ(frame->pixel(170, 20)[0], 0) << "not yet at the end";
}

}  // namespace
