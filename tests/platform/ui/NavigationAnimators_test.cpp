// The push and pop slides run on a container view: where each view is shown while they run, which
// view lies above, and how the transition is completed.
#include "platform/ui/NavigationAnimators.h"

#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include "tests/support/VirtualMainRunLoop.h"

#include <optional>

namespace {

using ui::Rect;
using ui::View;

// A transition's context over a container holding the leaving view; records how it was completed.
class SlideContext : public ui::ViewControllerContextTransitioning {
 public:
  // The leaving view is placed in the container at once, while the arriving view is held back
  // until the animator takes it, just as a transition hands them over; `arriving` keeps a raw
  // pointer so the tests can still find that view after `takeToView` has moved ownership into the
  // container.
  SlideContext() {
    m_from = m_container.addSubview(std::make_unique<View>(Rect{0, 0, 300, 200}));
    m_to = std::make_unique<View>(Rect{0, 0, 300, 200});
    arriving = m_to.get();
  }
  View& containerView() override { return m_container; }
  View* fromView() override { return m_from; }
  // Ownership moves out on the first call, so a second call would return null; each animator is
  // expected to take the arriving view exactly once.
  std::unique_ptr<View> takeToView() override { return std::move(m_to); }
  bool transitionWasCancelled() const override { return cancelled; }
  // `completed` stays empty until the animator reports, so the tests can tell "not yet" apart from
  // "done" and "not done". A second report fails the test instead of overwriting the first.
  void completeTransition(bool didComplete) override {
    EXPECT_FALSE(completed.has_value()) << "completed twice";
    completed = didComplete;
  }

  View* arriving;
  bool cancelled = false;
  std::optional<bool> completed;

 private:
  View m_container{Rect{0, 0, 300, 200}};
  View* m_from;
  std::unique_ptr<View> m_to;
};

class NavigationAnimator : public ::testing::Test {
 protected:
  // The presentation layer at the virtual clock's current time gives what is on screen, not the
  // model. Its position is the centre, so half the width is subtracted to get the left edge: a
  // centre of 450 with a width of 300 gives 300.
  double shownX(const View& view) const {
    const auto shown = view.layer().presentation(main.clock.now());
    return shown.position.x - shown.boundsSize.width / 2;
  }
  // Later subviews draw above earlier ones, so comparing two indices tells which view lies on top.
  // A view that is absent fails the test and reads as index 0.
  size_t indexInContainer(const View* view) {
    const auto& subviews = context.containerView().subviews();
    for (size_t i = 0; i < subviews.size(); ++i)
      if (subviews[i].get() == view) return i;
    ADD_FAILURE() << "not in the container";
    return 0;
  }

  // The virtual run loop's clock drives the presentation time read by `shownX`; `advanceByFrames`
  // moves it forward.
  testsupport::VirtualMainRunLoop main{10.0};
  SlideContext context;
};

TEST_F(NavigationAnimator, APushSlidesTheArrivingViewInFromOneWidthToTheRightAndAbove) {
  ui::NavigationPushAnimator push;
  // The animator reports its duration without starting anything; 0.2 plus 0.3 seconds of advancing
  // below takes the clock past these 0.35 seconds.
  EXPECT_DOUBLE_EQ(push.transitionDuration(context), 0.35);
  push.animateTransition(context);
  EXPECT_GT(indexInContainer(context.arriving), indexInContainer(context.fromView()));
  EXPECT_EQ(context.arriving->frame(), (Rect{0, 0, 300, 200})) << "the model takes the end at once";
  // The model frame already holds the end at x 0, but the presentation starts one container width
  // (300) to the right.
  EXPECT_DOUBLE_EQ(shownX(*context.arriving), 300);
  // At 0.2 of 0.35 seconds the slide is under way, so the shown edge lies strictly between start
  // and end, and no completion has been reported yet.
  main.advanceByFrames(0.2);
  EXPECT_GT(shownX(*context.arriving), 0);
  EXPECT_LT(shownX(*context.arriving), 300);
  EXPECT_DOUBLE_EQ(shownX(*context.fromView()), 0) << "the leaving view stays";
  EXPECT_FALSE(context.completed.has_value());
  // The clock is now at 0.5 seconds, past the 0.35-second duration, so the slide has landed and
  // completion has been reported as done.
  main.advanceByFrames(0.3);
  EXPECT_DOUBLE_EQ(shownX(*context.arriving), 0);
  EXPECT_EQ(context.completed, std::optional<bool>(true));
}

TEST_F(NavigationAnimator, APopSlidesTheLeavingViewOutOverTheArrivingOne) {
  ui::NavigationPopAnimator pop;
  EXPECT_DOUBLE_EQ(pop.transitionDuration(context), 0.35);
  pop.animateTransition(context);
  EXPECT_LT(indexInContainer(context.arriving), indexInContainer(context.fromView()));
  // For a pop, the leaving view's model frame jumps to one width right at once, while its
  // presentation still starts at x 0.
  EXPECT_EQ(context.fromView()->frame(), (Rect{300, 0, 300, 200}));
  EXPECT_DOUBLE_EQ(shownX(*context.fromView()), 0);
  main.advanceByFrames(0.2);
  EXPECT_GT(shownX(*context.fromView()), 0);
  EXPECT_LT(shownX(*context.fromView()), 300);
  EXPECT_DOUBLE_EQ(shownX(*context.arriving), 0) << "the arriving view waits in place";
  main.advanceByFrames(0.3);
  EXPECT_DOUBLE_EQ(shownX(*context.fromView()), 300);
  EXPECT_EQ(context.completed, std::optional<bool>(true));
}

// Whether the transition was cancelled is asked when the slide ends (an interactive pop may be
// called off on the way).
TEST_F(NavigationAnimator, ATransitionCancelledOnTheWayCompletesAsNotDone) {
  ui::NavigationPopAnimator pop;
  pop.animateTransition(context);
  main.advanceByFrames(0.2);
  // The flag is raised after the slide has started; it is only read when the slide ends, so the
  // completion reports false even though the animation ran to its end.
  context.cancelled = true;
  main.advanceByFrames(0.3);
  EXPECT_EQ(context.completed, std::optional<bool>(false));
}

}  // namespace
