// Explicit layer animations on the virtual clock: keyframes, repeats, keys and completions, and
// view transitions built on them.
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include "tests/support/VirtualMainRunLoop.h"

#include <string>
#include <vector>

namespace {

using ui::AffineTransform;
using ui::LayerAnimation;
using ui::LayerProperty;

// The press pulse the buttons play: scales 1, 1.1, 1.2, 1.1, 1 at 0, 0.3, 0.5, 0.8, 1 of 0.2 s.
LayerAnimation pulse() {
  std::vector<ui::AnimatedValue> scales;
  for (double scale : {1.0, 1.1, 1.2, 1.1, 1.0}) scales.emplace_back(AffineTransform::scaling(scale, scale));
  // The key times are fractions of the 0.2 s duration, so the values land at 0, 0.06, 0.1, 0.16
  // and 0.2 s after the start.
  return LayerAnimation::keyframes(LayerProperty::Transform, scales, {0, 0.3, 0.5, 0.8, 1}, 0.2);
}

TEST(LayerAnimation, KeyframesRunThroughTheirValuesAtTheKeyTimes) {
  LayerAnimation animation = pulse();
  animation.beginTime = 10;
  struct Case {
    double time, scale;
  };
  // With beginTime 10 the scale runs linearly between key times. At 10.03, half way from 1 to 1.1,
  // it is 1.05. At 10.19, three quarters of the way from 1.1 at 10.16 down to 1.0 at 10.2, it is
  // 1.025. Before the start and after the end the first and last values, both 1, show.
  for (const Case& c : {Case{9.0, 1.0}, Case{10.0, 1.0}, Case{10.03, 1.05}, Case{10.06, 1.1}, Case{10.08, 1.15},
                        Case{10.1, 1.2}, Case{10.13, 1.15}, Case{10.19, 1.025}, Case{10.2, 1.0}, Case{11.0, 1.0}}) {
    // For a pure scaling, component a of the transform is the x scale.
    EXPECT_NEAR(std::get<AffineTransform>(animation.valueAt(c.time)).a, c.scale, 1e-9) << "at " << c.time;
  }
}

TEST(LayerAnimation, ARepeatedAnimationStartsOverAndEndsAfterAllItsPlays) {
  LayerAnimation fade = LayerAnimation::basic(LayerProperty::Opacity, 0.0, 1.0, 1.0);
  // Three plays of the 1 s fade end at 3.0: at 1.25 the second play is a quarter through, and past
  // 3.0 the last value, 1, is held.
  fade.repeatCount = 3;
  EXPECT_NEAR(std::get<double>(fade.valueAt(0.25)), 0.25, 1e-9);
  EXPECT_NEAR(std::get<double>(fade.valueAt(1.25)), 0.25, 1e-9) << "the second play";
  EXPECT_NEAR(std::get<double>(fade.valueAt(3.5)), 1.0, 1e-9) << "held at the end";
  EXPECT_FALSE(fade.hasEnded(2.9));
  EXPECT_TRUE(fade.hasEnded(3.0));
}

class ExplicitAnimation : public ::testing::Test {
 protected:
  // The flag is true when the animation ran to its end and false when it was replaced or removed.
  // Each call appends one entry, so both the order and the count of completions can be checked.
  std::function<void(bool)> record(std::string name) {
    return [this, name](bool finished) { completions.push_back(name + (finished ? " finished" : " interrupted")); };
  }
  // Reads the layer at the virtual clock's current time, which only advanceByFrames moves.
  double shownOpacity() const { return layer.presentation(main.clock.now()).opacity; }

