// The tools' touch state machine on the virtual canvas clock: taps, long presses, filters, fingers, zoom.
#include "BaseToolTest.h"

#include "OpenGL/PhotoEditor/PhotoEditorAnimator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace mendora_test {
namespace {

using testing::ElementsAre;

class ToolTouch : public BaseToolTest {
 protected:
  // Clearing calls after attaching means only touch-driven calls are counted. A test can attach
  // again to restart from a fresh tool, as the tap test does at 10 s and 20 s.
  BaseTestTool& attach(bool withBridge = false) {
    BaseTestTool& tool = attachTool(withBridge);
    tool.calls.clear();
    return tool;
  }
  // One event at canvas time t (seconds after the start of the test).
  void touch(EGLTouchType type, int id, int x, int y, double t) {
    // The fixture's clock starts at 1000 s, so t is in seconds from the test's start. The clock is
    // moved before the event so time() matches the event's timestamp.
    setTime(1000 + t);
    m_tool->onTouch(&display(), x, y, type, id, time());
  }
  // Timed gestures such as a delayed single tap or a long press are delivered from needsRedraw.
  // Without polls, they never fire.
  void poll(double t) {
    setTime(1000 + t);
    m_tool->needsRedraw();
  }
  // This counts exact matches only, so "move 1" does not count "move 2".
  int count(const std::string& call) {
    return static_cast<int>(std::count(m_tool->calls.begin(), m_tool->calls.end(), call));
  }
};

// The tap ends at 0.1 s, so it is due at 0.35 s. At 0.349 s nothing has fired; the later polls do
// not deliver it again.
TEST_F(ToolTouch, ALoneShortTapIsDeliveredOnceAQuarterSecondAfterItEnded) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  touch(KTouchEnded, 1, 400, 300, 0.1);
  poll(0.2);
  poll(0.349);
  EXPECT_EQ(count("single"), 0);
  poll(0.35);
  poll(0.5);
  poll(2);
  EXPECT_EQ(count("single"), 1);
  EXPECT_EQ(count("double"), 0);
}

// A lone tap is a step the tool owes until it is delivered, by its own clock with nothing drawn
// meanwhile; a tap made double, a moved touch and a touch still down owe none.
TEST_F(ToolTouch, ALoneTapIsAStepDueLaterUntilItIsDelivered) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  EXPECT_FALSE(m_tool->hasStepDueLater()) << "a touch down is drawn each frame";
  touch(KTouchEnded, 1, 400, 300, 0.1);
  EXPECT_TRUE(m_tool->hasStepDueLater());
  poll(0.349);
  EXPECT_TRUE(m_tool->hasStepDueLater());
  poll(0.35);
  EXPECT_EQ(count("single"), 1);
  EXPECT_FALSE(m_tool->hasStepDueLater()) << "delivered";

  // Times restart at 10 s so the earlier tap's window is long over.
  attach();
  touch(KTouchBegan, 1, 400, 300, 10);
  touch(KTouchEnded, 1, 400, 300, 10.05);
  touch(KTouchBegan, 2, 420, 310, 10.15);
  touch(KTouchEnded, 2, 420, 310, 10.2);
  EXPECT_EQ(count("double"), 1);
  EXPECT_FALSE(m_tool->hasStepDueLater()) << "a double tap leaves no single one to come";

  attach();
  touch(KTouchBegan, 1, 400, 300, 20);
  touch(KTouchMoved, 1, 460, 300, 20.05);
  touch(KTouchEnded, 1, 460, 300, 20.1);
  EXPECT_FALSE(m_tool->hasStepDueLater()) << "a stroke is no tap";
}

// The second tap begins 0.1 s after the first ends and 20 px right, 10 px down, which is close
// enough to merge into one double tap.
TEST_F(ToolTouch, ASecondTapSoonAndCloseIsADoubleTapAndNoSingleTap) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  touch(KTouchEnded, 1, 400, 300, 0.05);
  poll(0.1);
  touch(KTouchBegan, 2, 420, 310, 0.15);
  touch(KTouchEnded, 2, 420, 310, 0.2);
  poll(0.5);
  poll(1);
  EXPECT_EQ(count("double"), 1);
  EXPECT_EQ(count("single"), 0);
}

TEST_F(ToolTouch, TapsTooFarApartOrTooLateAreTwoSingleTaps) {
  attach();
  // The window of an unlisted device is 88 pixels.
  touch(KTouchBegan, 1, 400, 300, 0);
  touch(KTouchEnded, 1, 400, 300, 0.05);
  // This point is 489 - 400 = 89 px from the first tap, one past the window.
  touch(KTouchBegan, 2, 489, 300, 0.1);
  touch(KTouchEnded, 2, 489, 300, 0.15);
  poll(0.5);
  EXPECT_EQ(count("double"), 0);
  EXPECT_EQ(count("single"), 1) << "the second tap replaced the first";
}

