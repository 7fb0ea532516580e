// The canvas's display attachment, clock and event forwarding; the display's touch mapping, viewport and projection.
#include "OpenGL/GLUtils/GLCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "tests/support/GLTest.h"

namespace {

using ::testing::InSequence;
using ::testing::StrictMock;

// Mocks the canvas's overridable hooks; under StrictMock any hook call a test has not expected
// fails, while the real GLCanvas methods drive them.
class MockCanvas : public GLCanvas {
 public:
  MOCK_METHOD(void, redraw, (), (override));
  MOCK_METHOD(bool, needsRedraw, (), (override));
  MOCK_METHOD(void, onTouch, (int, int, EGLTouchType, int, double), (override));
  MOCK_METHOD(void, onAccelerateEvent, (float, float, float, double), (override));
  MOCK_METHOD(void, onDisplaySettingsChanging, (), (override));
  MOCK_METHOD(void, onDisplaySettingsChanged, (), (override));
};

// With no display set before, setDisplay calls only onDisplaySettingsChanged; a strict mock would
// fail on an onDisplaySettingsChanging call.
TEST(GLCanvasTest, FirstDisplayIsOnlyAnnouncedAsChanged) {
  StrictMock<MockCanvas> canvas;
  auto display = createGLDisplay(1);

  EXPECT_CALL(canvas, onDisplaySettingsChanged());
  canvas.setDisplay(display.get());

  EXPECT_EQ(canvas.getDisplay(), display.get());
}

TEST(GLCanvasTest, ReplacingTheDisplayAnnouncesTheChangeBeforeAndAfter) {
  StrictMock<MockCanvas> canvas;
  auto first = createGLDisplay(1);
  auto second = createGLDisplay(2);
  EXPECT_CALL(canvas, onDisplaySettingsChanged());
  canvas.setDisplay(first.get());

  {
    // InSequence holds only for the expectations made inside this block; the actions check which
    // display the canvas holds at each call: still the first when Changing fires, the second by
    // Changed.
    InSequence order;
    EXPECT_CALL(canvas, onDisplaySettingsChanging()).WillOnce([&] { EXPECT_EQ(canvas.getDisplay(), first.get()); });
    EXPECT_CALL(canvas, onDisplaySettingsChanged()).WillOnce([&] { EXPECT_EQ(canvas.getDisplay(), second.get()); });
  }
  canvas.setDisplay(second.get());
}

TEST(GLCanvasTest, ClockReportsTheTimeSinceThePreviousFrame) {
  StrictMock<MockCanvas> canvas;

  // The first tick has no previous frame, so the whole uptime counts as the interval.
  canvas.updateCanvasTimer(5.0);
  EXPECT_FLOAT_EQ(canvas.getTimeSincePreviousFrame(), 5.0f);  // the whole uptime on the first tick

  canvas.updateCanvasTimer(5.016);
  // Compared exactly with the double difference cast to float, since the clock keeps doubles and
  // reports a float.
  EXPECT_EQ(canvas.getTimeSincePreviousFrame(), static_cast<float>(5.016 - 5.0));
  EXPECT_EQ(canvas.getCanvasTime(), 5.016);
}

TEST(GLCanvasTest, EventsAreForwardedToTheCanvasHooks) {
  StrictMock<MockCanvas> canvas;

  EXPECT_CALL(canvas, redraw());
  canvas.processRedrawEvent();

  EXPECT_CALL(canvas, onAccelerateEvent(0.5f, -1.0f, 9.8f, 12.25));
  canvas.processAccelerateEvent(0.5f, -1.0f, 9.8f, 12.25);
}

// A new display is 100 by 100 with orientation 0 until setSize; its scale is createGLDisplay's
// argument.
TEST(GLDisplayTest, NewDisplayIsAHundredPixelsSquareUntilSized) {
  auto display = createGLDisplay(2);

  EXPECT_EQ(display->getWidth(), 100);
  EXPECT_EQ(display->getHeight(), 100);
  EXPECT_EQ(display->getOrientation(), 0);
  EXPECT_EQ(display->getScale(), 2.0f);

  display->setSize(750, 1334);
  display->setOrientation(3);
  EXPECT_EQ(display->getViewWidth(), 750);
  EXPECT_EQ(display->getViewHeight(), 1334);
  EXPECT_EQ(display->getOrientation(), 3);
}

TEST(GLDisplayTest, TouchInViewPointsBecomesPixelsFromTheBottom) {
  struct Case {
    int scale, width, height, x, y, expectedX, expectedY;
  };
  // x is multiplied by the scale and y is flipped from the bottom: at scale 2 on 750 by 1334,
  // touch 10,20 becomes 20 and 1334 - 40 = 1294; touch 1023,767 on 1024 by 768 becomes 1023 and
  // 768 - 767 = 1.
  for (const Case& c : {Case{2, 750, 1334, 10, 20, 20, 1294}, Case{1, 100, 100, 0, 0, 0, 100},
                        Case{1, 1024, 768, 1023, 767, 1023, 1}}) {
    auto display = createGLDisplay(c.scale);
    display->setSize(c.width, c.height);
    int x = c.x, y = c.y;
    display->correctTouchOrientation(x, y);
    EXPECT_EQ(x, c.expectedX) << "touch " << c.x << "," << c.y << " at scale " << c.scale;
    EXPECT_EQ(y, c.expectedY) << "touch " << c.x << "," << c.y << " at scale " << c.scale;
  }
}

}  // namespace

namespace {

using GLDisplayViewportTest = mendora_test::GLTest;

TEST_F(GLDisplayViewportTest, SetsTheViewportAndAnIdentityProjection) {
  auto display = createGLDisplay(1);
  // The projection and viewport are saved here and restored at the end, so later tests on the
  // shared context see them unchanged.
  const matr4 saved = MyGL::getProjectionMatrix();
  GLint savedViewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, savedViewport);
  MyGL::setIdentityMatrix(GL_PROJECTION);
  // A non-identity projection is set first so the identity check proves setProjectionOrientation
  // replaced it.
  MyGL::orthoProjectionX(0, 10, 10, 0, -1, 1);

  display->setViewport(3, 4, 50, 60);
  display->setProjectionOrientation();

  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 3);
  EXPECT_EQ(viewport[1], 4);
  EXPECT_EQ(viewport[2], 50);
  EXPECT_EQ(viewport[3], 60);
  EXPECT_EQ(MyGL::getProjectionMatrix(), identityMatrix());
  MyGL::setProjectionMatrix(&saved);
  glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

}  // namespace
