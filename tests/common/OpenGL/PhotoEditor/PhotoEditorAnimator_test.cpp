// Value animators: easing curves, progress on the canvas clock, settings, listeners and the session form.
#include "OpenGL/PhotoEditor/PhotoEditorAnimator.h"

#include <gtest/gtest.h>

#include <vector>

#include "OpenGL/GLUtils/GLCanvas.h"
#include "SessionText.h"

namespace {

// A canvas that is only a clock.
class ClockCanvas : public GLCanvas {
 public:
  // Drawing and touch are no-ops; the tests use only the timer set with updateCanvasTimer.
  void redraw() override {}
  bool needsRedraw() override { return false; }
  void onTouch(int, int, EGLTouchType, int, double) override {}
};

class RecordingListener : public PhotoEditorAnimator::Listener {
 public:
  // Records listener calls in order, so tests can check that started and finished each fire once.
  void onAnimationStarted(PhotoEditorAnimator*) override { events.push_back("started"); }
  void onAnimationFinished(PhotoEditorAnimator*) override { events.push_back("finished"); }
  std::vector<std::string> events;
};

// An int animator at 0 with the eased curve and a listener, on a clock at 1 s. Times are chosen
// so that the elapsed fractions are exact in binary.
class IntAnimator : public testing::Test {
 protected:
  IntAnimator() {
    // The clock starts at 1 s, so updateCanvasTimer(1.1) means 0.1 s into a run started here.
    canvas.updateCanvasTimer(1.0);
    animator.setInterpolator(ref_ptr<PhotoEditorAnimationInterpolator>(new SquarePhotoEditorAnimationInterpolator));
    animator.addListener(&listener);
  }

  ClockCanvas canvas;
  // Starts at 0 and reads elapsed time from canvas.
  TPhotoEditorValueAnimator<int> animator{canvas, 0};
  RecordingListener listener;
};

TEST(PhotoEditorAnimationInterpolator, LinearIsTAndSquareIsTheCube) {
  struct Case {
    double t, linear, square;
  };
  // Each case gives t and the two expected results; the square curve is expected to give t cubed,
  // e.g. 0.25 gives 0.015625.
  const Case cases[] = {{0, 0, 0}, {0.5, 0.5, 0.125}, {0.25, 0.25, 0.015625}, {1, 1, 1}};
  const LinearPhotoEditorAnimationInterpolator linear;
  const SquarePhotoEditorAnimationInterpolator square;
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(linear.interpolate(c.t), c.linear) << "t = " << c.t;
    EXPECT_DOUBLE_EQ(square.interpolate(c.t), c.square) << "t = " << c.t;
  }
}

TEST_F(IntAnimator, GlidesAlongTheCurveAndTruncatesOnTheWay) {
  // Returns true because 10 differs from the current 0; true asks for a glide rather than a jump.
  EXPECT_TRUE(animator.setValue(10, true));
  EXPECT_TRUE(animator.isRunning());
  EXPECT_EQ(animator.getValue(), 0) << "no time has passed";

  // Half of the run, so the square curve is 0.5 cubed = 0.125 of the way.
  canvas.updateCanvasTimer(1.1);  // half of the 0.2 s
  EXPECT_EQ(animator.getStoredValue(), 0) << "the stored value waits for a read";
  EXPECT_EQ(animator.getValue(), 1) << "10 x 0.125 = 1.25, truncated";
  EXPECT_TRUE(animator.isRunning());

  // Well past the end of the 0.2 s run, so the target is reached and the run ends.
  canvas.updateCanvasTimer(2.0);
  EXPECT_EQ(animator.getValue(), 10);
  EXPECT_FALSE(animator.isRunning());
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "finished"}));
}

TEST_F(IntAnimator, NegativeStepsTruncateTowardZero) {
  animator.setInterpolator(ref_ptr<PhotoEditorAnimationInterpolator>(new LinearPhotoEditorAnimationInterpolator));
  animator.setValue(-5, true);
  canvas.updateCanvasTimer(1.1);
  // Linear curve at half time: 0 + 0.5 x (-5) = -2.5.
  EXPECT_EQ(animator.getValue(), -2) << "-2.5 truncated toward zero";
}

