// The marking view in a window, driven by fingers: what each tool paints or clears, the lasso's
// wait at the edge, the numbered step files and their restoring, and the taps.
#include "Retouch/Sources/Controls/TapDetectingImageView.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Records each tap and each undo/redo change as text in arrival order, so tests can compare whole
// sequences.
class TapDetectingImageViewRecorder : public TapDetectingImageViewDelegate {
 public:
  void tapDetectingImageViewGotSingleTapAtPoint(TapDetectingImageView&, const ui::Point& at) override {
    taps.push_back("single " + place(at));
  }
  void tapDetectingImageViewGotDoubleTapAtPoint(TapDetectingImageView&, const ui::Point& at) override {
    taps.push_back("double " + place(at));
  }
  void tapDetectingImageViewGotTwoFingerTapAtPoint(TapDetectingImageView&, const ui::Point& at) override {
    taps.push_back("two fingers " + place(at));
  }
  void setUndoEnabled(bool enabled) override { undoRedo.push_back(enabled ? "undo on" : "undo off"); }
  void setRedoEnabled(bool enabled) override { undoRedo.push_back(enabled ? "redo on" : "redo off"); }

  std::vector<std::string> taps;
  std::vector<std::string> undoRedo;

 private:
  static std::string place(const ui::Point& at) {
    // Coordinates are truncated to whole numbers, e.g. 70.9 gives 70.
    return std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
  }
};

// A picture of one colour, at scale 1.
ui::ImagePtr tapDetectingPlainImage(ui::Size size, double r, double g, double b, double a = 1) {
  // Scale 1 makes image pixels match points one to one, which the pixel checks below depend on.
  std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create(size, 1);
  cairo_set_source_rgba(context->cairo(), r, g, b, a);
  cairo_paint(context->cairo());
  return context->image();
}

class TapDetectingImageViewTouches : public uitest::ApplicationTest {
 protected:
  static constexpr ui::Size KPhoto{160, 100};

  // Opens a 200 by 120 window holding a 160 by 100 grey photo, passed in twice, with the given
  // overlay. It keeps the view's lifetime token so tests can tell when the view is destroyed.
  TapDetectingImageView& openView(ui::ImagePtr overlay = nullptr) {
    window = &openWindow({200, 120});
    const ui::ImagePtr photo = tapDetectingPlainImage(KPhoto, 0.8, 0.8, 0.8);
    auto view = std::make_unique<TapDetectingImageView>(photo, std::move(overlay), photo);
    view->setDelegate(&recorder);
    alive = view->lifetime();
    return *static_cast<TapDetectingImageView*>(window->rootView().addSubview(std::move(view)));
  }
  // One finger down at the first point, moved through the others, lifted at the last; then time
  // passes so that the next touch counts as a new first tap.
  void stroke(const std::vector<ui::Point>& points) {
    window->touchDispatcher().touchBegan(1, points.front(), clock.now());
    for (size_t i = 1; i < points.size(); ++i) window->touchDispatcher().touchMoved(1, points[i], clock.now());
    window->touchDispatcher().touchEnded(1, points.back(), clock.now());
    wait(1);
  }
  // Down and up at the same instant with no waiting, so taps made close together can form a double
  // tap.
  void tap(const ui::Point& at) {
    window->touchDispatcher().touchBegan(1, at, clock.now());
    window->touchDispatcher().touchEnded(1, at, clock.now());
  }
  void wait(double seconds) {
    clock.advance(seconds);
    application->runLoop().runPending();
  }
  // Reads the alpha byte of the overlay's current image, so the overlay must have an image when
  // this is called.
  static uint8_t overlayAlpha(TapDetectingImageView& view, int x, int y) {
    return view.BlankImgView().image()->picture()->pixel(x, y)[3];
  }
  static std::string documents(const std::string& name) { return platform::documentsFolder() + "/" + name; }

  testsupport::TemporaryFolder data;
  testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path().c_str()};
  TapDetectingImageViewRecorder recorder;
  ui::Window* window = nullptr;
  std::weak_ptr<const void> alive;
};

