// The brush sliders: the reported ceiling, the reset value, the colour types, and the thumb that
// swells under the finger.
#include "Retouch/Sources/Controls/CustomBouncingSlider.h"
#include "Retouch/Sources/Controls/CustomSliderView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace sliders_test {

using testsupport::touchControl;

class CustomSliderRecorder : public CustomSliderDelegate {
 public:
  void sliderValueChanged(float value, int parameter) override { reports.emplace_back(value, parameter); }
  std::vector<std::pair<float, int>> reports;
};

class CustomSliderView : public ::testing::Test {
 protected:
  // Each fixture test needs the bundle's images, so a missing "slider_knob_quick" fails here in
  // setup instead of showing up later as wrong geometry or null thumbs.
  void SetUp() override { ASSERT_TRUE(ui::Image::imageNamed("slider_knob_quick")) << "the bundle's images"; }

  // A brush slider from 1 to 100 reporting under id 0, as the settings panels build it.
  std::unique_ptr<::CustomSliderView> brushSlider() {
    // Colour type 0 is passed, which the colour-type test shows builds a CustomBouncingSlider, so
    // the pulsing thumb picture is present in these views.
    auto view = std::make_unique<::CustomSliderView>(ui::Rect{10, 10, 240, 40}, 0, &recorder);
    view->setMinimumValue(1);
    view->setMaximumValue(100);
    return view;
  }

  // The virtual run loop supplies the clock that animations read; declared first, it is built
  // before the recorder and destroyed after it.
  testsupport::VirtualMainRunLoop runLoop;
  CustomSliderRecorder recorder;
};

// The cases differ only in the order of the two ceiling setters; the touches and the expected
// report count are the same for both.
TEST_F(CustomSliderView, ReportsAreHeldAtTheAllowedMaximumWhileTheThumbGoesBeyond) {
  struct Case {
    const char* order;
    bool allowedFirst;
    float reportedAtTheTop;
  };
  // Whichever ceiling is set last wins.
  const Case cases[] = {{"allowed, then maximum", true, 100}, {"maximum, then allowed", false, 60}};
  for (const Case& c : cases) {
    auto view = std::make_unique<::CustomSliderView>(ui::Rect{0, 0, 240, 40}, 0, &recorder);
    view->setTag(2);
    // The allowed ceiling of 60 is set here only in the first case, before setMaximumValue, and
    // there the top report comes out as 100 rather than 60.
    if (c.allowedFirst) view->setMaximumAllowedValue(60);
    view->setMaximumValue(100);
    if (!c.allowedFirst) view->setMaximumAllowedValue(60);
    // The recorder belongs to the fixture and is shared by both cases, so reports from the
    // previous case are dropped before the drag.
    recorder.reports.clear();

    // A drag of the thumb from the left end to the right end, as a finger does it.
    ui::Slider& slider = *view->slider();
    // The slider fills the view from 0,0 (see the resize test), so the thumb rect in view
    // coordinates also serves as touch points on the slider.
    const ui::Rect thumb = view->thumbRect();
    touchControl(slider, ui::TouchPhase::Began, {thumb.midX(), thumb.midY()});
    // The first move of 40 points stays inside the range and gives a report under 60; the move of
    // 400 points goes past the 240-point width and pins the thumb at the top.
    touchControl(slider, ui::TouchPhase::Moved, {thumb.midX() + 40, thumb.midY()});
    touchControl(slider, ui::TouchPhase::Moved, {thumb.midX() + 400, thumb.midY()});
    touchControl(slider, ui::TouchPhase::Ended, {thumb.midX() + 400, thumb.midY()});

    // Only the two moves report; Began and Ended add no report of their own.
    ASSERT_EQ(recorder.reports.size(), 2u) << c.order;
    EXPECT_GT(recorder.reports[0].first, 0) << c.order;
    EXPECT_LT(recorder.reports[0].first, 60) << c.order << ": below the ceiling the value itself";
    // The parameter in each report is the tag 2, not the colour type 0 given to the constructor.
    EXPECT_EQ(recorder.reports[1], std::make_pair(c.reportedAtTheTop, 2)) << c.order;
    EXPECT_EQ(view->getCurrentValue(), 100) << c.order << ": the thumb is not moved back";
  }
}