TEST_F(IntAnimator, SettingTheCurrentValueChangesNothing) {
  // Both calls are refused because 0 is already the value.
  EXPECT_FALSE(animator.setValue(0, true));
  EXPECT_FALSE(animator.setValue(0, false));
  EXPECT_FALSE(animator.isRunning());
  EXPECT_TRUE(animator.isAnimated()) << "the flag of a refused setting is not stored";
  EXPECT_TRUE(listener.events.empty());

  animator.setValue(10, true);
  canvas.updateCanvasTimer(1.1);
  EXPECT_FALSE(animator.setValue(1, false)) << "1 is where the animation is now";
  EXPECT_TRUE(animator.isRunning());
}

TEST_F(IntAnimator, JumpingDuringAnAnimationFinishesItOnceThenHoldsTheNewValue) {
  animator.setValue(10, true);
  canvas.updateCanvasTimer(1.1);

  // A jump (false) to a new value ends the running glide at once, firing finished, and clears the
  // animated flag.
  EXPECT_TRUE(animator.setValue(3, false));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "finished"}));
  EXPECT_FALSE(animator.isRunning());
  EXPECT_FALSE(animator.isAnimated());
  // Long afterwards the value is still 3: no leftover run carries it on.
  canvas.updateCanvasTimer(5.0);
  EXPECT_EQ(animator.getValue(), 3);
}

TEST_F(IntAnimator, RetargetingARunningAnimationStartsFromWhereItIs) {
  animator.setValue(10, true);
  canvas.updateCanvasTimer(1.1);
  animator.setValue(20, true);  // from 1 (where it is) to 20, starting now
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started"})) << "still the same run";

  // 0.1 s after the retarget is again half of a 0.2 s run, so the run restarted at 1.1 rather than
  // keeping its start at 1.0.
  canvas.updateCanvasTimer(1.2);
  EXPECT_EQ(animator.getValue(), 3) << "1 + 19 x 0.125 = 3.375";
  canvas.updateCanvasTimer(2.0);
  EXPECT_EQ(animator.getValue(), 20);
}

TEST_F(IntAnimator, FinishJumpsToTheTargetOnlyWhileRunning) {
  // Nothing is running yet, so finish fires no event.
  animator.finish();
  EXPECT_TRUE(listener.events.empty());
  animator.setValue(7, true);
  // Ends the run without any clock change: the stored value becomes the target.
  animator.finish();
  EXPECT_EQ(animator.getStoredValue(), 7);
  EXPECT_FALSE(animator.isRunning());
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "finished"}));
}

TEST(FloatAnimator, GlidesLinearlyByDefault) {
  ClockCanvas canvas;
  TPhotoEditorValueAnimator<float> scale(canvas, 1);
  scale.setValue(2, true);
  // With no earlier timer update, 0.1 s is expected to be half the run; the default linear curve
  // gives 1 + 0.5 x 1 = 1.5.
  canvas.updateCanvasTimer(0.1);
  EXPECT_FLOAT_EQ(scale.getValue(), 1.5f);
}

TEST(FloatAnimator, SessionKeepsTheCurrentValueOnly) {
  ClockCanvas canvas;
  TPhotoEditorValueAnimator<float> scale(canvas, 2.5f);
  TPhotoEditorValueAnimator<int> shift(canvas, -42);
  // Both instantiations share one session type name.
  EXPECT_EQ(scale.typeName(), "PhotoEditorAnimator");
  EXPECT_EQ(shift.typeName(), "PhotoEditorAnimator");
  const std::string scaleText = mendora_test::writeSession("image_scale", scale);
  const std::string shiftText = mendora_test::writeSession("image_shift_x", shift);
  EXPECT_NE(shiftText.find("<value type=\"int\" value=\"-42\"/>"), std::string::npos) << shiftText;

  // The restored animators start from other values, so matching afterwards proves that reading set
  // them.
  TPhotoEditorValueAnimator<float> restoredScale(canvas, 1);
  TPhotoEditorValueAnimator<int> restoredShift(canvas, 0);
  ASSERT_TRUE(mendora_test::readSession(scaleText, "image_scale", restoredScale));
  ASSERT_TRUE(mendora_test::readSession(shiftText, "image_shift_x", restoredShift));
  EXPECT_FLOAT_EQ(restoredScale.getValue(), 2.5f);
  EXPECT_EQ(restoredShift.getValue(), -42);
  // Reading sets the value directly and starts no run.
  EXPECT_FALSE(restoredShift.isRunning());
}

}  // namespace