TEST_F(TapDetectingImageViewTouches, TheEraserClearsOneSquarePerStepUpToButNotAtTheEndPoint) {
  struct EraserCase {
    ui::Point to;
    std::set<std::pair<int, int>> cleared;
  };
  // At radius 1 the eraser clears one pixel per step along the longer axis, from the start up to
  // the end. For example, to (14,11) it clears x 10 to 13 at y 10 and leaves the end point.
  const EraserCase cases[] = {
      {{14, 11}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},  // mostly across: y stays 10
      {{11, 14}, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}},  // mostly down: x stays 10
      {{10, 10}, {}},                                        // no move: nothing
  };
  for (const EraserCase& c : cases) {
    // Each case gets a fresh view with an opaque red overlay, so a cleared pixel reads alpha 0 and
    // every other pixel reads 255.
    TapDetectingImageView& view = openView(tapDetectingPlainImage(KPhoto, 1, 0, 0));
    view.setSelectedTool(TapDetectingImageView::KEraser);
    view.setSelectedToolRadius(1);
    window->touchDispatcher().touchBegan(1, {10, 10}, clock.now());
    window->touchDispatcher().touchMoved(1, c.to, clock.now());
    // Scans a 15 by 15 block around the start, so any stray clearing outside the expected set
    // fails.
    for (int y = 5; y < 20; ++y) {
      for (int x = 5; x < 20; ++x) {
        EXPECT_EQ(overlayAlpha(view, x, y), c.cleared.count({x, y}) ? 0 : 255) << x << "," << y << " to " << c.to.x;
      }
    }
    // Cancels the open touch and removes the view before the next case opens its own.
    window->touchDispatcher().touchCancelled(1, clock.now());
    view.removeFromSuperview();
  }
}

TEST_F(TapDetectingImageViewTouches, TheLassoLineKeepsItsScreenWidthAndDashesAtEveryZoom) {
  struct LassoCase {
    float scale;
    int dash;
    std::vector<int> fullRows;
    int clearRow;
  };
  // A line along y = 50.5 from x = 30: 1.25 wide with dashes of 5 at scale 4 (its minimum),
  // 4 wide with dashes of 10 at scale 0.5.
  for (const LassoCase& c : {LassoCase{4, 5, {50}, 48}, LassoCase{0.5f, 10, {49, 50, 51}, 47}}) {
    TapDetectingImageView& view = openView();
    view.setSelectedTool(TapDetectingImageView::KLasso);
    view.setScale(c.scale);
    window->touchDispatcher().touchBegan(1, {30, 50.5}, clock.now());
    window->touchDispatcher().touchMoved(1, {90, 50.5}, clock.now());
    // For each row it samples the middle of the first dash, the gap after it and the next dash,
    // then a row just outside the line.
    for (int row : c.fullRows) {
      EXPECT_EQ(overlayAlpha(view, 30 + c.dash / 2, row), 255) << "scale " << c.scale << " row " << row;
      EXPECT_EQ(overlayAlpha(view, 30 + c.dash + c.dash / 2, row), 0) << "the gap, scale " << c.scale;
      EXPECT_EQ(overlayAlpha(view, 30 + 2 * c.dash + c.dash / 2, row), 255) << "the next dash, scale " << c.scale;
    }
    EXPECT_EQ(overlayAlpha(view, 30 + c.dash / 2, c.clearRow), 0) << "beside the line, scale " << c.scale;
    window->touchDispatcher().touchCancelled(1, clock.now());
    view.removeFromSuperview();
  }
}

TEST_F(TapDetectingImageViewTouches, ALassoStoppingAtTheEdgeWaitsHalfASecondForItsContinuation) {
  TapDetectingImageView& view = openView();
  view.setSelectedTool(TapDetectingImageView::KLasso);
  window->touchDispatcher().touchBegan(1, {50, 40}, clock.now());
  window->touchDispatcher().touchMoved(1, {20, 40}, clock.now());
  window->touchDispatcher().touchEnded(1, {5, 40}, clock.now());
  // Ten points is the edge band at scale 1: the outline goes on to 5 - 10 = -5.
  EXPECT_TRUE(view.isNearToTheEdge());
  EXPECT_TRUE(view.correctXY());
  EXPECT_EQ(view.correctX(), -5);
  // At 0.45 s the half-second wait has not run out. A further 0.1 s passes it and the outline is
  // cleared.
  wait(0.45);
  EXPECT_FALSE(view.clearLassoLineHappened());
  ASSERT_TRUE(view.BlankImgView().image()) << "the outline is still shown while it waits";
  wait(0.1);
  EXPECT_TRUE(view.clearLassoLineHappened());
  EXPECT_FALSE(view.isNearToTheEdge());
  EXPECT_FALSE(view.BlankImgView().image()) << "step 0 has no overlay file: the overlay is emptied";
  // Clearing goes back to step 0, which has no earlier step, so undo is switched off.
  EXPECT_EQ(recorder.undoRedo, std::vector<std::string>{"undo off"});
  EXPECT_EQ(view.numberOfFile(), 0);

  // Coming back within the half second carries the outline on from the point outside the edge.
  window->touchDispatcher().touchBegan(1, {50, 40}, clock.now());
  window->touchDispatcher().touchMoved(1, {20, 40}, clock.now());
  window->touchDispatcher().touchEnded(1, {5, 40}, clock.now());
  wait(0.2);
  // A touch within the half second carries on from the corrected point: the start becomes x -5 at
  // the new touch's y of 60.
  window->touchDispatcher().touchBegan(1, {6, 60}, clock.now());
  EXPECT_TRUE(view.touchBegan());
  EXPECT_EQ(view.lastPoint(), (ui::Point{-5, 60}));
  // Once the lasso is continued, the wait no longer clears the outline.
  wait(0.5);
  EXPECT_FALSE(view.clearLassoLineHappened());
  window->touchDispatcher().touchMoved(1, {60, 70}, clock.now());
  window->touchDispatcher().touchEnded(1, {60, 70}, clock.now());
  EXPECT_EQ(view.numberOfFile(), 1) << "the closed outline is saved as a step";
  EXPECT_EQ(overlayAlpha(view, 30, 50), 255) << "inside the filled outline";
}

