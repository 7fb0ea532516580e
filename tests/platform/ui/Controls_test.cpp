// Segmented control, switch, progress bar and activity indicator: what a finger changes, which
// events run and in what order, values kept in range, and the indicator stepping on the clock.
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using ui::SegmentedControl;

// The fixture drives a 400×200 root through its dispatcher, with a virtual main run loop and a
// timestamp that only grows.
class ControlTouches : public ::testing::Test {
 protected:
  // A tap: down and up at the same point.
  void tap(const ui::Point& point) {
    // Touch id 0 goes down and comes up at the same point 0.1 s later.
    dispatcher.touchBegan(0, point, time);
    dispatcher.touchEnded(0, point, time + 0.1);
    // Each tap starts one second after the previous one, so the timestamps keep rising from tap to
    // tap.
    time += 1;
  }
  // Records each event of the control by name, in order.
  void recordEvents(ui::Control& control) {
    // Both events go to one vector with no target object, so the test can check the order in which
    // they arrive.
    control.addTarget(nullptr, [this](ui::Control&) { events.push_back("value changed"); }, ui::kControlEventValueChanged);
    control.addTarget(nullptr, [this](ui::Control&) { events.push_back("up inside"); }, ui::kControlEventTouchUpInside);
  }

  testsupport::VirtualMainRunLoop main{5.0};
  ui::View root{ui::Rect{0, 0, 400, 200}};
  ui::TouchDispatcher dispatcher{root};
  double time = 1;
  std::vector<std::string> events;
};

// The control spans x 10..310, so each of its three segments is 100 wide and the middle one covers
// x 110..210. A tap at 160 picks index 1 and a tap at 309 picks index 2. A tap at 260 on the
// selected segment sends only "up inside", and whenever "value changed" is sent it comes before
// "up inside".
TEST_F(ControlTouches, ATapSelectsTheSegmentUnderTheFingerAndReportsOnlyChanges) {
  auto* control = static_cast<SegmentedControl*>(
      root.addSubview(std::make_unique<SegmentedControl>(std::vector<std::string>{"JPEG", "PNG", "TIFF"}, ui::Rect{10, 10, 300, 29})));
  control->setSelectedSegmentIndex(0);
  recordEvents(*control);
  tap({10 + 150, 20});  // the middle segment
  EXPECT_EQ(control->selectedSegmentIndex(), 1);
  tap({10 + 299, 20});  // the last point of the last segment
  EXPECT_EQ(control->selectedSegmentIndex(), 2);
  tap({10 + 250, 20});  // the selected one again: no change
  EXPECT_EQ(events, (std::vector<std::string>{"value changed", "up inside", "value changed", "up inside", "up inside"}));

  events.clear();
  // The control's bottom edge is at y 39, so the lift point at y 60 is 21 points below the
  // control.
  dispatcher.touchBegan(0, {20, 20}, time);  // down on the first segment, lifted outside the control
  dispatcher.touchEnded(0, {20, 60}, time + 0.1);
  EXPECT_EQ(control->selectedSegmentIndex(), 2);
  EXPECT_EQ(events, std::vector<std::string>{"up inside"}) << "still inside the touch margin, but on no segment";
}

// Four segments across 200 points make each segment 50 wide, so segment 1 is (50, 0, 50, 29). A
// point at exactly 50 belongs to the right-hand segment, and 200.5 lies past the last one.
TEST(SegmentedControl, IndicesOutOfRangeSelectNoneAndHaveNoTitle) {
  SegmentedControl control({"Small", "Medium size", "Large", "Original"}, {0, 0, 200, 29});
  for (int index : {-1, 4, 100}) {
    // Selecting 2 before each try makes an out-of-range index visibly clear a real selection.
    control.setSelectedSegmentIndex(2);
    control.setSelectedSegmentIndex(index);
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedControl::kNoSegment) << index;
    EXPECT_EQ(control.titleForSegmentAtIndex(index), "") << index;
  }
  control.setTitle("Full", 3);
  // Index 4 is past the last segment, so this title goes nowhere and segment 3 keeps "Full".
  control.setTitle("ignored", 4);
  EXPECT_EQ(control.titleForSegmentAtIndex(3), "Full");
  EXPECT_EQ(control.rectForSegment(1), (ui::Rect{50, 0, 50, 29}));
  EXPECT_EQ(control.segmentAtPoint({49.9, 5}), 0);
  EXPECT_EQ(control.segmentAtPoint({50, 5}), 1);
  EXPECT_EQ(control.segmentAtPoint({200.5, 5}), SegmentedControl::kNoSegment);
}

