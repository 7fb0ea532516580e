// The removal tool: its actions, selection editing with brush, lasso and eraser, selection undo, and the removal run.
#include "RetouchToolTest.h"

#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"
#include "OpenGL/PhotoEditor/PhotoEditorResourceTextures.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "algotest/mathutils/matr4.h"
#include "../PhotoEditor/SessionText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>


namespace mendora_test {
namespace {

constexpr double KNoValue = PhotoEditorAction::KNoValue;

class RetouchTool : public RetouchToolTest {
 protected:
  void open(int width, int height) { openInRemovalTool(width, height); }
  int records() { return tool->undoQueue().getNumRecords(); }
};

TEST_F(RetouchTool, AttachingSelectsTheLassoWithBrushSizeZeroAndNothingMarked) {
  open(600, 400);
  EXPECT_EQ(tool->getActiveTool(), KEditToolLasso);
  EXPECT_EQ(act(18), 0);
  EXPECT_EQ(act(32), 0);
  EXPECT_EQ(act(36), 1) << "mode 1 after construction";
  EXPECT_TRUE(tool->state().retouchRectEmpty());
  EXPECT_TRUE(tool->state().selectionRectEmpty());
  EXPECT_NE(tool->state().selection_undo, 0) << "the empty selection is kept in an undo file too";
}

// The taps' shared screen size and projection come from the display at attach; the own tile layer
// takes the photo's geometry without tiles.
TEST_F(RetouchTool, AttachingSetsTheTapProjectionAndTheOwnLayersGeometry) {
  TapPoint::m_screen_size = {1, 1};
  TapPoint::m_projection_matr = identityMatrix();
  open(600, 400);
  const float width = TestPhotoEditor::kDisplayWidth;
  const float height = TestPhotoEditor::kDisplayHeight;
  EXPECT_EQ(TapPoint::m_screen_size.x, width);
  EXPECT_EQ(TapPoint::m_screen_size.y, height);
  const vect3<float> topLeft = vect3<float>{0, 0, 0} * TapPoint::m_projection_matr;
  const vect3<float> bottomRight = vect3<float>{width, height, 0} * TapPoint::m_projection_matr;
  EXPECT_FLOAT_EQ(topLeft.x, -1);
  EXPECT_FLOAT_EQ(topLeft.y, 1) << "screen rows run downwards";
  EXPECT_FLOAT_EQ(bottomRight.x, 1);
  EXPECT_FLOAT_EQ(bottomRight.y, -1);
  EXPECT_TRUE(tool->ownLayer().isSameGeometry(*image()));
  EXPECT_EQ(tool->ownLayer().getUsedRawSizeInBytes(), 0);
}

// A tile drawn into the own layer is blended into the photo's tile when the finger lifts, the
// photo's alpha kept.
TEST_F(RetouchTool, TheOwnLayersTilesAreMergedIntoThePhotoOnFingerLift) {
  open(600, 400);
  constexpr int KSide = 512;
  constexpr uint8_t KAlpha = 128;
  const uint8_t colour[3] = {250, 10, 120};
  // Transparent on the left half of the tile, the colour at half alpha on the right half.
  std::vector<uint8_t> tile(static_cast<size_t>(KSide) * KSide * 4, 0);
  for (int y = 0; y < KSide; ++y)
    for (int x = KSide / 2; x < KSide; ++x) {
      uint8_t* p = &tile[(static_cast<size_t>(y) * KSide + x) * 4];
      std::copy(colour, colour + 3, p);
      p[3] = KAlpha;
    }
  tool->ownLayer().m_texture_arr[0] = editor().allocTextureWithData(KSide, tile.data());
  ASSERT_NE(tool->ownLayer().m_texture_arr[0], 0u);

  stroke({{100, 100}, {102, 101}});
  EXPECT_EQ(tool->ownLayer().m_texture_arr[0], 0u) << "the merged tile is released";
  std::vector<uint8_t> photo(600 * 400 * 4);
  image()->getPixelsInRect(photo.data(), 0, 0, 600, 400, 0, false);
  for (vect2<int> p : {vect2<int>{10, 20}, {250, 399}, {300, 0}, {490, 200}, {530, 300}}) {
    const uint8_t* got = &photo[(static_cast<size_t>(p.y) * 600 + p.x) * 4];
    const std::vector<uint8_t> old = pixelColour(p.x, p.y);
    const bool covered = p.x >= KSide / 2 + 2 && p.x < KSide - 2;
    for (int c = 0; c < 3; ++c) {
      const double blended = (colour[c] * KAlpha + old[c] * (255.0 - KAlpha)) / 255.0;
      EXPECT_NEAR(got[c], covered ? blended : old[c], 1.5) << p.x << ", " << p.y << " channel " << c;
    }
    EXPECT_EQ(got[3], 255) << p.x << ", " << p.y;
  }
  EXPECT_EQ(image()->texture_presave_index[0], 0) << "the merged tile no longer matches its undo file";
  EXPECT_NE(image()->texture_presave_index[1], 0) << "the other tile was not drawn into";
}

TEST_F(RetouchTool, ActionTable) {
  open(600, 400);
  struct Case {
    int set;
    double value;
    int get;
    double expected;
  };
  // Rejected values keep the previous one: modes outside 0..3, thicknesses outside 1..2048 or NaN.
  const Case cases[] = {
      {35, 3, 36, 3},     {35, 4, 36, 3},        {35, -1, 36, 3},     {35, 0, 36, 0},
      {19, 77, 20, 77},   {17, 25, 18, 25},      {223, 8, 224, 8},    {223, 0.5, 224, 8},
      {223, 4096, 224, 8}, {223, NAN, 224, 8},   {223, 2048, 224, 2048}, {223, 1, 224, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(act(c.set, c.value), 0) << c.set << " " << c.value;
    EXPECT_EQ(act(c.get), c.expected) << c.set << " " << c.value;
  }
  for (int code : {11 + 1000, 38, 500}) EXPECT_EQ(act(code), KNoValue) << code;
}

TEST_F(RetouchTool, ChoosingTheCurrentEditToolSendsNothing) {
  open(600, 400);
  const int before = ui().count("doUICommand 34");
  act(15, KEditToolLasso);
  EXPECT_EQ(ui().count("doUICommand 34"), before);
  act(15, KEditToolBrush);
  EXPECT_EQ(ui().count("doUICommand 34"), before + 1);
  EXPECT_EQ(tool->getActiveTool(), KEditToolBrush);
}

TEST_F(RetouchTool, ABrushStrokeGrowsOnlyTheRetouchRectangleAndIsOneUndoStep) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  const int before = records();
  stroke({{200, 200}, {240, 200}, {280, 210}});
  EXPECT_EQ(act(32), 1);
  EXPECT_FALSE(tool->state().retouchRectEmpty());
  EXPECT_LE(tool->state().retouch_min_x, 200);
  EXPECT_GE(tool->state().retouch_max_x, 280);
  EXPECT_TRUE(tool->state().selectionRectEmpty()) << "brush strokes are not outline points";
  EXPECT_GT(records(), before);
  editor().onUndo();
  EXPECT_EQ(act(32), 0) << "one undo takes the whole stroke back";
  EXPECT_TRUE(tool->state().retouchRectEmpty());
}

// A quick brush stroke whose last move the early-move rule held back still marks up to where the
// finger lifted.
TEST_F(RetouchTool, AQuickBrushStrokeMarksUpToWhereTheFingerLifts) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  const vect2<float> drawn = editor().imageToScreen(260, 200), lifted = editor().imageToScreen(275, 200);
  ASSERT_LT(lifted.x - drawn.x, 30) << "the last move must be one the early-move rule holds back";
  const float radius = tool->getEffectiveBrushSize();
  stroke({{200, 200}, {260, 200}, {275, 200}});
  EXPECT_GE(tool->state().retouch_max_x, static_cast<int>(275 + radius) - 1);
}

TEST_F(RetouchTool, ALassoGrowsBothRectanglesAndASinglePointAddsNothing) {
  open(600, 400);
  stroke({{100, 100}, {102, 101}});
  EXPECT_EQ(act(32), 0) << "one contour point is no outline";
  // The last point is closer than 5 pixels to the one before: it is no outline point, but it still
  // widens both rectangles. (It comes after the first quarter second, when small moves count.)
  stroke({{100, 100}, {200, 100}, {200, 150}, {200, 200}, {150, 200}, {100, 200}, {96, 200}});
  EXPECT_EQ(act(32), 1);
  const TRetouchState& s = tool->state();
  // Screen positions are whole pixels, so the points come back within a pixel.
  EXPECT_NEAR(s.selection_min_x, 96, 1);
  EXPECT_NEAR(s.retouch_min_x, 96, 1);
  EXPECT_NEAR(s.selection_max_x, 200, 1);
  EXPECT_NEAR(s.retouch_min_y, 100, 1);
  EXPECT_NEAR(s.retouch_max_y, 200, 1);
}

// A second finger down before the first has drawn makes the rest of the touch a pan: after the
// second finger lifts, the first one moves the photo and marks nothing.
TEST_F(RetouchTool, ASecondFingerBeforeAnythingIsDrawnMakesTheRestOfTheTouchAPan) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  const vect2<float> photoPoint = editor().imageToScreen(300, 200);
  double t = time();
  const auto event = [&](int x, int y, EGLTouchType type, int finger) {
    t += 0.05;
    setTime(t);
    editor().onTouch(x, y, type, finger, t);
  };
  event(400, 300, KTouchBegan, 1);
  event(600, 300, KTouchBegan, 2);
  event(420, 300, KTouchMoved, 1);
  event(620, 300, KTouchMoved, 2);
  event(620, 300, KTouchEnded, 2);
  for (int x = 440; x <= 540; x += 20) event(x, 300, KTouchMoved, 1);
  event(540, 300, KTouchEnded, 1);
  setTime(t + 1);
  EXPECT_EQ(act(32), 0) << "nothing is marked";
  EXPECT_TRUE(tool->state().retouchRectEmpty());
  EXPECT_GT(editor().imageToScreen(300, 200).x, photoPoint.x + 100) << "the photo followed the finger";
}