// The long press fires only after more than 1 s held still: not at 1.0 s, but at 1.01 s. It fires
// once, and the lift after it is no tap.
TEST_F(ToolTouch, AStillTouchHeldOverASecondIsOneLongPress) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  poll(0.5);
  poll(1.0);
  EXPECT_EQ(count("long"), 0);
  poll(1.01);
  poll(1.5);
  EXPECT_EQ(count("long"), 1);
  touch(KTouchEnded, 1, 400, 300, 2);
  poll(3);
  EXPECT_EQ(count("single"), 0) << "a long touch is no tap";
}

// With the bridge taking "long", the menus log "touchlong 1" once and the tool never sees it, even
// after further polls.
TEST_F(ToolTouch, ABridgeThatTakesTheLongPressSuppressesItForGood) {
  menus.takenTouches = {"long"};
  attach(true);
  touch(KTouchBegan, 1, 400, 300, 0);
  poll(1.1);
  poll(1.5);
  EXPECT_EQ(count("long"), 0);
  EXPECT_EQ(std::count(menus.log.begin(), menus.log.end(), "touchlong 1"), 1);
}

TEST_F(ToolTouch, SmallEarlyMovesWhileDrawingAreIgnoredForAQuarterSecond) {
  BaseTestTool& tool = attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  tool.setDrawingInAction(true);
  // This point is 20 px from 400 at 0.1 s, so it is held back.
  touch(KTouchMoved, 1, 420, 300, 0.1);
  touch(KTouchMoved, 1, 429, 300, 0.249);
  EXPECT_EQ(count("move 1"), 0);
  // This point is 31 px from the last delivered point, 400, so it passes the 30 px limit despite
  // being early.
  touch(KTouchMoved, 1, 431, 300, 0.24);
  EXPECT_EQ(count("move 1"), 1) << "30 pixels or more count at once";
  touch(KTouchMoved, 1, 435, 300, 0.25);
  EXPECT_EQ(count("move 1"), 2) << "from 0.25 s on every move counts";
  touch(KTouchMoved, 1, 435, 300, 0.3);
  EXPECT_EQ(count("move 1"), 2) << "a point equal to the current one is ignored";
  tool.setDrawingInAction(false);
}

// A quick stroke: its last move comes within the quarter second and closer than 30 pixels to the
// one before, so the early-move rule holds it back until the finger lifts.
TEST_F(ToolTouch, AStretchHeldBackByTheEarlyMoveRuleIsDrawnWhereTheFingerLifts) {
  struct Case {
    const char* what;
    bool drawing;
    EGLTouchType end;
    int liftX;
    std::vector<std::string> calls;
  };
  // The move to 431 at 0.1 s is 31 px away, so it is drawn. The move to 440 at 0.2 s is only 9 px
  // further, so it is held. Lifting at 440 adds that held move, lifting at 431 adds nothing, and a
  // cancel drops it. When not drawing, 440 is delivered at once and the lift at 445 adds no move.
  const Case cases[] = {
      {"lifted past the last drawn point", true, KTouchEnded, 440, {"move 1", "move 1", "finish 1"}},
      {"lifted on the last drawn point", true, KTouchEnded, 431, {"move 1", "finish 1"}},
      {"cancelled: nothing more is drawn", true, KTouchCancelled, 440, {"move 1", "finish 1"}},
      {"not drawing: the lift is no move", false, KTouchEnded, 445, {"move 1", "move 1", "finish 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseTestTool& tool = attach();
    touch(KTouchBegan, 1, 400, 300, 0);
    tool.calls.clear();
    tool.setDrawingInAction(c.drawing);
    touch(KTouchMoved, 1, 431, 300, 0.1);
    touch(KTouchMoved, 1, 440, 300, 0.2);
    touch(c.end, 1, c.liftX, 300, 0.21);
    EXPECT_EQ(tool.calls, c.calls);
    tool.setDrawingInAction(false);
    poll(2);
  }
}

// The third finger finishes both tracked touches in their start order. Its own end and the
// already-finished id 1 produce nothing, and a new id then starts afresh.
TEST_F(ToolTouch, AThirdFingerEndsBothTrackedTouchesAndIsIgnored) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  touch(KTouchBegan, 2, 500, 300, 0.05);
  touch(KTouchBegan, 3, 600, 300, 0.1);
  EXPECT_THAT(m_tool->calls, ElementsAre("start 1", "start 2", "finish 1", "finish 2"));
  touch(KTouchEnded, 3, 650, 300, 0.3);
  touch(KTouchEnded, 1, 400, 300, 0.3);
  EXPECT_EQ(m_tool->calls.size(), 4u) << "neither the third finger nor the ended ones are tracked";
  touch(KTouchBegan, 5, 400, 300, 0.4);
  EXPECT_EQ(m_tool->calls.back(), "start 5");
}

TEST_F(ToolTouch, CancellingTouchesEndsEachTrackedOne) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  touch(KTouchBegan, 2, 500, 300, 0.05);
  m_tool->doAction(84, 0, 0);
  // The action ends each tracked touch, in start order.
  EXPECT_THAT(m_tool->calls, ElementsAre("start 1", "start 2", "finish 1", "finish 2"));
}

