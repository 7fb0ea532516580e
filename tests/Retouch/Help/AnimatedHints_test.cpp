// The animated hints: the container's demonstration in its own coordinates, each demonstration's
// timeline on the virtual clock until the container goes, the growing stroke, the bare container
// of an unknown tag, a tap removing the hint at any moment, and a demonstration halfway.
#include "Retouch/Help/HintUIView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "HelpScreenFixture.h"
#include "Retouch/Help/HintLineViewQuick.h"
#include "Retouch/Help/HintSegmentViewQuick.h"
#include "Retouch/Help/HintSpotsViewQuick.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Image.h"

namespace {

class AnimatedHintsTest : public HelpScreenTest {
 protected:
  // A hint laid over the window's root view at the frame.
  HintUIView& showHint(int tag, const ui::Rect& frame = {0, 0, 320, 568}) {
    if (window == nullptr) usePhone();
    auto hint = std::make_unique<HintUIView>(frame, tag);
    alive = hint->lifetime();
    return static_cast<HintUIView&>(*window->rootView().addSubview(std::move(hint)));
  }
  // Runs the clock in frames until the hint is gone (or the limit passes); the time it took.
  std::optional<double> secondsUntilGone(double limit = 5) {
    const double start = clock.now();
    while (!alive.expired() && clock.now() - start < limit) play(1.0 / 60);
    if (!alive.expired()) return std::nullopt;
    return clock.now() - start;
  }
  // Runs the clock in display frames, as a screen showing the animations sees it.
  void play(double seconds) {
    const double end = clock.now() + seconds;
    while (clock.now() + 1e-9 < end) advance(std::min(1.0 / 60, end - clock.now()));
  }
  static ui::Point middleOf(const ui::Rect& frame) {
    return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  }