TEST_F(RetouchTool, AnEraserThatRemovesEverythingResetsTheRectanglesAndIsAnUndoStep) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  stroke({{200, 200}, {220, 200}});
  ASSERT_EQ(act(32), 1);
  const int before = records();
  act(15, KEditToolEraser);
  act(17, 120);
  stroke({{150, 200}, {210, 200}, {270, 200}});
  EXPECT_EQ(act(32), 0);
  EXPECT_TRUE(tool->state().retouchRectEmpty());
  EXPECT_GT(records(), before);
}

TEST_F(RetouchTool, UndoAndRedoBringTheSelectionBackFromItsUndoFile) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  stroke({{200, 200}, {240, 200}});
  const int marked = tool->state().selection_undo;
  ASSERT_EQ(act(32), 1);
  editor().onUndo();
  EXPECT_EQ(act(32), 0);
  EXPECT_NE(tool->state().selection_undo, marked);
  editor().onRedo();
  EXPECT_EQ(act(32), 1);
  EXPECT_EQ(tool->state().selection_undo, marked);
}

TEST_F(RetouchTool, AnUnreadableSelectionIsClearedOnceAndNotRetried) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  stroke({{200, 200}, {240, 200}});
  const int marked = tool->state().selection_undo;
  editor().onUndo();
  store().blobs.erase(marked);
  const int reads = ui().count("loadUndoData");
  editor().onRedo();
  EXPECT_EQ(act(32), 0) << "the selection that could not be read is cleared";
  EXPECT_EQ(ui().count("loadUndoData"), reads + 1);
  tool->onTouch(&display(), 10, 10, KTouchCancelled, 9, time());
  act(15, KEditToolLasso);
  EXPECT_EQ(ui().count("loadUndoData"), reads + 1) << "nothing reads the lost blob again";
}

