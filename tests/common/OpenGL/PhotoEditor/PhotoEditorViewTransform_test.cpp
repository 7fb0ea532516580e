// The editor's view transform: zoom limits, conversions, pan and pinch, fitting and the pull into view.
#include "OpenGL/PhotoEditor/PhotoEditorViewTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "EditorTest.h"
#include "PointExpectations.h"
#include "OpenGL/GLUtils/GLCanvas.h"
#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "tests/support/RecordingUserInterface.h"

namespace {

using mendora_test::expectPoint;

// Plays the editor: a canvas with a display of 1000 x 800 pixels at 2 pixels per point, a
// picture of a settable size, a recording user interface and a record of what else the view
// asked of it.
class ViewOwner : public GLCanvas, public PhotoEditorViewOwner {
 public:
  // Tests PhotoEditorViewTransform against an owner that is also its canvas. ViewOwner serves the
  // picture size the view reads, counts redraw requests and display-setting changes, and records
  // tool actions and user-interface notifications; ViewSetUp attaches its display of 1000 x 800
  // pixels at 2 pixels per point, starts the canvas clock at 1.0 and clears the margins, so the
  // work area is the full display. Tests place the image by shift and scale, then check zoom
  // limits derived from the picture size, conversions between screen, image and layer, pan and
  // pinch, fitting, and the stepwise pull of a misplaced image into view. Animations advance from
  // the canvas timer only when a call such as isInternalAnimationInAction steps them.
  ViewOwner() : m_display(createGLDisplay(2)) { m_display->setSize(1000, 800); }

  // Attaching is kept out of the constructor so a view can be built with no display, as the death
  // test needs.
  void attachDisplay() { setDisplay(m_display.get()); }

  void redraw() override {}
  bool needsRedraw() override { return false; }
  void onTouch(int, int, EGLTouchType, int, double) override {}
  // Counted so tests can tell a work-area change from the other margin setters.
  void onDisplaySettingsChanged() override { ++displaySettingsChanges; }

  int getLayerCanvasWidth() const override { return imageWidth; }
  int getLayerCanvasHeight() const override { return imageHeight; }
  PhotoEditorUserInterface* getUserInterface() override { return &ui; }
  void requestRedraw() override { ++redrawRequests; }
  bool hasActiveOrOverlayTool() override { return hasTool; }
  // Records each action sent to the tools and checks that the view sends it at (0, 0).
  void sendActionToOverlayAndActiveTool(PhotoEditorAction::Action action, double x, double y) override {
    actions.push_back(action);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }

  // Notifications are counted from the recording user interface by method name.
  int shiftNotifications() const { return ui.count("onImageShiftChanged"); }
  int scaleNotifications() const { return ui.count("onImageScaleChanged"); }
  void forgetCalls() {
    displaySettingsChanges = redrawRequests = 0;
    actions.clear();
    ui.clearCalls();
  }

  // The defaults match the display, so the picture exactly fills the work area until a test
  // changes them.
  int imageWidth = 1000;
  int imageHeight = 800;
  bool hasTool = true;
  mendora_test::MemoryStore store;
  mendora_test::RecordingUserInterface ui{&store};
  int displaySettingsChanges = 0;
  int redrawRequests = 0;
  std::vector<PhotoEditorAction::Action> actions;

 private:
  std::unique_ptr<GLDisplay> m_display;
};

// The view over the whole display: work area 0..999 x 0..799, no image or fit margins.
struct ViewSetUp {
  ViewSetUp() {
    // The display must be attached before setMargins, which aborts otherwise, and the clock starts
    // at 1.0 so later timer updates measure elapsed time from there.
    owner.attachDisplay();
    owner.updateCanvasTimer(1.0);
    view.setMargins(0, 0, 0, 0);
    owner.forgetCalls();
  }

  // Places the image without animation and forgets the notifications that caused.
  void place(int x, int y, float scale) {
    // With animation off each setter takes effect at once; forgetCalls then drops the
    // notifications and redraw requests they caused.
    view.setImageScale(scale, false);
    view.setImageShiftX(x, false);
    view.setImageShiftY(y, false);
    owner.forgetCalls();
  }