TEST_F(CustomSliderView, AFingerInTheWindowDragsTheThumbUnderItsPicture) {
  ui::View window({0, 0, 375, 200});
  // addSubview takes ownership and returns a base pointer, so it is cast back to reach the
  // slider's own API.
  auto* view = static_cast<::CustomSliderView*>(window.addSubview(brushSlider()));
  view->setTag(1);
  view->setCurrentValue(30);
  ui::TouchDispatcher fingers(window);
  const ui::Rect thumb = view->thumbRect();
  // The dispatcher works in window coordinates, so the thumb centre is converted from the view's
  // space before the finger lands.
  const ui::Point start = view->convertPoint({thumb.midX(), thumb.midY()}, &window);
  fingers.touchBegan(0, start, 1.0);
  // Three moves of 20 points each, at timestamps 1.02, 1.04 and 1.06, each change the value and so
  // each give one report.
  for (int step = 1; step <= 3; ++step) fingers.touchMoved(0, {start.x + 20 * step, start.y}, 1.0 + 0.02 * step);
  fingers.touchMoved(0, {start.x + 60, start.y}, 1.1);  // no change: no report
  fingers.touchEnded(0, {start.x + 60, start.y}, 1.2);

  ASSERT_EQ(recorder.reports.size(), 3u) << "once per change, though the finger landed on the thumb's picture";
  for (const auto& [value, parameter] : recorder.reports) EXPECT_EQ(parameter, 1);
  EXPECT_GT(recorder.reports[0].first, 30);
  EXPECT_LT(recorder.reports[0].first, recorder.reports[2].first);
  // The last report equals the value the view holds afterwards, so no later change went
  // unreported.
  EXPECT_EQ(recorder.reports[2].first, view->getCurrentValue());
}

TEST_F(CustomSliderView, DoubleTapReturnsToTheLastValueSetUnreportedButNotToZero) {
  auto view = brushSlider();
  // setCurrentValue records 20 as the reset value; the direct setValue(70) on the slider moves the
  // thumb without changing it.
  view->setCurrentValue(20);
  view->slider()->setValue(70);
  ui::TapGestureRecognizer gesture;
  view->onDoubleTap(gesture);
  EXPECT_EQ(view->getCurrentValue(), 20);

  // The minimum drops to 0 so that 0 can be stored as the reset value; raising it to 5 then clamps
  // the slider to 5.
  view->setMinimumValue(0);
  view->setCurrentValue(0);
  view->setMinimumValue(5);  // the slider now stands at 5, above the reset value
  view->slider()->setValue(70);
  view->onDoubleTap(gesture);
  EXPECT_EQ(view->getCurrentValue(), 70) << "a reset value of 0 is none";
  // setCurrentValue, the direct setValue calls and both double taps all leave the recorder empty.
  EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(CustomSliderView, ColourTypesPickTheSliderAndItsPictures) {
  using ui::kControlStateHighlighted;
  using ui::kControlStateNormal;
  auto named = [](const char* name) { return ui::Image::imageNamed(name); };

  ::CustomSliderView bouncing({0, 0, 200, 40}, 0, &recorder);
  // Type 0 uses the bouncing slider with the quick knob when normal and a transparent thumb when
  // highlighted.
  ASSERT_NE(dynamic_cast<CustomBouncingSlider*>(bouncing.slider()), nullptr);
  EXPECT_EQ(bouncing.slider()->thumbImageForState(kControlStateNormal), named("slider_knob_quick"));
  EXPECT_EQ(bouncing.slider()->thumbImageForState(kControlStateHighlighted), named("slider_transparent_thumb"));

  ::CustomSliderView light({0, 0, 200, 40}, 1, &recorder);
  ASSERT_NE(light.slider(), nullptr);
  EXPECT_EQ(dynamic_cast<CustomBouncingSlider*>(light.slider()), nullptr);
  EXPECT_EQ(light.slider()->thumbImageForState(kControlStateHighlighted), named("slider_knob"));

  ::CustomSliderView warmth({0, 0, 200, 40}, 2, &recorder);
  // Type 2 adds an image view as the first subview, so the warmth line is drawn beneath the
  // slider; it starts at x = 0 and is centred on y = 20 of the 40-point height.
  ASSERT_EQ(warmth.subviews().size(), 2u);
  const auto* line = dynamic_cast<const ui::ImageView*>(warmth.subviews()[0].get());
  ASSERT_NE(line, nullptr) << "the warmth line lies under the slider";
  EXPECT_EQ(line->image(), named("warmth_slider_line"));
  EXPECT_EQ(line->frame().minX(), 0);
  EXPECT_DOUBLE_EQ(line->frame().midY(), 20);
  EXPECT_EQ(warmth.subviews()[1].get(), warmth.slider());

  ::CustomSliderView unknown({0, 0, 200, 40}, 7, &recorder);
  EXPECT_TRUE(unknown.subviews().empty());
  EXPECT_EQ(unknown.slider(), nullptr);
  unknown.setMaximumValue(100);
  unknown.setMaximumAllowedValue(50);
  unknown.setMinimumValue(10);
  unknown.setCurrentValue(30);
  ui::TapGestureRecognizer gesture;
  unknown.onDoubleTap(gesture);
  unknown.resizeSliderViewToFitWidth(120);
  EXPECT_EQ(unknown.getCurrentValue(), 0);
  EXPECT_EQ(unknown.thumbRect(), ui::Rect{});
  EXPECT_EQ(unknown.frame().size.width, 120);
}

TEST_F(CustomSliderView, ResizingCarriesTheBouncingThumbWithTheSlider) {
  auto view = brushSlider();
  // At the maximum the thumb sits at the right end, which makes the position of the carried
  // picture easy to check after the width changes.
  view->setCurrentValue(100);
  view->resizeSliderViewToFitWidth(140);
  // The resize keeps the origin 10,10 and the height 40, and the slider is refitted to the new
  // width at 0,0.
  EXPECT_EQ(view->frame(), (ui::Rect{10, 10, 140, 40}));
  EXPECT_EQ(view->slider()->frame(), (ui::Rect{0, 0, 140, 40}));
  const auto& picture = static_cast<CustomBouncingSlider*>(view->slider())->thumbImageView();
  const ui::Rect thumb = view->thumbRect();
  // The picture is centred on the thumb, its left edge truncated toward zero, and shares the
  // thumb's top edge.
  EXPECT_EQ(picture.frame().minX(), std::trunc(thumb.midX() - picture.frame().size.width / 2));
  EXPECT_EQ(picture.frame().minY(), thumb.minY());
  EXPECT_EQ(thumb.maxX(), 140) << "at the maximum the thumb stands at the right end";
}

class CustomBouncingSlider : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui::Image::imageNamed("slider_knob_quick")) << "the bundle's images"; }

  // shownScale reads the presentation layer at the virtual clock's current time, that is, what is
  // on screen in the middle of an animation, while modelScale reads the model transform, which
  // already holds the final value.
  double shownScale() const { return slider.thumbImageView().layer().presentation(runLoop.clock.now()).transform.a; }
  double modelScale() const { return slider.thumbImageView().transform().a; }
  ui::Point thumbCentre() const { return {slider.thumbRect().midX(), slider.thumbRect().midY()}; }

  testsupport::VirtualMainRunLoop runLoop;
  ::CustomBouncingSlider slider{ui::Rect{0, 0, 300, 40}, "slider_knob_quick"};
};