TEST_F(RetouchTool, ClearingTheSelectionRecordsAStep) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  stroke({{200, 200}, {240, 200}});
  const int before = records();
  act(31);
  EXPECT_EQ(act(32), 0);
  EXPECT_TRUE(tool->state().retouchRectEmpty());
  EXPECT_GT(records(), before);
}

TEST_F(RetouchTool, InModeTwoABrushStrokeAsksForTheRemovalAndRecordsNoStep) {
  open(600, 400);
  act(35, 2);
  act(15, KEditToolBrush);
  act(17, 10);
  // The screen's processing request is answered by a run; here only the request is counted.
  ui().commandAnswer = nullptr;
  const int before = records();
  stroke({{200, 200}, {240, 200}});
  EXPECT_EQ(ui().count("doUICommand 37"), 1);
  EXPECT_EQ(records(), before);
  act(15, KEditToolEraser);
  stroke({{210, 200}, {220, 200}});
  EXPECT_EQ(ui().count("doUICommand 37"), 1) << "an eraser stroke never starts a removal";
  EXPECT_GT(records(), before);
}

// A single tap on the photo while something is marked asks for the removal in mode 1 with any
// marking or panning tool, and with the continued-line tool in every mode; modes 0 and 3 leave it
// to the menu.
TEST_F(RetouchTool, ASingleTapOverAMarkingStartsTheRemovalInModeOneOrWithTheLineTool) {
  open(600, 400);
  act(15, KEditToolBrush);
  act(17, 10);
  stroke({{200, 200}, {240, 200}});
  ASSERT_EQ(act(32), 1);
  // The screen's processing request is answered by a run; here only the request is counted.
  ui().commandAnswer = nullptr;
  struct Case {
    int mode;
    int editTool;
    int requests;
  };
  const Case cases[] = {
      {1, KEditToolBrush, 1},   {1, KEditToolLasso, 1},          {1, KEditToolEraser, 1},
      {1, KEditToolDefault, 1}, {0, KEditToolBrush, 0},          {3, KEditToolBrush, 0},
      {3, KEditToolDefault, 0}, {0, KEditToolLineContinued, 1},  {2, KEditToolLineContinued, 1},
  };
  for (const Case& c : cases) {
    act(35, c.mode);
    act(15, c.editTool);
    const int before = ui().count("doUICommand 37");
    tap({400, 300});
    confirmTap();
    EXPECT_EQ(ui().count("doUICommand 37") - before, c.requests) << "mode " << c.mode << ", edit tool " << c.editTool;
    ASSERT_EQ(act(32), 1) << "a tap does not change the marking";
  }
}