TEST_F(TapDetectingImageViewTouches, ANewStrokeAfterStepsBackReplacesTheLaterSteps) {
  TapDetectingImageView& view = openView();
  view.setSelectedToolRadius(6);
  // Four vertical strokes at x 10, 20, 30 and 40. Each is saved as one step of three files
  // (original, main, blank), 12 files in all.
  for (int step = 1; step <= 4; ++step) stroke({{10.0 * step, 10}, {10.0 * step, 60}});
  EXPECT_EQ(view.numberOfFile(), 4);
  for (int step = 1; step <= 4; ++step) EXPECT_TRUE(std::filesystem::exists(documents("blank" + std::to_string(step))));
  EXPECT_EQ(view.tempFiles().size(), 12u);

  // Going back to step 2 and then stroking drops step 4, and the new stroke becomes step 3 with
  // undo on and redo off.
  view.setNumberOfFile(2);
  recorder.undoRedo.clear();
  stroke({{100, 10}, {100, 60}});
  EXPECT_EQ(view.numberOfFile(), 3);
  EXPECT_FALSE(std::filesystem::exists(documents("blank4")));
  EXPECT_EQ(view.tempFiles(), (std::vector<std::string>{"original1", "main1", "blank1", "original2", "main2", "blank2",
                                                         "original3", "main3", "blank3"}));
  EXPECT_EQ(recorder.undoRedo, (std::vector<std::string>{"undo on", "redo off"}));
  // The new step 3 holds the overlay as it is now, with the latest stroke at x = 100 (the view
  // itself does not step back: a delegate restores the overlay it wants).
  const std::optional<std::string> saved = platform::readWholeFile(documents("blank3"));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), size_t(KPhoto.width * KPhoto.height * 4));
  // The file holds 4 bytes per pixel, row by row, with alpha last, so the byte for (x,y) is at
  // (y*160+x)*4+3.
  auto alphaInFile = [&](int x, int y) { return uint8_t((*saved)[(size_t(y) * int(KPhoto.width) + x) * 4 + 3]); };
  EXPECT_EQ(alphaInFile(100, 30), 255);
  // x 70 was never stroked. x 20 is the step-2 stroke, still on the overlay because the view did
  // not step back.
  EXPECT_EQ(alphaInFile(70, 30), 0);
  EXPECT_EQ(alphaInFile(20, 30), 255);

  view.RemoveAllTempFiles();
  // Removing every temp file leaves the documents folder empty.
  EXPECT_TRUE(std::filesystem::is_empty(platform::documentsFolder()));
}

