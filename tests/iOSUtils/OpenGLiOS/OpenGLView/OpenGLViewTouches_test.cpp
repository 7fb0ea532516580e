// The editing view's touch rules: ids, the early-move threshold on the squared distance, two
// fingers, unknown fingers and cancelling every touch.
#include "iOSUtils/OpenGLiOS/OpenGLViewTouches.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "algotest/algotest/TouchList.h"

namespace {

using Sent = std::vector<std::string>;

// Fingers are told apart by the address of these markers.
const char KFirstFinger = 'a';
// The touch code tells fingers apart only by these markers' addresses.
const char KSecondFinger = 'b';
const char KStrangeFinger = 'c';

// Takes the marker by reference so that &which is the marker's own address; a copy would give each
// call a different, temporary address.
ViewTouch finger(const char& which, double x, double y, double time) { return {&which, x, y, time}; }

// Every event the view sends is logged in sent as "id x y type time". Across these tests, begin is
// type 0, move 1, end 2 and cancel 3.
class OpenGLViewTouchesTest : public testing::Test {
 protected:
  // The metrics of the smallest devices: scale factor 0.75, finger 44 (threshold 108).
  explicit OpenGLViewTouchesTest(double scaleFactor = 0.75, double fingerSize = 44)
      : view([this](int id, int x, int y, EGLTouchType type, double time) {
               std::ostringstream line;
               line << id << ' ' << x << ' ' << y << ' ' << type << ' ' << time;
               sent.push_back(line.str());
             },
             [this, scaleFactor, fingerSize](int index) {
               // Counts each metric lookup so a test can check how often the view asks for them.
               ++metricReads;
               // Index 3 answers the scale factor and index 4 the finger size; any other index
               // gets 0.
               return index == 3 ? scaleFactor : index == 4 ? fingerSize : 0;
             }) {
    // touches is a global list shared by every test, so it is emptied both here and in the
    // destructor to keep tests independent.
    touches.clear();
  }
  ~OpenGLViewTouchesTest() override { touches.clear(); }