TEST_F(RetouchTool, SessionKeysComeBackAndABadThicknessIsRefused) {
  open(600, 400);
  act(223, 4.25);
  act(15, KEditToolBrush);
  act(17, 10);
  stroke({{200, 200}, {240, 200}});
  act(35, 2);
  const std::string text = writeSession("tool", *tool);
  for (const char* key : {"parent", "state", "wire_thickness", "mode", "selection_undo"})
    EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;

  act(223, 2);
  act(35, 0);
  act(31);
  // Reading over the live tool drops its history first; a saved session's blobs outlive that.
  store().keepDeletedBlobs = true;
  ASSERT_TRUE(readSession(text, "tool", *tool));
  EXPECT_EQ(act(224), 4.25);
  EXPECT_EQ(act(36), 2);
  EXPECT_EQ(act(32), 1) << "the selection is read from its undo file";

  std::string bad = text;
  const size_t at = bad.find("4.25");
  ASSERT_NE(at, std::string::npos);
  bad.replace(at, 4, "9999");
  act(223, 3);
  ASSERT_TRUE(readSession(bad, "tool", *tool));
  EXPECT_EQ(act(224), 3) << "a thickness outside 1..2048 keeps the previous value";
}

TEST_F(RetouchTool, TheTapOutlineIsABundleImageTwiceAsWideAsHigh) {
  open(600, 400);
  int width = 0;
  int height = 0;
  unsigned texture = getResourceManager()->getTexture(PhotoEditorResourceTextures::KTapEdgeTexture, &width, &height, false);
  EXPECT_NE(texture, 0u);
  EXPECT_GT(height, 0);
  EXPECT_EQ(width, 2 * height);
  getResourceManager()->releaseTexture(texture);
}

}  // namespace
}  // namespace mendora_test
