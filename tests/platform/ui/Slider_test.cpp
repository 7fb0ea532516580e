// Slider: thumb geometry along the track, dragging by the finger's travel, presses beside the
// thumb, value events while dragging or at the end, and the range clamping the value.
#include "platform/ui/Slider.h"
#include "platform/ui/TouchDispatcher.h"

#include <gtest/gtest.h>

namespace {

using ui::Slider;

// The track is 2 points high, centred in the 34-point height (y 16 to 18). The thumb centre runs
// from 14 to 214: 200 points of travel, which is the 228-point width less 28. Value 0.5 therefore
// sits at 14 + 100 = 114, and every thumb centres at y 17.
TEST(Slider, TheThumbTravelsTheTrackLessHalfAThumbAtEachEnd) {
  Slider slider({0, 0, 228, 34});
  const ui::Rect track = slider.trackRectForBounds(slider.bounds());
  EXPECT_EQ(track, (ui::Rect{0, 16, 228, 2}));
  for (auto [value, centreX] : std::vector<std::pair<double, double>>{{0, 14}, {0.5, 114}, {1, 214}}) {
    const ui::Rect thumb = slider.thumbRectForBounds(slider.bounds(), track, value);
    EXPECT_DOUBLE_EQ(thumb.midX(), centreX) << value;
    EXPECT_DOUBLE_EQ(thumb.midY(), 17);
  }
}

// Each test gets a slider with range 10 to 30 and value 20, so its thumb is centred at x 114.
// Every value-changed event appends the slider's value at that moment to values.
class SliderTracking : public ::testing::Test {
 protected:
  SliderTracking() {
    // The root owns the slider, and slider only borrows it. It must be set before the target below
    // can run.
    slider = static_cast<Slider*>(root.addSubview(std::make_unique<Slider>(ui::Rect{0, 0, 228, 34})));
    slider->setMinimumValue(10);
    slider->setMaximumValue(30);
    slider->setValue(20);
    slider->addTarget(nullptr, [this](ui::Control&) { values.push_back(slider->value()); }, ui::kControlEventValueChanged);
  }

  ui::View root{ui::Rect{0, 0, 400, 100}};
  Slider* slider;
  // Declared after root, so the dispatcher is built over a root that already exists.
  ui::TouchDispatcher dispatcher{root};
  std::vector<double> values;
};

// The 20-unit range over 200 points of travel gives 0.1 per point. Grabbing the thumb 6 points
// off-centre adds nothing by itself: the 50-point move gives 20 + 5 = 25, the far move clamps at
// 30, and the release at that point adds no further event.
TEST_F(SliderTracking, DraggingTheThumbMovesTheValueByTheFingersTravelAndClamps) {
  dispatcher.touchBegan(0, {120, 17}, 1.0);  // 6 points right of the thumb's centre, on the thumb
  dispatcher.touchMoved(0, {170, 17}, 1.1);  // 50 of 200 points of travel: +5
  dispatcher.touchMoved(0, {600, 17}, 1.2);  // far beyond the end
  dispatcher.touchEnded(0, {600, 17}, 1.3);
  EXPECT_EQ(values, (std::vector<double>{25, 30}));
}

// The thumb spans x 100 to 128 at value 20, so x 30 misses it. Neither the press nor the drag
// after it moves the value or sends an event.
TEST_F(SliderTracking, APressBesideTheThumbDoesNotMoveIt) {
  dispatcher.touchBegan(0, {30, 17}, 1.0);
  dispatcher.touchMoved(0, {60, 17}, 1.1);
  dispatcher.touchEnded(0, {60, 17}, 1.2);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(slider->value(), 20);
}

// Two moves of 20 points give 20 + 2 × 2 = 24. With continuous off, nothing is sent until the
// touch ends, and then it is sent once.
TEST_F(SliderTracking, ANonContinuousSliderReportsOnceAtTheEnd) {
  slider->setContinuous(false);
  dispatcher.touchBegan(0, {114, 17}, 1.0);
  dispatcher.touchMoved(0, {134, 17}, 1.1);
  dispatcher.touchMoved(0, {154, 17}, 1.2);
  EXPECT_TRUE(values.empty());
  dispatcher.touchEnded(0, {154, 17}, 1.3);
  EXPECT_EQ(values, std::vector<double>{24});
}

// A default slider is set up here. Lowering the maximum below the value pulls the value down.
// Raising the minimum above the maximum lifts the maximum to match, and a value below the minimum
// clamps up to it.
TEST(Slider, ARangeChangeClampsTheValue) {
  Slider slider;
  slider.setMaximumValue(100);
  slider.setValue(80);
  slider.setMaximumValue(50);
  EXPECT_EQ(slider.value(), 50);
  slider.setMinimumValue(70);
  EXPECT_EQ(slider.maximumValue(), 70);
  EXPECT_EQ(slider.value(), 70);
  slider.setValue(-5);
  EXPECT_EQ(slider.value(), 70);
}

}  // namespace