  testsupport::VirtualMainRunLoop main{5.0};
  ui::Layer layer;
  std::vector<std::string> completions;
};

TEST_F(ExplicitAnimation, AnOpacityAnimationShowsItsValuesThenTheModelAndCompletesOnce) {
  layer.setOpacity(0);
  // The model opacity is already 0, so the 1 shown at once and the 0.5 shown at 0.15 s come from
  // the 0.3 s animation alone.
  layer.addAnimation("opacity", LayerAnimation::basic(LayerProperty::Opacity, 1.0, 0.0, 0.3), record("fade"));
  EXPECT_TRUE(layer.hasAnimation("opacity"));
  EXPECT_NEAR(shownOpacity(), 1.0, 1e-9);
  main.advanceByFrames(0.15);
  EXPECT_NEAR(shownOpacity(), 0.5, 1e-9);
  EXPECT_TRUE(completions.empty());
  // After 0.35 s in all, past the 0.3 s end, the completion has fired exactly once and the
  // animation is gone from the layer.
  main.advanceByFrames(0.2);
  EXPECT_EQ(completions, std::vector<std::string>{"fade finished"});
  EXPECT_FALSE(layer.hasAnimation("opacity"));
  EXPECT_EQ(shownOpacity(), 0) << "removed on completion: the model shows";
}

TEST_F(ExplicitAnimation, ReplacingOrRemovingEndsAnAnimationUnfinished) {
  layer.addAnimation("pulsing", pulse(), record("first pulse"));
  // Adding under a key already in use replaces the animation there, and the first pulse is told it
  // was interrupted.
  layer.addAnimation("pulsing", pulse(), record("second pulse"));
  layer.addAnimation("fade", LayerAnimation::basic(LayerProperty::Opacity, 1.0, 0.0, 1.0, 0.5), record("fade"));
  layer.removeAnimation("fade");
  // Removing a key that is not present does nothing and reports nothing.
  layer.removeAnimation("no such key");
  EXPECT_TRUE(completions.empty()) << "never inside the call";
  // Interrupted completions wait on the run loop in the order the animations were ended, and
  // runPending delivers them.
  main.loop.runPending();
  EXPECT_EQ(completions, (std::vector<std::string>{"first pulse interrupted", "fade interrupted"}));
  // The replacing pulse has just begun, so it shows its first keyframe, scale 1.
  EXPECT_NEAR(std::get<AffineTransform>(*layer.animatedValue(LayerProperty::Transform, main.clock.now())).a, 1.0, 1e-9);
  // 0.25 s is past the pulse's 0.2 s, so it finishes and, being removed on completion, leaves the
  // layer with no animations.
  main.advanceByFrames(0.25);
  EXPECT_EQ(completions.back(), "second pulse finished");
  EXPECT_FALSE(layer.hasAnimations());
}

// The grow of a slider's thumb: held at its last value, kept on the layer, completed once.
TEST_F(ExplicitAnimation, AnAnimationHeldAtItsEndShowsItsLastValueUntilRemoved) {
  std::vector<ui::AnimatedValue> scales;
  for (double scale : {1.0, 1.3, 1.5}) scales.emplace_back(AffineTransform::scaling(scale, scale));
  LayerAnimation grow = LayerAnimation::keyframes(LayerProperty::Transform, scales, {0, 0.5, 1}, 0.02);
  // Kept on the layer after its 0.02 s run, and filling forwards, it goes on showing 1.5 after the
  // end while its completion still fires only once.
  grow.removedOnCompletion = false;
  grow.fillsForwards = true;
  layer.addAnimation("pulsing", grow, record("grow"));
  main.advanceByFrames(0.1);
  EXPECT_EQ(completions, std::vector<std::string>{"grow finished"});
  EXPECT_TRUE(layer.hasAnimation("pulsing")) << "not removed on completion";
  // An ended animation still on the layer counts for hasAnimation but not as running.
  EXPECT_FALSE(layer.hasRunningAnimations());
  EXPECT_EQ(layer.presentation(main.clock.now()).transform, AffineTransform::scaling(1.5, 1.5));
  EXPECT_EQ(layer.transform(), AffineTransform()) << "the model is untouched";
  main.advanceByFrames(1.0);
  EXPECT_EQ(layer.presentation(main.clock.now()).transform, AffineTransform::scaling(1.5, 1.5)) << "still held";

  // Replacing it starts the next one from there; its completion is not told again.
  LayerAnimation shrink = LayerAnimation::basic(LayerProperty::Transform, AffineTransform::scaling(1.5, 1.5), AffineTransform(), 0.2);
  // Replacing an animation that has already finished tells its completion nothing more, so no
  // interrupted entry for the grow appears.
  layer.addAnimation("pulsing", shrink, record("shrink"));
  main.advanceByFrames(0.3);
  EXPECT_EQ(completions, (std::vector<std::string>{"grow finished", "shrink finished"}));
  EXPECT_EQ(layer.presentation(main.clock.now()).transform, AffineTransform());

  // Held without filling forwards, the model shows after the end; removing it shows the model.
  grow.fillsForwards = false;
  // Without filling forwards, a kept animation shows nothing after its end, so the model's
  // identity transform shows through.
  layer.addAnimation("pulsing", grow, record("unfilled"));
  main.advanceByFrames(0.1);
  EXPECT_TRUE(layer.hasAnimation("pulsing"));
  EXPECT_EQ(layer.presentation(main.clock.now()).transform, AffineTransform());
  grow.fillsForwards = true;
  layer.addAnimation("pulsing", grow, record("held"));
  main.advanceByFrames(0.1);
  // Both animations here have already finished, so removing them all adds no interrupted entries,
  // only the finished ones that came before.
  layer.removeAllAnimations();
  main.loop.runPending();
  EXPECT_EQ(layer.presentation(main.clock.now()).transform, AffineTransform());
  EXPECT_EQ(completions, (std::vector<std::string>{"grow finished", "shrink finished", "unfilled finished", "held finished"}));
}

TEST_F(ExplicitAnimation, FlipTransitionsTurnTheViewEdgeOnHalfWayAndFadesStartTransparent) {
  struct Case {
    unsigned options;
    double scaleX, scaleY, opacity;  // shown half way
  };
  // Each case gives the x scale, y scale and opacity shown half way through a 0.4 s transition,
  // relative to the view's own scale of 2.
  for (const Case& c : {Case{0x200008, 0, 1, 1}, Case{ui::kAnimationOptionTransitionFlipFromTop, 1, 0, 1},
                        Case{ui::kAnimationOptionTransitionCrossDissolve, 1, 1, 0.5}}) {
    ui::View view({0, 0, 40, 20});
    view.setTransform(AffineTransform::scaling(2, 2));
    int changes = 0;
    // The changes run once, inside the transition call. Setting the alpha to 0.999 and then back
    // to 1 leaves the model where it was.
    ui::View::transition(view, 0.4, c.options, [&] { view.setAlpha(0.999), view.setAlpha(1), ++changes; }, record("turned"));
    EXPECT_EQ(changes, 1) << "the changes are made at once";
    // 0.2 s is half the duration. A flip then shows the view edge on along one axis, and the
    // dissolve shows it at half opacity.
    main.advanceByFrames(0.2);
    const ui::Layer::Presentation shown = view.layer().presentation(main.clock.now());
    EXPECT_NEAR(shown.transform.a, 2 * c.scaleX, 1e-6) << c.options;
    EXPECT_NEAR(shown.transform.d, 2 * c.scaleY, 1e-6) << c.options;
    EXPECT_NEAR(shown.opacity, c.opacity, 1e-6) << c.options;
    main.advanceByFrames(0.25);
    // At 0.45 s in all the transition is over, and the view's own scale of 2 shows again.
    EXPECT_EQ(view.layer().presentation(main.clock.now()).transform, AffineTransform::scaling(2, 2)) << c.options;
  }
  // Each of the three transitions completes once, and all of them finish.
  EXPECT_EQ(completions, std::vector<std::string>(3, "turned finished"));
}

}  // namespace
