// The measuring slider: whole-number reports, the fill from the middle, the ruler, the double tap,
// and the value bubble with the interface animation count it raises.
#include "Retouch/Sources/Controls/ToolView.h"

#include "BrushPanelsSnapshot.h"
#include "GoldenImage.h"
#include "ToolViewTestApi.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tool_view_test {

using testsupport::touchControl;

// Keeps every whole-number report with its parameter id, in order, and counts the touch-up calls.
class ToolViewRecorder : public MeasureSliderDelegate {
 public:
  void sliderValueChanged(int value, int parameterId) override { values.emplace_back(value, parameterId); }
  void sliderTouchUp() override { ++touchUps; }
  std::vector<std::pair<int, int>> values;
  int touchUps = 0;
};

class ToolView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui::Image::imageNamed("measure_slider_bg")) << "the bundle's images";
    // g_ui_animation_counter is global, so each test is checked against its value at the start
    // rather than against zero.
    counterBefore = g_ui_animation_counter;
  }
  void TearDown() override {
    // Pending fades are given time to finish before the check, so a test passes only if every
    // raise of the counter has been matched by a lower.
    runLoop.advanceByFrames(1);
    EXPECT_EQ(g_ui_animation_counter, counterBefore) << "every raise lowered once";
  }

  // The slider of a work panel on a 375-point phone, reporting under id 7.
  std::unique_ptr<::ToolView> makeToolView(int parameterId, double width = 375) {
    // The fixture's source view is passed as the bubble's host, and the background-type test shows
    // the bubble is added to it.
    auto view = std::make_unique<::ToolView>(ui::Rect{0, 40, width, 30}, &source, nullptr, parameterId);
    // The tag, not parameterId, is the id the reports carry, so every report below reads 7.
    view->setTag(7);
    view->setDelegate(&recorder);
    return view;
  }
  ui::Point thumbCentre(::ToolView& view) const {
    // The thumb rect comes from the slider's own geometry for its current bounds, track and value,
    // so it is in slider coordinates.
    const ui::Rect thumb = ToolViewTestApi(view).slider().thumbRectForBounds(
        ToolViewTestApi(view).slider().bounds(), ToolViewTestApi(view).slider().trackRectForBounds(ToolViewTestApi(view).slider().bounds()),
        ToolViewTestApi(view).slider().value());
    return {thumb.midX(), thumb.midY()};
  }

  testsupport::VirtualMainRunLoop runLoop;
  // Every test runs under a 375 by 667 phone profile at scale 2, restored when the fixture is
  // destroyed.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2)};
  ui::View source{ui::Rect{0, 0, 375, 200}};
  ToolViewRecorder recorder;
  int counterBefore = 0;
};

TEST_F(ToolView, ReportsTheValueTruncatedTowardZeroUnderItsTag) {
  auto view = makeToolView(0);
  ToolViewTestApi api(*view);
  // Values are truncated toward zero, not floored: -0.7 reports 0 and -12.9 reports -12, where
  // floor would give -1 and -13.
  const std::pair<double, int> cases[] = {{-0.7, 0}, {12.9, 12}, {-12.9, -12}, {50, 50}, {-50, -50}};
  for (const auto& [value, reported] : cases) {
    recorder.values.clear();
    api.slider().setValue(value);
    // setValue alone sends no report; the value-changed event is what triggers the report and the
    // bubble text.
    api.slider().sendActionsForControlEvents(ui::kControlEventValueChanged);
    ASSERT_EQ(recorder.values.size(), 1u) << value;
    EXPECT_EQ(recorder.values[0], std::make_pair(reported, 7)) << value;
    EXPECT_EQ(api.bubble()->text(), std::to_string(reported == 0 ? 0 : reported)) << value;
  }
}