  ViewOwner owner;
  // Declared after owner so that, by member order, the owner exists when the view is built from
  // it.
  PhotoEditorViewTransform view{owner, owner};
};

class ViewTransform : public testing::Test, protected ViewSetUp {};

// The same view for the cases that need layers or the GL matrix stack.
class ViewTransformOnGL : public mendora_test::EditorTest, protected ViewSetUp {};

TEST_F(ViewTransform, StartsAtTheOriginUnscaledWithEasedZoomsAndImmediatePans) {
  EXPECT_EQ(view.getImageShiftX(), 0);
  EXPECT_EQ(view.getImageShiftY(), 0);
  EXPECT_EQ(view.getImageScale(), 1);
  EXPECT_FALSE(view.getImageShiftXAnimator()->isAnimated());
  EXPECT_FALSE(view.getImageShiftYAnimator()->isAnimated());
  EXPECT_TRUE(view.getImageScaleAnimator()->isAnimated());
  EXPECT_TRUE(view.isPositioningDone());
  EXPECT_FALSE(view.isInternalAnimationInAction());

  // A 2x zoom over the scale animator; at 1.1 the timer has moved but the stored scale changes
  // only when isInternalAnimationInAction steps it.
  view.setImageScale(2, true);
  owner.updateCanvasTimer(1.1);
  EXPECT_EQ(view.getImageScale(), 1) << "plain getters do not move the animation on";
  EXPECT_TRUE(view.isInternalAnimationInAction());
  EXPECT_FLOAT_EQ(view.getImageScale(), 1.125f) << "half-way along the cubic curve";
  // At 2.0 the animation has passed its end, yet isInternalAnimationInAction still reports the
  // frame it finishes on as animated; getZoom then reads the final 2 and the next query reports no
  // animation.
  owner.updateCanvasTimer(2.0);
  EXPECT_TRUE(view.isInternalAnimationInAction()) << "it was still running before this update";
  EXPECT_EQ(view.getZoom(), 2);
  EXPECT_FALSE(view.isInternalAnimationInAction());
}

TEST_F(ViewTransform, MarginsAreGivenInPointsAndKeptInPixels) {
  // Margins arrive in points and are doubled: (10, 20, 30, 40) gives left 20, top 40, right 1000 -
  // 60 - 1 = 939 and bottom 800 - 80 - 1 = 719, so the area is 920 x 680.
  view.setMargins(10, 20, 30, 40);
  EXPECT_EQ(owner.displaySettingsChanges, 1);
  EXPECT_EQ(view.getWorkAreaLeft(), 20);
  EXPECT_EQ(view.getWorkAreaTop(), 40);
  EXPECT_EQ(view.getWorkAreaRight(), 1000 - 60 - 1);
  EXPECT_EQ(view.getWorkAreaBottom(), 800 - 80 - 1);
  EXPECT_EQ(view.getWorkAreaWidth(), 920);
  EXPECT_EQ(view.getWorkAreaHeight(), 680);

  // Image and fit margins are doubled the same way and kept separately, and neither calls
  // onDisplaySettingsChanged.
  view.setImageMargins(1, 2, 3, 4);
  view.setFitImageMargins(5, 6, 7, 8);
  EXPECT_EQ(view.getImageMarginLeft(), 2);
  EXPECT_EQ(view.getImageMarginTop(), 4);
  EXPECT_EQ(view.getImageMarginRight(), 6);
  EXPECT_EQ(view.getImageMarginBottom(), 8);
  EXPECT_EQ(view.getFitImageMarginLeft(), 10);
  EXPECT_EQ(view.getFitImageMarginTop(), 12);
  EXPECT_EQ(view.getFitImageMarginRight(), 14);
  EXPECT_EQ(view.getFitImageMarginBottom(), 16);
  EXPECT_EQ(owner.displaySettingsChanges, 1) << "only the work area is a display setting";
}

TEST(ViewTransformDeathTest, MarginsWithoutADisplayStopTheProcess) {
  ViewOwner owner;
  PhotoEditorViewTransform view(owner, owner);
  EXPECT_DEATH(view.setMargins(0, 0, 0, 0), "setDisplay must come first");
}

TEST_F(ViewTransform, MinimumZoomLetsTheImageShrinkToAThirdOfAFit) {
  struct Case {
    int width, height;
    float minimum;
  };
  // Each expected minimum is 0.3 times the smaller of 1 and the scale that fits the picture: 500 x
  // 400 would fit at 2, capped to 1, giving 0.3; 2000 x 800 fits at 0.5, giving 0.15; 1000 x 3200
  // fits at 0.25, giving 0.075. The maximum is 8 whatever the size.
  const Case cases[] = {{500, 400, 0.3f}, {2000, 800, 0.15f}, {1000, 3200, 0.075f}};
  for (const Case& c : cases) {
    owner.imageWidth = c.width;
    owner.imageHeight = c.height;
    EXPECT_FLOAT_EQ(view.getMinimumZoom(), c.minimum) << c.width << " x " << c.height;
  }
  EXPECT_EQ(view.getMaximumZoom(), 8);
}

TEST_F(ViewTransform, ScaleIsKeptWithinTheZoomLimits) {
  owner.imageWidth = 2000;  // minimum zoom 0.15
  struct Case {
    float requested, stored;
  };
  // With a minimum of 0.15, 100 is cut to 8, 0.0001 is raised to 0.15 and 2 is kept; each set
  // still notifies the scale once and asks for one redraw.
  const Case cases[] = {{100, 8}, {0.0001f, 0.15f}, {2, 2}};
  for (const Case& c : cases) {
    owner.forgetCalls();
    view.setImageScale(c.requested, false);
    EXPECT_FLOAT_EQ(view.getImageScale(), c.stored) << c.requested;
    EXPECT_EQ(owner.scaleNotifications(), 1) << c.requested;
    EXPECT_EQ(owner.redrawRequests, 1) << c.requested;
  }
}

TEST_F(ViewTransform, SettingTheCurrentTransformNotifiesNothing) {
  // Values equal to the current ones, animated or not, change nothing and so report nothing.
  view.setImageShiftX(0, false);
  view.setImageShiftY(0, true);
  view.setImageScale(1, true);
  EXPECT_EQ(owner.shiftNotifications() + owner.scaleNotifications() + owner.redrawRequests, 0);

  view.setImageShiftY(5, false);
  EXPECT_EQ(owner.shiftNotifications(), 1);
  EXPECT_EQ(owner.redrawRequests, 1);
}

TEST_F(ViewTransform, ConvertsBetweenImageAndScreen) {
  // Shift (10, -20) at scale 2: screen = shift + 2 x image, so (3, 4) -> (16, -12) and (1.5, 0) ->
  // (13, -20), and screenToImage divides back.
  place(10, -20, 2);
  expectPoint(view.imageToScreen(3, 4), 16, -12);
  expectPoint(view.imageToScreen(vect2<float>{1.5f, 0}), 13, -20);
  expectPoint(view.screenToImage(16, -12), 3, 4);
  expectPoint(view.screenToImage(vect2<float>{13, -20}), 1.5f, 0);

  // The three-component forms map x and y the same way and return z as 0 instead of carrying the
  // input's 7.
  const vect3<float> screen = view.imageToScreen(vect3<float>{3, 4, 7});
  EXPECT_FLOAT_EQ(screen.x, 16);
  EXPECT_FLOAT_EQ(screen.y, -12);
  EXPECT_EQ(screen.z, 0);
  const vect3<float> image = view.screenToImage(vect3<float>{16, -12, 7});
  EXPECT_FLOAT_EQ(image.x, 3);
  EXPECT_FLOAT_EQ(image.y, 4);
  EXPECT_EQ(image.z, 0);
}

TEST_F(ViewTransform, PanMovesByTheRoundedShift) {
  struct Case {
    vect2<float> pan;
    int x, y;
  };
  // Each expected shift is floor(pan + 0.5): 0.4 -> 0, -0.6 -> -1, 0.5 -> 1, -0.5 -> 0, -1.5 -> -1
  // and 2.49 -> 2; a pan that rounds to (0, 0) sends no shift notification.
  const Case cases[] = {{{0.4f, -0.6f}, 0, -1}, {{0.5f, -0.5f}, 1, 0}, {{-1.5f, 2.49f}, -1, 2}, {{0, 0}, 0, 0}};
  for (const Case& c : cases) {
    place(0, 0, 1);
    view.moveAndScaleImage(c.pan, {500, 400}, 1, false);
    EXPECT_EQ(view.getImageShiftX(), c.x) << c.pan.x;
    EXPECT_EQ(view.getImageShiftY(), c.y) << c.pan.y;
    EXPECT_EQ(owner.shiftNotifications(), c.x != 0 || c.y != 0 ? 1 : 0) << c.pan.x;
    EXPECT_EQ(owner.scaleNotifications(), 0);
    EXPECT_EQ(owner.redrawRequests, 1) << "a gesture always redraws";
  }
}

TEST_F(ViewTransform, PinchKeepsTheImagePointUnderTheFingers) {
  place(-100, -50, 2);
  const vect2<float> center{300, 200};
  const vect2<float> before = view.screenToImage(center);

  // The scale is multiplied by the factor, 2 x 1.5 = 3, and the shift moves so the image point
  // under center stays put: shift' = center + (shift - center) x factor.
  view.moveAndScaleImage({0, 0}, center, 1.5f, false);
  EXPECT_FLOAT_EQ(view.getImageScale(), 3);
  EXPECT_EQ(view.getImageShiftX(), -300);  // 300 + (-100 - 300) x 1.5
  EXPECT_EQ(view.getImageShiftY(), -175);  // 200 + (-50 - 200) x 1.5
  expectPoint(view.screenToImage(center), before.x, before.y);
  EXPECT_EQ(owner.scaleNotifications(), 1);
  EXPECT_EQ(owner.shiftNotifications(), 1);
}

TEST_F(ViewTransform, PinchedScaleStaysOnTheGridWithinTheZoomLimits) {
  struct Case {
    float factor, scale;
  };
  // Pinched scales land on multiples of 1/65536: 1.1 from scale 1 gives 72089.6 / 65536, rounded
  // to 72090 / 65536, and factors beyond the limits give 8 and this picture's minimum, 0.3.
  const Case cases[] = {{1.1f, 72090 / 65536.0f}, {100, 8}, {0.001f, 0.3f}};
  for (const Case& c : cases) {
    place(0, 0, 1);
    view.moveAndScaleImage({0, 0}, {0, 0}, c.factor, false);
    EXPECT_FLOAT_EQ(view.getImageScale(), c.scale) << c.factor;
  }
}

TEST_F(ViewTransform, ImageAsLargeAsTheAreaMayLeaveAtMostThreeQuartersOfItEmpty) {
  // Work area 1000 x 800: at most 600 pixels empty before or after the image.
  struct Case {
    float scale;
    int startX, startY, panX, panY;
    int x, y;
  };
  const Case cases[] = {
      {2, 0, 0, 700, 650, 600, 600},                // leading edges pulled back to 600
      {2, -1000, -1000, -700, -500, -1601, -1401},  // trailing edges brought to 999 - 600 and 799 - 600
      {2, -1000, -1000, -500, -400, -1500, -1400},  // within the limits
      {0.5f, 0, 0, 900, -300, 900, -300},           // smaller than the area: left alone
  };
  // The pull is applied after the pan: in the third case the trailing edges, -1500 + 2000 = 500
  // and -1400 + 1600 = 200, are not short of 399 and 199, so nothing is pulled.
  for (const Case& c : cases) {
    place(c.startX, c.startY, c.scale);
    view.moveAndScaleImage({static_cast<float>(c.panX), static_cast<float>(c.panY)}, {0, 0}, 1, false);
    EXPECT_EQ(view.getImageShiftX(), c.x) << c.startX << " + " << c.panX;
    EXPECT_EQ(view.getImageShiftY(), c.y) << c.startY << " + " << c.panY;
  }
}

TEST_F(ViewTransform, GestureOnAOnePixelImageDoesNothing) {
  owner.imageHeight = 1;
  // A picture 1 pixel high makes the gesture do nothing at all, not even ask for a redraw.
  view.moveAndScaleImage(10, 10, 0, 0, 2, false);
  EXPECT_EQ(view.getImageShiftX(), 0);
  EXPECT_EQ(view.getImageScale(), 1);
  EXPECT_EQ(owner.redrawRequests, 0);
}

TEST_F(ViewTransform, AnimatedGestureGlidesIntoTheImageMargins) {
  owner.imageWidth = 500;
  owner.imageHeight = 400;
  view.moveAndScaleImage(0, 0, 0, 0, 1, true);  // centred: gaps of 250 and 200

  EXPECT_TRUE(view.getImageShiftXAnimator()->isAnimated());
  EXPECT_TRUE(view.getImageShiftXAnimator()->isRunning());
  // Both shifts animate together and reach their targets only when isInternalAnimationInAction
  // steps them past the end at 2.0.
  owner.updateCanvasTimer(2.0);
  EXPECT_TRUE(view.isInternalAnimationInAction());
  EXPECT_EQ(view.getImageShiftX(), 249);  // 999 - 250 - 500
  EXPECT_EQ(view.getImageShiftY(), 199);
}

TEST_F(ViewTransform, UnanimatedGestureFinishesRunningAnimationsFirst) {
  // An unanimated gesture first jumps the running zoom to its target, 2, then applies the 3-pixel
  // pan on top.
  view.setImageScale(2, true);
  view.moveAndScaleImage({3, 0}, {0, 0}, 1, false);
  EXPECT_FALSE(view.getImageScaleAnimator()->isRunning());
  EXPECT_FALSE(view.getImageScaleAnimator()->isAnimated());
  EXPECT_EQ(view.getImageScale(), 2) << "the zoom jumped to its target";
  EXPECT_EQ(view.getImageShiftX(), 3);
}

TEST_F(ViewTransform, FitCentresTheWholeImageInsideTheFitMargins) {
  view.setFitImageMargins(10, 20, 30, 40);  // fit area 920 x 680 at (20, 40)
  struct Case {
    int width, height;
    float scale;
    int x, y;
  };
  const Case cases[] = {
      {1840, 1001, 0.5f, 20, 130},  // 1001 halves to 500: 40 + 340 - 250
      {1000, 1360, 0.5f, 230, 40},  // the height decides
      {10, 10, 8, 440, 340},        // at most 8
      {11, 11, 8, 440, 340},        // 11 halves to 5
  };
  // Expected shifts are the fit area's start plus half its size, minus the picture's size halved
  // in integers times the scale: for 1000 x 1360 at 0.5, x = 20 + 460 - 500 x 0.5 = 230.
  for (const Case& c : cases) {
    place(0, 0, 1);
    owner.imageWidth = c.width;
    owner.imageHeight = c.height;
    // Null fits the whole picture rather than a layer.
    view.zoomToFitScreen(nullptr, false);
    EXPECT_FLOAT_EQ(view.getImageScale(), c.scale) << c.width;
    EXPECT_EQ(view.getImageShiftX(), c.x) << c.width;
    EXPECT_EQ(view.getImageShiftY(), c.y) << c.width;
    EXPECT_EQ(owner.scaleNotifications(), 1) << c.width;
    EXPECT_EQ(owner.shiftNotifications(), 1) << c.width;
    EXPECT_EQ(owner.redrawRequests, 1) << c.width << ": the next frame shows the fitted image";
  }
  // Fitted already: nothing to draw again.
  owner.forgetCalls();
  // Fitted already, so there are no notifications and no redraw request.
  view.zoomToFitScreen(nullptr, false);
  EXPECT_EQ(owner.redrawRequests, 0);
}

TEST_F(ViewTransform, AnimatedFitGlidesAndAnEmptyCanvasIsLeftAlone) {
  owner.imageWidth = 2000;
  owner.imageHeight = 1600;
  place(100, 100, 1);
  // Scale and shift animators start toward 0.5 and (0, 0), where 2000 x 1600 halves to exactly the
  // 1000 x 800 area.
  view.zoomToFitScreen(nullptr, true);
  EXPECT_TRUE(view.getImageScaleAnimator()->isRunning());
  EXPECT_TRUE(view.getImageShiftYAnimator()->isRunning());
  owner.updateCanvasTimer(2.0);
  // This call steps the finished animations onto their targets before they are read.
  view.isInternalAnimationInAction();
  EXPECT_FLOAT_EQ(view.getImageScale(), 0.5f);
  EXPECT_EQ(view.getImageShiftX(), 0);
  EXPECT_EQ(view.getImageShiftY(), 0);

  // A zero-width picture leaves scale and shift untouched and asks for no redraw.
  owner.imageWidth = 0;
  owner.forgetCalls();
  view.zoomToFitScreen(nullptr, false);
  EXPECT_FLOAT_EQ(view.getImageScale(), 0.5f);
  EXPECT_EQ(owner.scaleNotifications() + owner.shiftNotifications(), 0);
  EXPECT_EQ(owner.redrawRequests, 0);
}

TEST_F(ViewTransform, MoveToVisibleAreaCentresSmallImagesAndPullsLargeOnes) {
  // Margins left 10, right 20, top 30, bottom 40 inside the 1000 x 800 work area.
  struct Case {
    vect2<int> position, size;
    float dx, dy;
  };
  const Case cases[] = {
      {{0, 0}, {500, 400}, 244, 194},            // centred: gaps of 235 and 165
      {{244, 194}, {500, 400}, 0, 0},            // already centred
      {{300, 100}, {500, 400}, -55, 94},         // too far right, too high
      {{50, 50}, {2000, 1600}, -40, -20},        // leading edges pulled to the margins
      {{-1500, -1000}, {2000, 1600}, 479, 159},  // trailing edges pulled to the margins
      {{0, 0}, {2000, 1600}, 0, 0},              // covers the area: no move
  };
  // For large pictures a leading edge inside the area goes back to its margin, (50, 50) -> (10,
  // 30); a trailing edge short of the far margin goes up to it, -1500 + 2000 = 500 -> 979 and
  // -1000 + 1600 = 600 -> 759.
  for (const Case& c : cases) {
    const vect2<float> move = view.calculateMoveToVisibleArea(c.position, c.size, 10, 20, 30, 40);
    EXPECT_FLOAT_EQ(move.x, c.dx) << c.position.x << ", " << c.position.y;
    EXPECT_FLOAT_EQ(move.y, c.dy) << c.position.x << ", " << c.position.y;
  }
}

TEST_F(ViewTransform, MoveToVisibleAreaFollowsTheWorkArea) {
  view.setMargins(10, 20, 30, 40);  // work area 20..939 x 40..719
  // The margins are counted from the work area: leading edges go to 20 and 40, and trailing edges
  // 500 and 600 go to 939 and 719, giving moves of 439 and 119.
  const vect2<float> leading = view.calculateMoveToVisibleArea({50, 60}, {2000, 1600}, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(leading.x, -30);
  EXPECT_FLOAT_EQ(leading.y, -20);
  const vect2<float> trailing = view.calculateMoveToVisibleArea({-1500, -1000}, {2000, 1600}, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(trailing.x, 439);
  EXPECT_FLOAT_EQ(trailing.y, 119);
}

// A 500 x 400 image in the 1000 x 800 work area settles at (249..250, 199..200).
class PullIntoView : public ViewTransform {
 protected:
  PullIntoView() {
    owner.imageWidth = 500;
    owner.imageHeight = 400;
  }
  // Calls the pull until it reports arrival; false when it does not arrive in `limit` frames.
  bool pullUntilSettled(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      // The pull returns true while it still moves the image, so the first false means arrival.
      if (!view.animatedMoveToVisibleArea()) return true;
    }
    return false;
  }
};

TEST_F(PullIntoView, StepsAreAFifthAThirdOrAHalfOfTheDistance) {
  struct Case {
    int offset, x;
  };
  const Case cases[] = {
      {100, 330},  // 100 away: a fifth
      {41, 282},   // 291 - 41 / 5 = 282.8
      {40, 279},   // 290 - 40 / 3.8 = 279.47
      {30, 272},   // 280 - 30 / 3.8 = 272.1
      {10, 255},   // a half
      {-30, 227},  // 29 short of the right edge: 220 + 29 / 3.8 = 227.6
  };
  for (const Case& c : cases) {
    // Each case starts offset pixels right of 250 and takes a single step, which moves the shift
    // at once without an animator and leaves positioning unfinished.
    place(250 + c.offset, 199, 1);
    EXPECT_TRUE(view.animatedMoveToVisibleArea()) << c.offset;
    EXPECT_EQ(view.getImageShiftX(), c.x) << c.offset;
    EXPECT_EQ(view.getImageShiftY(), 199) << c.offset;
    EXPECT_FALSE(view.getImageShiftXAnimator()->isAnimated()) << c.offset;
    EXPECT_EQ(owner.shiftNotifications(), 1) << c.offset;
    EXPECT_FALSE(view.isPositioningDone()) << c.offset;
  }
}

TEST_F(PullIntoView, ArrivalIsAnnouncedToTheToolsOnce) {
  // From 280 the pull settles within 20 frames near 249.5 and sends KActionImageSettled to the
  // tools exactly once; a later call moves nothing and sends nothing more.
  place(280, 199, 1);
  ASSERT_TRUE(pullUntilSettled(20));
  EXPECT_LT(std::abs(view.getImageShiftX() - 249.5f), 2);
  EXPECT_EQ(owner.actions, std::vector<PhotoEditorAction::Action>{PhotoEditorViewTransform::KActionImageSettled});
  EXPECT_EQ(owner.scaleNotifications(), 0) << "the scale did not change on the way";
  EXPECT_TRUE(view.isPositioningDone());

  EXPECT_FALSE(view.animatedMoveToVisibleArea());
  EXPECT_EQ(owner.actions.size(), 1u) << "already settled";
}

TEST_F(PullIntoView, ArrivalWithoutToolsStaysUnsettled) {
  // Without an active or overlay tool the image still arrives, but no settle action is sent and
  // positioning stays unfinished.
  owner.hasTool = false;
  place(280, 199, 1);
  ASSERT_TRUE(pullUntilSettled(20));
  EXPECT_TRUE(owner.actions.empty());
  EXPECT_FALSE(view.isPositioningDone());
}

TEST_F(PullIntoView, ArrivalAfterAZoomOnTheWayAnnouncesTheNewScale) {
  place(280, 199, 1);
  EXPECT_TRUE(view.animatedMoveToVisibleArea());  // remembers scale 1
  // Because the scale changed on the way, arrival reports the scale once more along with the
  // single settle action.
  view.setImageScale(0.5f, false);
  owner.forgetCalls();
  ASSERT_TRUE(pullUntilSettled(40));
  EXPECT_EQ(owner.scaleNotifications(), 1);
  EXPECT_EQ(owner.actions.size(), 1u);
}

TEST_F(PullIntoView, NothingMovesWhileAnimatingOrWithoutAnImage) {
  place(280, 199, 1);
  // A running zoom blocks the pull, and once it has ended a zero-width picture blocks it too; the
  // shift stays at 280 both times.
  view.setImageScale(2, true);
  EXPECT_FALSE(view.animatedMoveToVisibleArea());
  EXPECT_EQ(view.getImageShiftX(), 280);

  owner.updateCanvasTimer(2.0);
  view.isInternalAnimationInAction();
  owner.imageWidth = 0;
  EXPECT_FALSE(view.animatedMoveToVisibleArea());
  EXPECT_EQ(view.getImageShiftX(), 280);
}

TEST_F(PullIntoView, MarginsComeFromTheImageMarginsOrOneValueForAllSides) {
  owner.imageWidth = 2000;
  owner.imageHeight = 1600;
  view.setImageMargins(10, 10, 10, 10);  // 20 pixels
  place(15, 0, 1);
  // A 2000 x 1600 picture at 15 is inside the 20-pixel margin, so nothing moves; a 10-pixel margin
  // leaves 5 to go, a half step to 12, and zero margins leave 12, a half step to 6.
  EXPECT_FALSE(view.animatedMoveToVisibleArea()) << "15 is inside the 20-pixel margin";
  EXPECT_TRUE(view.animatedMoveToVisibleArea(10)) << "10 pixels on every side";
  EXPECT_EQ(view.getImageShiftX(), 12);  // 15 - 5 / 2, truncated
  EXPECT_TRUE(view.animatedMoveToVisibleArea(0, 0, 0, 0));
  EXPECT_EQ(view.getImageShiftX(), 6);
}

TEST_F(ViewTransformOnGL, PushedTransformationDrawsImagePixelsOnTheScreen) {
  place(10, -20, 1);
  // The zoom to 2 has ended by 2.0 but has not been stepped; pushImageTransformation finishes it
  // first, so (3, 4) -> (10 + 6, -20 + 8) = (16, -12).
  view.setImageScale(2, true);
  owner.updateCanvasTimer(2.0);  // the zoom has ended but nobody has read it yet
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  const matr4 screen = MyGL::getViewMatrix();

  view.pushImageTransformation();
  const vect4<float> onScreen = vect4<float>{3, 4, 0, 1} * MyGL::getViewMatrix();
  EXPECT_FLOAT_EQ(onScreen.x, 16);
  EXPECT_FLOAT_EQ(onScreen.y, -12);
  EXPECT_FALSE(view.getImageScaleAnimator()->isRunning());
  MyGL::popMatrix();
  EXPECT_EQ(MyGL::getViewMatrix(), screen);
}

TEST_F(ViewTransformOnGL, LayerPointsGoThroughTheLayerTransform) {
  ImageSplitLayer layer(1);
  layer.moveLayer({0, 0}, {5, -3}, 0, 2.0f);  // layer (1, 1) -> image (7, -1)
  place(10, -20, 2);
  // Layer (1, 1) -> image (7, -1) -> screen (10 + 14, -20 - 2) = (24, -22), and back again.
  expectPoint(view.layerToScreen(&layer, {1, 1}), 24, -22);
  expectPoint(view.screenToLayer(&layer, {24, -22}), 1, 1);
}

TEST_F(ViewTransformOnGL, FitOfALayerCentresItsBoxWidenedToTwentyPixels) {
  // Fit area 100 x 100 at (400, 300).
  view.setFitImageMargins(200, 150, 250, 200);
  struct Case {
    int width, height;
    float layerScale;
    float boxWidth, boxHeight;
  };
  const Case cases[] = {
      {5, 5, 1, 20, 20},
      {40, 10, 1, 40, 20},
      {40, 10, 0.5f, 20, 20},
      {60, 100, 1, 60, 100},
  };
  // The layer's box on the canvas is widened to at least 20 pixels each way before fitting, so 5 x
  // 5, and 40 x 10 at layer scale 0.5 (20 x 5), both fit as 20 x 20; the box's centre lands within
  // a pixel of the fit area's centre (450, 350).
  for (const Case& c : cases) {
    ImageSplit image(c.width, c.height, 512);
    std::unique_ptr<PhotoEditorLayer> layer(PhotoEditorLayer::createImageLayerFromTextures(&image));
    layer->moveLayer({0, 0}, {100, 50}, 0, c.layerScale);
    place(0, 0, 1);

    view.zoomToFitScreen(layer.get(), false);
    const float scale = std::min(100 / c.boxWidth, 100 / c.boxHeight);
    EXPECT_FLOAT_EQ(view.getImageScale(), scale) << c.width << " x " << c.height;
    const vect2<float> centre = view.layerToScreen(layer.get(), {c.width / 2.0f, c.height / 2.0f});
    EXPECT_NEAR(centre.x, 450, 1) << c.width << " x " << c.height;
    EXPECT_NEAR(centre.y, 350, 1) << c.width << " x " << c.height;
    layer->destroyAll();
  }
}

TEST_F(ViewTransformOnGL, FitOfAFivePixelLayer) {
  view.setFitImageMargins(200, 150, 250, 200);
  ImageSplit image(5, 5, 512);
  std::unique_ptr<PhotoEditorLayer> layer(PhotoEditorLayer::createImageLayerFromTextures(&image));
  layer->moveLayer({0, 0}, {100, 50}, 0, 1);  // box (100, 50) 5 x 5 -> (92.5, 42.5) 20 x 20

  view.zoomToFitScreen(layer.get(), false);
  EXPECT_FLOAT_EQ(view.getImageScale(), 5);
  EXPECT_EQ(view.getImageShiftX(), 400 + 50 - 512);  // 50 - 102.5 x 5 = -462.5, truncated
  // The y shift follows the same rule: the widened box's centre 52.5 x 5 = 262.5 loses its
  // fraction and is taken from the centre 350, giving 88.
  EXPECT_EQ(view.getImageShiftY(), 300 + 50 - 262);
  layer->destroyAll();
}

}  // namespace