TEST_F(TapDetectingImageViewTouches, RestoringUsesOnlyAnOverlayFileOfTheExpectedLength) {
  const size_t expected = size_t(KPhoto.width * KPhoto.height * 4);
  // The expected length, four bytes short, four over, and 3 bytes: only the exact length is
  // restored.
  for (const size_t length : {expected, expected - 4, expected + 4, size_t(3)}) {
    TapDetectingImageView& view = openView();
    view.setSelectedTool(TapDetectingImageView::KLasso);
    std::string pixels(length, '\0');
    // Bytes 2 and 3 of each pixel are set to 255, the blue channel and alpha in the order the
    // pixel check reads them.
    for (size_t i = 2; i < length; i += 4) pixels[i] = pixels[i + 1] = char(255);  // opaque blue
    view.writeApplicationData(pixels, "blank0");
    // The lasso stops at the edge, and the stroke's one-second wait outlasts the half second, so
    // it clears and restores step 0 from blank0.
    stroke({{50, 40}, {20, 40}, {5, 40}});
    ASSERT_TRUE(view.clearLassoLineHappened()) << length;
    if (length == expected) {
      ASSERT_TRUE(view.BlankImgView().image());
      EXPECT_EQ(view.BlankImgView().image()->picture()->pixel(80, 50), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    } else {
      EXPECT_FALSE(view.BlankImgView().image()) << length << " bytes: as if there were no file";
    }
    view.RemoveAllTempFiles();
    view.removeFromSuperview();
  }
}

TEST_F(TapDetectingImageViewTouches, AFileNotWrittenIsStillRegisteredOnce) {
  TapDetectingImageView& view = openView();
  // A name is registered even when nothing is written. Writing it again moves it to the end rather
  // than adding a second entry.
  EXPECT_TRUE(view.writeApplicationData(std::string("abc"), "kept"));
  EXPECT_FALSE(view.writeApplicationData(std::nullopt, "nothing"));
  EXPECT_TRUE(view.writeApplicationData(std::string("abcd"), "kept"));
  EXPECT_EQ(view.tempFiles(), (std::vector<std::string>{"nothing", "kept"})) << "each name once, the latest last";
  EXPECT_EQ(view.applicationDataFromFile("kept"), "abcd");

  // Documents cannot be made where a plain file stands in its way.
  testsupport::TemporaryFolder blocked;
  // A plain file placed in the new data home blocks the folder that the documents path needs, so
  // writes fail.
  ASSERT_TRUE(platform::writeFileAtomically(blocked.file("mendora"), "not a folder"));
  testsupport::ScopedEnvironment blockedHome("XDG_DATA_HOME", blocked.path().c_str());
  EXPECT_FALSE(view.writeApplicationData(std::string("abc"), "lost"));
  // A failed write still registers its name, and reading it back gives nothing.
  EXPECT_EQ(view.tempFiles().back(), "lost");
  EXPECT_FALSE(view.applicationDataFromFile("lost"));
}

TEST_F(TapDetectingImageViewTouches, SingleDoubleAndTwoFingerTaps) {
  TapDetectingImageView& view = openView();
  // A single tap is reported only once no second tap has come: not yet at 0.3 s, but by 0.4 s.
  tap({40, 30});
  wait(0.3);
  EXPECT_TRUE(recorder.taps.empty()) << "a single tap waits for a second one";
  wait(0.1);
  EXPECT_EQ(recorder.taps, std::vector<std::string>{"single 40,30"});
  wait(1);

  recorder.taps.clear();
  tap({60, 50});
  wait(0.1);
  // A second tap 0.1 s later and 2 points away makes a double tap, reported at its own position,
  // with no single tap reported.
  tap({62, 50});
  wait(1);
  EXPECT_EQ(recorder.taps, std::vector<std::string>{"double 62,50"});

  recorder.taps.clear();
  // Two fingers down together, then lifted, give one report at their midpoint: (20+120)/2,
  // (20+80)/2 = 70,50.
  window->touchDispatcher().touchBegan(1, {20, 20}, clock.now());
  window->touchDispatcher().touchBegan(2, {120, 80}, clock.now());
  window->touchDispatcher().touchEnded(1, {20, 20}, clock.now());
  window->touchDispatcher().touchEnded(2, {120, 80}, clock.now());
  wait(1);
  EXPECT_EQ(recorder.taps, std::vector<std::string>{"two fingers 70,50"});
  EXPECT_EQ(view.numberOfFile(), 0) << "taps paint nothing";

  // A view that goes takes its pending single tap with it.
  recorder.taps.clear();
  tap({40, 30});
  // The window held the view, so removing it destroys the view, and the pending single tap is
  // dropped with it.
  view.removeFromSuperview();
  EXPECT_TRUE(alive.expired());
  wait(1);
  EXPECT_TRUE(recorder.taps.empty());
}

// Two fingers lifted in one delivery, as a touch screen may report them, and a first finger
// that was a second tap: handed to the view directly, since the mouse lifts one finger at a time.
TEST_F(TapDetectingImageViewTouches, TwoFingersLiftedTogetherAndAFirstFingerThatWasNoFirstTap) {
  TapDetectingImageView& view = openView();
  // Builds a touch by hand with an identifier, a tap count, the target view and a window location.
  auto finger = [&](int identifier, ui::Point at, int taps) {
    ui::Touch touch;
    touch.identifier = identifier;
    touch.tapCount = taps;
    touch.view = &view;
    touch.windowLocation = at;
    return touch;
  };
  ui::Touch first = finger(1, {20, 20}, 1), second = finger(2, {120, 80}, 1);
  view.touchesBegan({&first});
  view.touchesBegan({&second});
  // Both fingers lifted in one touchesEnded call still give exactly one two-finger report.
  view.touchesEnded({&first, &second});
  EXPECT_EQ(recorder.taps, std::vector<std::string>{"two fingers 70,50"});

  recorder.taps.clear();
  // When the first finger's tap count is 2, the pair produces no two-finger tap and no other
  // report.
  ui::Touch repeated = finger(1, {20, 20}, 2), other = finger(2, {120, 80}, 1);
  view.touchesBegan({&repeated});
  view.touchesBegan({&other});
  view.touchesEnded({&repeated});
  view.touchesEnded({&other});
  wait(1);
  EXPECT_TRUE(recorder.taps.empty());
}

}  // namespace