TEST_F(ToolView, TheFillRunsFromTheMiddleToTheThumb) {
  auto view = makeToolView(0);
  ToolViewTestApi api(*view);
  const ui::Rect s = api.slider().frame();
  // The centre and half-width of the slider frame give the expected fill edges: at 50 in -50..50
  // the fill runs from the centre for half the width less a point.
  const double centre = s.minX() + s.size.width / 2, half = s.size.width / 2;
  struct Case {
    double minimum, maximum, value;
    bool byDoubleTap;  // the double tap fills around the middle whatever the range
    double x, width;
  };
  const Case cases[] = {
      // The default range: nothing at 0, the right half less a point at 50, the left at -50.
      {-50, 50, 0, false, centre, 0},
      {-50, 50, 50, false, centre, half - 1},
      {-50, 50, -50, false, centre - half + 1, half - 1},
      {-50, 50, 0, true, centre, 0},
      {-50, 50, 50, true, centre, half - 1},
      {-50, 50, -50, true, centre - half + 1, half - 1},
      // A range from 0 fills from the middle value's place.
      {0, 100, 75, false, centre, 25 * half / 100 - 1},
      {0, 100, 25, false, centre - 25 * half / 100 + 1, 25 * half / 100 - 1},
      {0, 100, 25, true, centre, 25 * half / 100 - 1},
  };
  for (const Case& c : cases) {
    // The maximum is set before the minimum in each case.
    view->setMaximumSliderValue(c.maximum);
    view->setMinimumSliderValue(c.minimum);
    if (c.byDoubleTap) {
      view->setDefaultSliderValue(c.value);
      ui::TapGestureRecognizer gesture;
      view->sliderDoubleTapped(gesture);
    } else {
      view->setCurrentSliderValue(c.value);
      api.slider().sendActionsForControlEvents(ui::kControlEventValueChanged);
    }
    EXPECT_DOUBLE_EQ(api.fill().frame().minX(), c.x) << c.minimum << ".." << c.maximum << " at " << c.value;
    EXPECT_DOUBLE_EQ(api.fill().frame().size.width, c.width) << c.minimum << ".." << c.maximum << " at " << c.value;
  }
}

TEST_F(ToolView, ADoubleTapWithoutADefaultReturnsToZeroAndReportsIt) {
  auto view = makeToolView(0);
  ToolViewTestApi api(*view);
  api.slider().setValue(30);
  ui::TapGestureRecognizer gesture;
  // With no default set the double tap goes to 0 and, unlike the brush slider's double tap,
  // reports it.
  view->sliderDoubleTapped(gesture);
  EXPECT_EQ(api.slider().value(), 0);
  ASSERT_EQ(recorder.values.size(), 1u);
  EXPECT_EQ(recorder.values[0], std::make_pair(0, 7));
  EXPECT_EQ(api.bubble()->text(), "0");
}

// The ruler's marks for the slider as it now stands: 4 points apart from x = 2, every fifth long,
// the one nearest the middle longest, hairlines on screens of more than two pixels a point.
void expectToolViewRulerFitsItsSlider(ToolViewTestApi api, double scale, const std::string& where) {
  const double thumbWidth = ui::Image::imageNamed("slider_knob")->size().width;
  // The usable track after the ruler fitted it, before the slider narrowed by 6 more.
  const int usable = static_cast<int>(std::trunc(api.slider().frame().size.width + 6 - thumbWidth));
  // The usable width is either 5 more than a multiple of 40 or an odd multiple of 20: 285 and 300
  // both pass, and 300 gives 75 marks.
  EXPECT_TRUE(usable % 40 == 5 || (usable % 20 == 0 && (usable / 20) % 2 == 1)) << where << ": " << usable;

  std::vector<const ui::View*> marks;
  // Image views in the ruler are skipped, so only the marks are counted.
  for (const auto& sub : api.ruler().subviews())
    if (!dynamic_cast<const ui::ImageView*>(sub.get())) marks.push_back(sub.get());
  ASSERT_EQ(marks.size(), static_cast<size_t>(usable / 4)) << where;
  int middles = 0;
  for (size_t i = 0; i < marks.size(); ++i) {
    const ui::Rect mark = marks[i]->frame();
    EXPECT_EQ(mark.minX(), 2 + 4.0 * i) << where;
    EXPECT_EQ(mark.size.width, scale > 2 ? 0.5 : 1) << where;
    // Marks whose index is not a multiple of 5 are 6 tall; every fifth is 12 tall, except one 19
    // tall lying within 4 points of half the usable width.
    if (i % 5 != 0) {
      EXPECT_EQ(mark.size.height, 6) << where << " mark " << i;
    } else if (mark.size.height == 19) {
      ++middles;
      EXPECT_LE(std::fabs(mark.minX() - usable / 2), 4) << where << " mark " << i;
    } else {
      EXPECT_EQ(mark.size.height, 12) << where << " mark " << i;
    }
  }
  EXPECT_EQ(middles, 1) << where;
}