TEST_F(ToolTouch, ZoomSticksNearAHundredPercentUnlessThePinchJumpsOverTheBand) {
  attach();
  editor().setImageScale(1, false);
  touch(KTouchBegan, 1, 300, 300, 0);
  touch(KTouchBegan, 2, 500, 300, 0.01);
  // 200 px apart: +2 px per step is 1 % of zoom; the band above 100 % is log2(100)^2 / 15 = 2.94 %.
  touch(KTouchMoved, 2, 502, 300, 0.02);
  touch(KTouchMoved, 2, 504, 300, 0.03);
  EXPECT_FLOAT_EQ(editor().getImageScale(), 1) << "within the band the zoom sticks";
  touch(KTouchMoved, 2, 508, 300, 0.04);
  EXPECT_GT(editor().getImageScale(), 1.01f) << "past the band the pinch zooms";
  touch(KTouchEnded, 2, 508, 300, 0.05);
  touch(KTouchEnded, 1, 300, 300, 0.05);

  editor().setImageScale(1, false);
  touch(KTouchBegan, 1, 300, 300, 1);
  touch(KTouchBegan, 2, 500, 300, 1.01);
  // Here the fingers move 80 px over 200 within 0.01 s, so the scale lands at 1.4, with no
  // sticking.
  touch(KTouchMoved, 2, 580, 300, 1.02);
  EXPECT_NEAR(editor().getImageScale(), 1.4f, 1e-4) << "a fast pinch over the band zooms freely";
}

TEST_F(ToolTouch, DoubleTapFitsAtExactlyOneHundredPercentAndOtherwiseZoomsToIt) {
  attach();
  // Fitting first guarantees a start scale other than 1. The first double tap zooms to exactly 1
  // and the second returns to the fitted scale. finish() jumps each animation to its end, and each
  // zoom sends one notice.
  editor().zoomToFitScreen(editor().getCurrentLayer(), false);
  const float fitted = editor().getImageScale();
  ASSERT_NE(fitted, 1);
  touch(KTouchBegan, 1, 400, 300, 0);
  touch(KTouchDoubleTap, 1, 400, 300, 0.01);
  editor().getImageScaleAnimator()->finish();
  EXPECT_FLOAT_EQ(editor().getImageScale(), 1);
  touch(KTouchEnded, 1, 400, 300, 0.02);
  touch(KTouchBegan, 1, 400, 300, 1);
  touch(KTouchDoubleTap, 1, 400, 300, 1.01);
  editor().getImageScaleAnimator()->finish();
  EXPECT_FLOAT_EQ(editor().getImageScale(), fitted);
  EXPECT_EQ(ui().count("onZoomChanged"), 2);
}

TEST_F(ToolTouch, OneFingerPansInTheDefaultEditToolAndNotWhileDrawing) {
  BaseTestTool& tool = attach();
  const int shiftX = editor().getImageShiftX();
  touch(KTouchBegan, 1, 400, 300, 0);
  // A 40 px drag shifts the image by exactly 40 px. Once drawing starts, the shift stays put.
  touch(KTouchMoved, 1, 440, 300, 0.5);
  EXPECT_EQ(editor().getImageShiftX(), shiftX + 40);
  tool.setDrawingInAction(true);
  touch(KTouchMoved, 1, 480, 300, 0.6);
  EXPECT_EQ(editor().getImageShiftX(), shiftX + 40);
  tool.setDrawingInAction(false);
}

TEST_F(ToolTouch, WithTheOriginalShownTouchesOnlyForgetEndedIds) {
  attach();
  touch(KTouchBegan, 1, 400, 300, 0);
  m_tool->onOriginalImageSwitched(true, false);
  // While the original is shown, moves and ends reach no handler. The end still drops id 1, so id
  // 4's begin is delivered as a new touch.
  touch(KTouchMoved, 1, 450, 300, 0.5);
  touch(KTouchEnded, 1, 450, 300, 0.6);
  EXPECT_THAT(m_tool->calls, ElementsAre("start 1"));
  m_tool->onOriginalImageSwitched(false, false);
  touch(KTouchBegan, 4, 400, 300, 1);
  EXPECT_THAT(m_tool->calls, ElementsAre("start 1", "start 4")) << "the first id was forgotten";
}

}  // namespace
}  // namespace mendora_test