  std::weak_ptr<const void> alive;
};

TEST_F(AnimatedHintsTest, TheDemonstrationFillsTheContainerInItsOwnCoordinatesWithTheStageCentred) {
  for (int tag : {HintUIView::KSegmentHint, HintUIView::KLineHint, HintUIView::KSpotsHint}) {
    SCOPED_TRACE(tag);
    // A container away from the origin.
    HintUIView& hint = showHint(tag, {40, 100, 240, 300});
    ASSERT_NE(hint.demonstration(), nullptr);
    EXPECT_EQ(hint.demonstration()->frame(), ui::Rect(0, 0, 240, 300));
    const ui::View& stage = *hint.demonstration()->subviews().front();
    EXPECT_NEAR(middleOf(stage.frame()).x, 120, 0.5);
    EXPECT_NEAR(middleOf(stage.frame()).y, 150, 0.5);

    // Resized, the demonstration follows the container and the stage stays centred.
    hint.setFrame({0, 0, 320, 500});
    EXPECT_EQ(hint.demonstration()->frame(), ui::Rect(0, 0, 320, 500));
    EXPECT_NEAR(middleOf(stage.frame()).x, 160, 0.5);
    EXPECT_NEAR(middleOf(stage.frame()).y, 250, 0.5);
    hint.onBackButtonPressed();
  }
}

TEST_F(AnimatedHintsTest, EachDemonstrationPlaysOnceAndTakesItsContainerAwayWhenItEnds) {
  struct Case {
    int tag;
    double seconds;  // from the sum of its chained steps
  };
  for (const Case& c : {Case{HintUIView::KSpotsHint, 2.96}, Case{HintUIView::KLineHint, 2.2},
                        Case{HintUIView::KSegmentHint, 2.55}}) {
    SCOPED_TRACE(c.tag);
    showHint(c.tag);
    const std::optional<double> gone = secondsUntilGone();
    ASSERT_TRUE(gone) << "the container is removed at the end";
    // Each chained step may start up to a frame late.
    EXPECT_GE(*gone, c.seconds - 0.02);
    EXPECT_LE(*gone, c.seconds + 0.2);
  }
}

TEST_F(AnimatedHintsTest, TheSpotsAreTappedInTurnAndEachGoesUnderAGreenFlash) {
  HintUIView& hint = showHint(HintUIView::KSpotsHint);
  auto& spots = dynamic_cast<HintSpotsViewQuick&>(*hint.demonstration());
  const double side = std::trunc(3.5 * ui::Image::imageNamed("img_hint_gray_spot3")->size().width);
  EXPECT_EQ(spots.stage().bounds().size, ui::Size(side, side));
  const ui::Size hand = ui::Image::imageNamed("img_hint_hand")->size();
  // The fingertip rests on spot 1's centre.
  EXPECT_EQ(spots.hand().frame().origin, ui::Point(side - spots.spot(1).frame().size.width / 2, side / 2));
  EXPECT_TRUE(spots.greenSpot(1).isHidden());

  // Pressed and released by 0.62 s, give or take a frame per chained step.
  play(0.72);
  EXPECT_FALSE(spots.greenSpot(1).isHidden()) << "the first tap flashes its mark";
  EXPECT_EQ(spots.hand().frame().size, hand) << "settled to its own size before moving on";
  play(0.38);
  EXPECT_EQ(spots.spot(1).alpha(), 0);
  EXPECT_EQ(spots.spot(2).alpha(), 1);
  const auto expectHandOn = [&spots](int spot) {
    EXPECT_NEAR(spots.hand().frame().origin.x, middleOf(spots.spot(spot).frame()).x, 1e-9);
    EXPECT_NEAR(spots.hand().frame().origin.y, middleOf(spots.spot(spot).frame()).y, 1e-9);
  };
  expectHandOn(2);
  play(1.3);
  EXPECT_EQ(spots.spot(2).alpha(), 0);
  EXPECT_EQ(spots.spot(3).alpha(), 0);
  expectHandOn(3);
}

TEST_F(AnimatedHintsTest, TheStrokeGrowsFromNothingToTheWholeLineInThreeQuartersOfASecondAndStays) {
  HintUIView& hint = showHint(HintUIView::KLineHint);
  auto& line = dynamic_cast<HintLineViewQuick&>(*hint.demonstration());
  const double start = clock.now();
  while (line.strokeLayer() == nullptr && clock.now() - start < 1) play(1.0 / 60);
  ui::ShapeLayer* stroke = line.strokeLayer();
  ASSERT_NE(stroke, nullptr);
  const double drawn = clock.now();
  EXPECT_NEAR(drawn - start, 0.2, 1.0 / 60) << "drawn 0.2 s after the start";
  EXPECT_EQ(stroke->superlayer(), &line.drawingView().layer());
  const auto shownEnd = [&](double at) { return std::get<double>(*stroke->animatedValue(ui::LayerProperty::StrokeEnd, at)); };
  EXPECT_NEAR(shownEnd(drawn), 0, 1e-6);
  EXPECT_NEAR(shownEnd(drawn + 0.375), 0.5, 1e-6);
  EXPECT_NEAR(shownEnd(drawn + 0.75), 1, 1e-6);
  play(0.8);
  EXPECT_FALSE(stroke->hasAnimation("strokeEnd"));
  EXPECT_EQ(stroke->strokeEnd(), 1) << "stays drawn";
  // The finger lifted in the middle of the line, at its own size.
  const ui::Size lineSize = line.stage().bounds().size;
  const ui::Size hand = ui::Image::imageNamed("img_hint_hand")->size();
  EXPECT_EQ(line.hand().frame(), ui::Rect(0.5 * lineSize.width, 0.5 * lineSize.height, hand.width, hand.height));
}

TEST_F(AnimatedHintsTest, AnUnknownTagGivesABareDimmedContainerThatATapRemoves) {
  HintUIView& hint = showHint(3);
  EXPECT_EQ(hint.demonstration(), nullptr);
  EXPECT_EQ(hint.backgroundColor(), ui::Color::rgb(0, 0, 0, 0.5));
  ASSERT_EQ(hint.subviews().size(), 1u) << "the full-size button alone";
  EXPECT_EQ(hint.subviews().front()->frame(), hint.bounds());
  tap(hint, 0);
  EXPECT_TRUE(alive.expired());
}

TEST_F(AnimatedHintsTest, ATapDuringADemonstrationRemovesTheHintAtOnceAndNothingOfItRunsOn) {
  for (int tag : {HintUIView::KSegmentHint, HintUIView::KLineHint, HintUIView::KSpotsHint}) {
    for (double after : {0.1, 0.5, 1.5}) {
      SCOPED_TRACE(std::to_string(tag) + " after " + std::to_string(after));
      HintUIView& hint = showHint(tag);
      play(after);
      tap(hint, 0);
      EXPECT_TRUE(alive.expired());
      // Its pending steps and delayed stroke find nothing.
      play(3.5);
      EXPECT_EQ(window->rootView().subviews().size(), 0u);
    }
  }
}

TEST_F(AnimatedHintsTest, LooksAsReviewedHalfwayThroughTheLineStroke) {
  usePhone();
  window->rootView().setBackgroundColor(ui::Color::rgb(190, 170, 140));
  showHint(HintUIView::KLineHint);
  play(0.6);
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("hint_demonstration_halfway.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "hint_demonstration_halfway"));
}

}  // namespace