// The action removes its own sender from root while the tap is still being dispatched. The rest of
// the tap must then complete, leaving root with no subviews.
TEST_F(ControlTouches, AValueChangedActionMayDestroyTheControl) {
  auto* control = static_cast<SegmentedControl*>(
      root.addSubview(std::make_unique<SegmentedControl>(std::vector<std::string>{"A", "B"}, ui::Rect{0, 0, 100, 29})));
  control->addTarget(nullptr, [](ui::Control& sender) { sender.removeFromSuperview(); }, ui::kControlEventValueChanged);
  // Point (75, 10) lies in segment B, which spans x 50..100.
  tap({75, 10});
  EXPECT_TRUE(root.subviews().empty());
}

// The switch asked for 200×200 but keeps 51×31 at its origin, so it spans x 20..71 and y 30..61,
// and (40, 40) hits it.
TEST_F(ControlTouches, ATapFlipsTheSwitchAndItsThumbSlidesToTheOtherSide) {
  auto* control = static_cast<ui::Switch*>(root.addSubview(std::make_unique<ui::Switch>(ui::Rect{20, 30, 200, 200})));
  EXPECT_EQ(control->frame(), (ui::Rect{20, 30, 51, 31})) << "a switch keeps its own size";
  recordEvents(*control);
  tap({40, 40});
  EXPECT_TRUE(control->isOn());
  EXPECT_EQ(events, (std::vector<std::string>{"value changed", "up inside"}));
  EXPECT_EQ(control->thumbView().frame(), control->thumbFrame(true)) << "the model takes the end at once";
  const double startX = control->thumbFrame(false).midX(), endX = control->thumbFrame(true).midX();
  // The model frame is already at the end, so the slide can only be seen through the layer's
  // presentation on the virtual clock.
  const auto shownX = [&] { return control->thumbView().layer().presentation(main.clock.now()).position.x; };
  main.advanceByFrames(ui::Switch::kSlideDuration / 2);
  EXPECT_GT(shownX(), startX);
  EXPECT_LT(shownX(), endX);
  // Half the duration plus a full duration more goes past the slide's end, so the shown position
  // must equal the end exactly.
  main.advanceByFrames(ui::Switch::kSlideDuration);
  EXPECT_DOUBLE_EQ(shownX(), endX);

  events.clear();
  // The lift at y 90 is 29 points below the switch's bottom edge at 61.
  dispatcher.touchBegan(0, {40, 40}, time);  // lifted below the switch: no flip
  dispatcher.touchEnded(0, {40, 90}, time + 0.1);
  EXPECT_TRUE(control->isOn());
  control->setOn(false);
  EXPECT_EQ(events, std::vector<std::string>{"up inside"}) << "setOn sends no event";
  EXPECT_EQ(control->thumbView().frame(), control->thumbFrame(false));
}