  Sent sent;
  int metricReads = 0;
  // Declared after sent and metricReads, so both exist before the view's callbacks can write to
  // them.
  OpenGLViewTouches view;
};

TEST(OpenGLViewTouchesThreshold, IsTheSquareOfTheScaledFingerOverTen) {
  struct Case {
    double scaleFactor, fingerSize;
    int threshold;
  };
  // The scaled finger is cut to a whole number before it is squared: 2.59 × 114 = 295.26 becomes
  // 295, and 295² = 87025 divided by ten gives 8702. Squaring the untruncated product would give
  // 8717.
  for (const Case& c : {Case{0.75, 44, 108}, Case{1.5, 88, 1742}, Case{2.59, 114, 8702}, Case{1.295, 57, 532}})
    EXPECT_EQ(OpenGLViewTouches::moveThresholdFor(c.scaleFactor, c.fingerSize), c.threshold)
        << c.scaleFactor << " x " << c.fingerSize;
}

TEST_F(OpenGLViewTouchesTest, EarlySmallMovesAreDroppedByTheirSquaredDistance) {
  EXPECT_TRUE(view.touchesBegan({finger(KFirstFinger, 100, 100, 1.0)}));
  // 10 points away: 100 <= 108, dropped; 11 points: 121 > 108, sent. A plain distance would have
  // let the finger wander 108 points before its first move.
  view.touchesMoved({finger(KFirstFinger, 110, 100, 1.02)});
  // The 11-point move is the first one sent and keeps its own time, 1.04.
  view.touchesMoved({finger(KFirstFinger, 100, 111, 1.04)});
  // After 0.1 s every move is sent, however small.
  view.touchesMoved({finger(KFirstFinger, 100, 112, 1.10)});
  EXPECT_EQ(sent, (Sent{"0 100 100 0 1", "0 100 111 1 1.04", "0 100 112 1 1.1"}));
  // Three moves cost only two reads, one for each metric.
  EXPECT_EQ(metricReads, 2);
  ASSERT_EQ(touches.size(), 1u);
  // The dropped move never reached the record; the record holds the position of the last move.
  EXPECT_EQ(touches[0].y, 112);
}

TEST_F(OpenGLViewTouchesTest, TwoFingersGetTheirOwnIdsAndMoveWithoutTheThreshold) {
  view.touchesBegan({finger(KFirstFinger, 10, 10, 1.0), finger(KSecondFinger, 50, 50, 1.0)});
  // One-point moves 0.01 s after the begin are still sent, because two fingers are down.
  view.touchesMoved({finger(KFirstFinger, 11, 10, 1.01), finger(KSecondFinger, 51, 50, 1.01)});
  view.touchesEnded({finger(KSecondFinger, 52, 50, 1.05)});
  view.touchesEnded({finger(KFirstFinger, 12, 10, 1.06)});
  EXPECT_EQ(sent, (Sent{"0 10 10 0 1", "1 50 50 0 1", "0 11 10 1 1.01", "1 51 50 1 1.01", "1 52 50 2 1.05",
                        "0 12 10 2 1.06"}));
  EXPECT_TRUE(touches.empty());
  // Ids are never reused.
  view.touchesBegan({finger(KFirstFinger, 0, 0, 2.0)});
  // The new finger gets id 2, after 0 and 1.
  EXPECT_EQ(sent.back(), "2 0 0 0 2");
}

// The desktop's UI layer delivers each finger of a pinch or a two-finger pan on its own.
TEST_F(OpenGLViewTouchesTest, FingersDeliveredOneAtATimeAreStillTwoFingersAndMoveWithoutTheThreshold) {
  view.touchesBegan({finger(KFirstFinger, 10, 10, 1.0)});
  view.touchesBegan({finger(KSecondFinger, 50, 50, 1.0)});
  // Each finger arrives in a call of its own but is still matched to its record by address.
  view.touchesMoved({finger(KFirstFinger, 11, 10, 1.01)});
  view.touchesMoved({finger(KSecondFinger, 51, 50, 1.01)});
  EXPECT_EQ(sent, (Sent{"0 10 10 0 1", "1 50 50 0 1", "0 11 10 1 1.01", "1 51 50 1 1.01"}));
}

TEST_F(OpenGLViewTouchesTest, AnUnknownFingerDoesNotStopTheOthersOfItsEvent) {
  view.touchesBegan({finger(KFirstFinger, 10, 10, 1.0)});
  view.touchesBegan({finger(KSecondFinger, 20, 20, 1.0)});
  // Still true: the unknown finger is skipped and the known one ends.
  EXPECT_TRUE(view.touchesEnded({finger(KStrangeFinger, 0, 0, 1.2), finger(KFirstFinger, 10, 10, 1.2)}));
  EXPECT_TRUE(view.touchesCancelled({finger(KStrangeFinger, 0, 0, 1.3), finger(KSecondFinger, 20, 20, 1.3)}));
  EXPECT_EQ(sent, (Sent{"0 10 10 0 1", "1 20 20 0 1", "0 10 10 2 1.2", "1 20 20 3 1.3"}));
  EXPECT_TRUE(touches.empty());
}

TEST_F(OpenGLViewTouchesTest, CancellingAllEmptiesTheListSoLaterEndsSendNothing) {
  view.touchesBegan({finger(KFirstFinger, 10, 10, 1.0), finger(KSecondFinger, 20, 20, 1.0)});
  view.touchesMoved({finger(KFirstFinger, 15, 10, 1.2)});
  // Sends a cancel at time 5 for each recorded finger, at its last known position (15, 10 for the
  // first).
  view.cancelAllTouches(5.0);
  EXPECT_TRUE(touches.empty());
  // Both fingers were already removed, so these ends send nothing.
  view.touchesEnded({finger(KFirstFinger, 15, 10, 5.1), finger(KSecondFinger, 20, 20, 5.1)});
  EXPECT_EQ(sent, (Sent{"0 10 10 0 1", "1 20 20 0 1", "0 15 10 1 1.2", "0 15 10 3 5", "1 20 20 3 5"}));
}

TEST_F(OpenGLViewTouchesTest, AFingerMovingWithoutARecordBeginsAfresh) {
  view.touchesBegan({finger(KFirstFinger, 10, 10, 1.0)});
  view.cancelAllTouches(1.5);
  view.touchesMoved({finger(KFirstFinger, 30, 10, 2.0)});
  // A move from a finger with no record first sends a begin under a fresh id (1), then the move at
  // the same point.
  EXPECT_EQ(sent, (Sent{"0 10 10 0 1", "0 10 10 3 1.5", "1 30 10 0 2", "1 30 10 1 2"}));
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].id, 1);
}

TEST_F(OpenGLViewTouchesTest, MovesAreNotSentWhileMoveActionsAreOff) {
  view.touchesBegan({finger(KFirstFinger, 10, 10, 1.0)});
  view.setProcessMoveActions(false);
  view.touchesMoved({finger(KFirstFinger, 40, 10, 1.5)});
  EXPECT_EQ(sent, (Sent{"0 10 10 0 1"}));
  // With move actions off, the record still follows the finger even though nothing is sent.
  EXPECT_EQ(touches[0].x, 40);
}

}  // namespace