TEST_F(CustomBouncingSlider, AGrabSwellsTheThumbUntilTheFingerLiftsThenItSpringsBack) {
  slider.setMaximumValue(100);
  slider.setValue(50);
  // The thumb is 28 points: the grab square reaches 11 points beyond it on each side.
  const ui::Point grab{slider.thumbRect().minX() - 10, slider.thumbRect().minY() - 10};
  touchControl(slider, ui::TouchPhase::Began, grab);
  // The grab starts the pulsing animation under kPulsingKey at once, before any time has passed.
  ASSERT_TRUE(slider.thumbImageView().layer().hasAnimation(::CustomBouncingSlider::kPulsingKey));
  runLoop.advanceByFrames(0.5);
  EXPECT_DOUBLE_EQ(shownScale(), 1.5) << "held at the grown size";
  touchControl(slider, ui::TouchPhase::Moved, {grab.x + 30, grab.y});
  runLoop.advanceByFrames(0.5);
  EXPECT_DOUBLE_EQ(shownScale(), 1.5) << "while the finger stays down";
  EXPECT_GT(slider.value(), 50);

  // On lift the model scale returns to 1 at once, while the presentation scale springs back: above
  // 1 after 0.1 s and exactly 1 after 0.21 s.
  touchControl(slider, ui::TouchPhase::Ended, {grab.x + 30, grab.y});
  // Here 14 is half of the 28-point thumb, so the picture's left edge follows the thumb centre,
  // truncated.
  EXPECT_EQ(slider.thumbImageView().frame().minX(), std::trunc(thumbCentre().x - 14)) << "the picture follows";
  EXPECT_EQ(modelScale(), 1);
  runLoop.advance(0.1);
  EXPECT_GT(shownScale(), 1.0) << "springing";
  runLoop.advance(0.11);
  EXPECT_DOUBLE_EQ(shownScale(), 1.0) << "back after 0.2 s";
}

TEST_F(CustomBouncingSlider, AGrabOutsideTheSquareLeavesTheThumbAlone) {
  slider.setMaximumValue(100);
  // Twelve points past the thumb's right edge lies outside the 11-point margin, so no pulse
  // starts.
  const ui::Point outside{slider.thumbRect().maxX() + 12, thumbCentre().y};
  touchControl(slider, ui::TouchPhase::Began, outside);
  EXPECT_FALSE(slider.thumbImageView().layer().hasAnimations());
  touchControl(slider, ui::TouchPhase::Moved, {outside.x + 50, outside.y});
  // The value stays at its start of 0: the touch neither drags the thumb nor makes it jump to the
  // finger.
  EXPECT_EQ(slider.value(), 0) << "too far from the thumb for a drag";
  runLoop.advanceByFrames(0.1);
  EXPECT_DOUBLE_EQ(shownScale(), 1.0);
}

TEST_F(CustomBouncingSlider, ACancelledDragSnapsBackWithoutTheSpring) {
  slider.setMaximumValue(100);
  touchControl(slider, ui::TouchPhase::Began, thumbCentre());
  runLoop.advanceByFrames(0.1);
  ASSERT_DOUBLE_EQ(shownScale(), 1.5);
  // A cancel removes every animation from the layer, so the scale reads 1 at once, with no spring.
  touchControl(slider, ui::TouchPhase::Cancelled, thumbCentre());
  EXPECT_FALSE(slider.thumbImageView().layer().hasAnimations());
  EXPECT_DOUBLE_EQ(shownScale(), 1.0);
}

}  // namespace sliders_test