// The cell is 320×44. The switch sits 15 points from the right edge, at x = 320 − 15 − 51 = 254
// and y = (44 − 31) / 2 = 6.5, and the content view narrows to 254. The tap at x 290 falls on the
// switch, which spans x 254..305.
TEST_F(ControlTouches, ASwitchAsACellsAccessorySitsAtTheRightAndMovesToAnotherCell) {
  auto* cell = static_cast<ui::TableViewCell*>(root.addSubview(std::make_unique<ui::TableViewCell>("Cell")));
  cell->setFrame({0, 0, 320, 44});
  cell->setAccessoryView(std::make_unique<ui::Switch>());
  auto* toggle = static_cast<ui::Switch*>(cell->accessoryView());
  cell->layoutIfNeeded();
  EXPECT_EQ(toggle->frame(), (ui::Rect{320 - 15 - 51, 6.5, 51, 31}));
  EXPECT_DOUBLE_EQ(cell->contentView().frame().size.width, 320 - 15 - 51);
  tap({290, 22});
  EXPECT_TRUE(toggle->isOn());

  auto* next = static_cast<ui::TableViewCell*>(root.addSubview(std::make_unique<ui::TableViewCell>("Cell")));
  next->setFrame({0, 44, 320, 44});
  // takeAccessoryView hands the switch over as a unique_ptr, so after this the old cell no longer
  // holds it.
  next->setAccessoryView(cell->takeAccessoryView());
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->accessoryView(), nullptr);
  EXPECT_DOUBLE_EQ(cell->contentView().frame().size.width, 320);
  EXPECT_EQ(next->accessoryView(), toggle);
  // In root coordinates, y 66 is 22 points into the second cell, which starts at y 44. That puts
  // the tap on the moved switch, which flips back to off.
  tap({290, 66});
  EXPECT_FALSE(toggle->isOn());
}

TEST(Switch, ADisabledSwitchTakesNoTouches) {
  ui::View root{ui::Rect{0, 0, 100, 100}};
  auto* control = static_cast<ui::Switch*>(root.addSubview(std::make_unique<ui::Switch>()));
  control->setEnabled(false);
  // The tap lands inside the disabled switch, at x 0..51, yet the hit test returns root instead.
  EXPECT_EQ(root.hitTest({10, 10}), &root);
}

// The filled part is the bar's first subview. Its width is 200 × the kept value: 1.5 clamps to 1,
// −0.5 clamps to 0, and NaN becomes 0.
TEST(ProgressView, TheFilledPartFollowsTheClampedProgressAndTheWidth) {
  testsupport::VirtualMainRunLoop main;
  ui::ProgressView bar(ui::ProgressViewStyle::Bar, {0, 0, 200, 3});
  const auto filledWidth = [&] { return bar.subviews().front()->frame().size.width; };
  for (auto [given, kept] : std::vector<std::pair<float, float>>{
           {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    bar.setProgress(given);
    EXPECT_EQ(bar.progress(), kept) << given;
    EXPECT_DOUBLE_EQ(filledWidth(), 200 * kept) << given;
  }
  bar.setProgress(0.5f);
  // At a progress of 0.5, widening the bar to 300 and laying it out gives a filled width of 300 ×
  // 0.5 = 150.
  bar.setFrame({0, 0, 300, 3});
  bar.layoutIfNeeded();
  EXPECT_DOUBLE_EQ(filledWidth(), 150) << "a rotation's new width keeps the fraction";
  EXPECT_TRUE(bar.trackTintColor().isClear()) << "the bar style's track";
  EXPECT_FALSE(ui::ProgressView().trackTintColor().isClear());
}

// Each advance is 1% longer than one step, so two of them give exactly two steps and a bright
// spoke of 2. A second timer would step twice per interval.
TEST(ActivityIndicatorView, TurnsOneSpokePerStepWhileAnimatingAndHidesWhenStopped) {
  testsupport::VirtualMainRunLoop main;
  ui::ActivityIndicatorView spinner(ui::ActivityIndicatorStyle::WhiteLarge, {0, 0, 35, 35});
  EXPECT_TRUE(spinner.isHidden());
  spinner.startAnimating();
  spinner.startAnimating();  // a second start adds no second timer
  EXPECT_FALSE(spinner.isHidden());
  main.advance(ui::ActivityIndicatorView::kStepInterval * 1.01);
  main.advance(ui::ActivityIndicatorView::kStepInterval * 1.01);
  EXPECT_EQ(spinner.brightSpoke(), 2);
  spinner.stopAnimating();
  EXPECT_TRUE(spinner.isHidden());
  // A full second passes after stopping and the spoke stays at 2, which shows the timer no longer
  // fires.
  main.advance(1.0);
  EXPECT_EQ(spinner.brightSpoke(), 2);

  spinner.setHidesWhenStopped(false);
  EXPECT_FALSE(spinner.isHidden()) << "shown still";
  // The spinner is started again and left running, so its destructor runs with the timer still
  // live.
  spinner.startAnimating();
}  // destroyed while animating: its timer goes with it

}  // namespace