TEST_F(ToolView, ADoubleTapInTheWindowReturnsToTheDefault) {
  auto* view = static_cast<::ToolView*>(source.addSubview(makeToolView(0)));
  ToolViewTestApi api(*view);
  view->setDefaultSliderValue(-20);
  api.slider().setValue(35);
  ui::TouchDispatcher fingers(source);
  // The touch lands 20 points in and 4 above the view's bottom edge, off the thumb, so the
  // recognizer, not a drag, handles it.
  const ui::Point beside = view->convertPoint({20, view->bounds().size.height - 4}, &source);
  fingers.touchBegan(0, beside, 1.0);
  // Each tap lasts 0.05 s with 0.15 s between them.
  fingers.touchEnded(0, beside, 1.05);
  fingers.touchBegan(0, beside, 1.2);
  fingers.touchEnded(0, beside, 1.25);
  runLoop.advanceByFrames(0.1);
  EXPECT_EQ(api.slider().value(), -20);
  ASSERT_FALSE(recorder.values.empty());
  EXPECT_EQ(recorder.values.back(), std::make_pair(-20, 7));
}

TEST_F(ToolView, TheRulerFitsTheSliderSoThatTheMarksEndWithTheTrack) {
  struct Device {
    platform::UserInterfaceIdiom idiom;
    double width, height, scale;
  };
  using platform::UserInterfaceIdiom;
  // A slider across the screen of each profile, and an odd width.
  const Device devices[] = {{UserInterfaceIdiom::Phone, 375, 667, 2}, {UserInterfaceIdiom::Phone, 414, 736, 3},
                            {UserInterfaceIdiom::Pad, 768, 1024, 2},  {UserInterfaceIdiom::Pad, 1024, 768, 2},
                            {UserInterfaceIdiom::Phone, 320, 480, 1}, {UserInterfaceIdiom::Phone, 301, 480, 1}};
  for (const Device& device : devices) {
    // This profile replaces the fixture's phone profile until the end of each loop pass.
    SysInfoTestApi::ScopedProfile profile(SysInfoTestApi::profile(device.idiom, device.width, device.height, device.scale));
    auto view = makeToolView(0, device.width);
    const std::string where = std::to_string(int(device.width)) + "@" + std::to_string(int(device.scale));
    expectToolViewRulerFitsItsSlider(ToolViewTestApi(*view), device.scale, where);
    // Narrowing by 41 points makes the ruler fit itself again, and the same rules must still hold.
    view->setSliderNewFrame({0, 40, device.width - 41, 30});
    expectToolViewRulerFitsItsSlider(ToolViewTestApi(*view), device.scale, where + " narrowed");
  }
}

TEST_F(ToolView, BackgroundTypesByParameterId) {
  struct Case {
    int parameterId;
    int type;
    const char* track;
    double fillAlpha;
  };
  // parameterId 0 maps to type 0, 1 to type 2 with an invisible fill, and 2 and any other id such
  // as 9 to type 1 with the white track.
  const Case cases[] = {{0, 0, "slider_bg", 1}, {1, 2, "slider_bg", 0}, {2, 1, "slider_white_bg", 1}, {9, 1, "slider_white_bg", 1}};
  for (const Case& c : cases) {
    auto view = makeToolView(c.parameterId);
    ToolViewTestApi api(*view);
    EXPECT_EQ(view->getSliderType(), c.type) << c.parameterId;
    EXPECT_EQ(api.fill().alpha(), c.fillAlpha) << c.parameterId;
    EXPECT_EQ(api.slider().minimumValue(), -50);
    EXPECT_EQ(api.slider().maximumValue(), 50);
    // The view is as tall as the track background plus half the knob, whatever height is passed
    // in.
    EXPECT_EQ(view->frame().size.height,
              ui::Image::imageNamed("measure_slider_bg")->size().height + ui::Image::imageNamed("slider_knob")->size().height / 2);
    EXPECT_EQ(api.bubble()->tag(), ::ToolView::kPopupTag);
    EXPECT_EQ(api.bubble()->superview(), &source);
  }
}

TEST_F(ToolView, TheBubbleFollowsADragAndFadesAfterTheFingerLifts) {
  auto owned = makeToolView(0);
  ::ToolView* view = static_cast<::ToolView*>(source.addSubview(std::move(owned)));
  ToolViewTestApi api(*view);
  const ui::Point start = thumbCentre(*view);
  touchControl(api.slider(), ui::TouchPhase::Began, start);
  // Began raises the counter once for the bubble's fade-in, and it is lowered again by the time
  // 0.2 has passed.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1) << "the bubble fading in";
  touchControl(api.slider(), ui::TouchPhase::Moved, {start.x + 60, start.y});
  runLoop.advanceByFrames(0.2);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  ASSERT_FALSE(recorder.values.empty());
  const int reported = recorder.values.back().first;
  EXPECT_GT(reported, 0);
  EXPECT_EQ(api.bubble()->text(), std::to_string(reported));
  const ui::Rect bubble = api.bubble()->frame();
  // The thumb centre is carried from slider to view to source coordinates to compare with the
  // bubble, which lives in the source.
  const ui::Point thumb = view->convertPoint(api.slider().convertPoint(thumbCentre(*view), view), &source);
  EXPECT_LE(std::fabs(bubble.midX() - thumb.x), 1) << "over the thumb";
  // The bubble's bottom sits 3 points above the slider's top in source coordinates, truncated.
  EXPECT_EQ(bubble.maxY(), std::trunc(api.slider().convertPoint({0, 0}, &source).y - 3));
  EXPECT_EQ(api.bubble()->layer().presentation(runLoop.clock.now()).opacity, 1);

  touchControl(api.slider(), ui::TouchPhase::Ended, {start.x + 60, start.y});
  EXPECT_EQ(recorder.touchUps, 1);
  // After the lift the bubble stays fully opaque for a pause and reaches 0 once a further 0.45 has
  // passed.
  runLoop.advanceByFrames(0.25);
  EXPECT_EQ(api.bubble()->layer().presentation(runLoop.clock.now()).opacity, 1) << "a pause first";
  runLoop.advanceByFrames(0.45);
  EXPECT_EQ(api.bubble()->layer().presentation(runLoop.clock.now()).opacity, 0);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(ToolView, TheDelayedFadeOutlivesTheViewAndItsSource) {
  {
    auto view = makeToolView(0);
    view->show();
    view->hide();
    // show and hide each raise the counter, so two raises are outstanding when the view goes out
    // of scope.
    EXPECT_EQ(g_ui_animation_counter, counterBefore + 2);
  }
  runLoop.advanceByFrames(0.1);
  // The hide's delayed fade is still pending in the bubble's layer after the view is destroyed,
  // and lowers the counter only when it ends.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1) << "the fade waits in the bubble's layer";
  runLoop.advanceByFrames(0.6);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);

  // The source view goes first, bubble and all, while the fade waits.
  auto host = std::make_unique<ui::View>(ui::Rect{0, 0, 375, 200});
  auto view = std::make_unique<::ToolView>(ui::Rect{0, 40, 375, 30}, host.get(), nullptr, 0);
  view->hide();
  // The host is destroyed with the bubble in it while a hide waits; the calls after that must work
  // without a bubble.
  host.reset();
  view->show();
  view->hideQuicky();
  view->setSliderNewFrame({0, 40, 320, 30});
  EXPECT_EQ(ToolViewTestApi(*view).bubble(), nullptr);
  view.reset();
  // The run loop is advanced so that the pending fade runs after both the view and its host are
  // gone, and TearDown then checks the counter.
  runLoop.advanceByFrames(0.7);
}

// The slider of each background type over a dark work panel, with its bubble above the thumb.
TEST_F(ToolView, EachBackgroundTypeWithItsBubble) {
  const std::pair<int, const char*> cases[] = {{0, "tool_view_marks"}, {2, "tool_view_white"}, {1, "tool_view_warmth"}};
  for (const auto& [parameterId, name] : cases) {
    ui::View panel({0, 0, 375, 90});
    panel.setBackgroundColor(ui::Color::rgb(28, 28, 30));
    auto view = std::make_unique<::ToolView>(ui::Rect{0, 40, 375, 30}, &panel, nullptr, parameterId);
    ToolViewTestApi api(*view);
    ::ToolView* shown = static_cast<::ToolView*>(panel.addSubview(std::move(view)));
    // The warmth type gets a negative value and the others a positive one; both are truncated to
    // whole numbers in their bubbles.
    shown->setCurrentSliderValue(parameterId == 1 ? -23.6f : 31.4f);
    api.slider().sendActionsForControlEvents(ui::kControlEventValueChanged);
    runLoop.advanceByFrames(0.2);
    // The panel is drawn at scale 2 and compared with the stored golden image of the same name.
    const auto picture = brushpanelstest::snapshotAtScale(panel, 2);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(uitest::matchesGoldenImage(*picture, name)) << name;
  }
}

}  // namespace tool_view_test
