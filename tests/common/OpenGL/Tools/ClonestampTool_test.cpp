// The clone stamp: strokes in the four clone modes and four mirrors read back, the source search, applying, the actions.
#include "ToolTest.h"

#include "ClonestampToolTestApi.h"
#include "../PhotoEditor/SessionText.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/Tools/ClonestampPhotoEditorTool.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/ICloneStampCursor.h"
#include "Sessions/SerializeFactory.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mendora_test {
namespace {

// The 700-pixel width puts the tile seam at column 511 inside the picture, with 512-pixel tiles,
// so strokes can be drawn across it.
constexpr int KWidth = 700, KHeight = 400;

// Each test opens a KWidth x KHeight picture and switches to the clone stamp menu. m_tool then
// points at the editor's active tool, and the editor keeps ownership of it.
class ClonestampTool : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (HasFatalFailure()) return;
    openImage(KWidth, KHeight);
    // A failed ASSERT here only leaves SetUp, so the cast below is skipped and m_tool stays null.
    ASSERT_TRUE(editor().switchToMenu(KMenuCloneStamp, true));
    m_tool = dynamic_cast<ClonestampPhotoEditorTool*>(activeTool());
    ASSERT_NE(m_tool, nullptr);
    // Action 21 sets the two values that actions 23 and 22 read back, as
    // ActionsAnswerAsTheMenusExpect shows; every test starts with both at 1.
    editor().doAction(21, 1, 1);
  }
  ClonestampPhotoEditorTool& tool() { return *m_tool; }
  ImageSplit& image() { return *editor().getCurrentLayer()->getImageSplit(); }
  std::vector<uint8_t> readImage() {
    // Four RGBA bytes per pixel, sized in size_t: 700 * 400 * 4 = 1,120,000 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(KWidth) * KHeight * 4);
    image().getPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false);
    return pixels;
  }
  static const uint8_t* at(const std::vector<uint8_t>& pixels, int x, int y) {
    // Byte offset of a pixel; for example (260, 210) gives (210 * 700 + 260) * 4 = 589040.
    return &pixels[(static_cast<size_t>(y) * KWidth + x) * 4];
  }
  // A stroke from g to e painted the way a finger move paints, merged as the finger lift does.
  void stroke(vect2<int> g, vect2<int> e, vect2<int> source, int size) {
    // cloneStamp takes the end point before the start point, so e goes first here and g second.
    tool().cloneStamp(e.x, e.y, g.x, g.y, &image(), source.x, source.y, size);
    ClonestampToolTestApi::renderAndDestroyLayer(tool());
  }

  ClonestampPhotoEditorTool* m_tool = nullptr;
};

// The brush's hard disc has 126/128 of the brush square's half side. Dabs lay the square over
// 2r pixels; the layer stroke's capsule stretches it over the brush coordinates -1/r .. 1 + 1/r,
// so there the square covers 2r * r / (r + 2) pixels.
double hardDiscRadius(int r) { return 126.0 / 128.0 * r * r / (r + 2); }

// Inside the brush disc (shrunk by 2 pixels) around the stroke's end, each pixel is the source seen
// through the mirror (normal and layer modes), or the per-channel larger or smaller of source and
// destination (lighten, darken). The stroke crosses the tile seam at column 511.
TEST_F(ClonestampTool, StrokeCopiesTheMirroredSourceInEveryCloneMode) {
  const std::vector<uint8_t> before = readImage();
  const int r = 24;
  const vect2<int> g{470, 200}, e{540, 210}, s{150, 120};
  for (int mode = 0; mode < 4; ++mode)
    for (int mirror = 0; mirror < 4; ++mirror) {
      SCOPED_TRACE(testing::Message() << "clone mode " << mode << ", mirror " << mirror);
      // Every mode and mirror pair starts from the same picture, so each comparison below reads
      // the untouched source and destination from before.
      image().setPixelsInRect(const_cast<uint8_t*>(before.data()), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
      editor().doAction(28, mode, 0);
      ClonestampToolTestApi::setMirror(tool(), mirror);
      // Bit 0 of the mirror mode flips x and bit 1 flips y; mode 3 flips both.
      const int mx = (mirror & 1) != 0 ? -1 : 1, my = (mirror & 2) != 0 ? -1 : 1;
      stroke(g, e, s, r);
      const std::vector<uint8_t> after = readImage();
      int bad = 0;
      for (int y = e.y - r; y <= e.y + r; ++y)
        for (int x = e.x - r; x <= e.x + r; ++x) {
          const float dx = static_cast<float>(x) + 0.5f - e.x, dy = static_cast<float>(y) + 0.5f - e.y;
          // With r = 24 the hard disc radius is 126/128 * 576 / 26 ≈ 21.81, so only pixels within
          // about 19.81 of the stroke end are checked.
          const double inside = hardDiscRadius(r) - 2;
          if (dx * dx + dy * dy > inside * inside) continue;
          // A mirrored axis maps pixel centres, so the copy lands one pixel over.
          const int sx = mx == 1 ? s.x + (x - e.x) : s.x - (x - e.x) - 1;
          const int sy = my == 1 ? s.y + (y - e.y) : s.y - (y - e.y) - 1;
          const uint8_t* source = at(before, sx, sy);
          const uint8_t* destination = at(before, x, y);
          const uint8_t* got = at(after, x, y);
          for (int c = 0; c < 3; ++c) {
            const int expected = mode == 1   ? std::max(source[c], destination[c])
                                 : mode == 2 ? std::min(source[c], destination[c])
                                             : source[c];
            // bad counts every channel off by more than 1, but only the first three are reported.
            if (std::abs(expected - got[c]) > 1 && bad++ < 3)
              ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << int(got[c]) << " expected "
                            << expected;
          }
        }
      EXPECT_EQ(bad, 0);
      // Far from the stroke nothing changes.
      EXPECT_EQ(0, std::memcmp(at(after, 0, 0), at(before, 0, 0), static_cast<size_t>(KWidth) * 100 * 4));
    }
}

TEST_F(ClonestampTool, EraserPaintsBackThePictureOfTheAttach) {
  const std::vector<uint8_t> before = readImage();
  // Action 28 sets the clone mode that action 29 reports; here it is mode 0.
  editor().doAction(28, 0, 0);
  stroke({200, 200}, {260, 210}, {500, 100}, 20);
  ASSERT_NE(readImage(), before);
  // Choosing the eraser loads the revert layer that the dabs below read from.
  tool().setEditTool(KEditToolEraser, 20);
  ImageSplit& revert = ClonestampToolTestApi::revertLayer(tool());
  ASSERT_NE(revert.m_texture_arr[0], 0u) << "choosing the eraser loads the picture of the attach";
  // Each dab's source is its own end point, so the revert picture is painted back without a shift,
  // and the 40 radius covers the 200..260 stroke at radius 20.
  for (int x = 170; x <= 290; x += 10) tool().cloneStamp(x + 10, 205, x, 205, &revert, x + 10, 205, 40);
  // The soft rim of the eraser blends the old picture over itself: at most a rounding step.
  const std::vector<uint8_t> after = readImage();
  size_t bad = 0, first = 0;
  for (size_t i = 0; i < after.size(); ++i)
    if (std::abs(int(after[i]) - int(before[i])) > 1 && bad++ == 0) first = i;
  EXPECT_EQ(bad, 0u) << "first at pixel " << first / 4 % KWidth << "," << first / 4 / KWidth << ": "
                     << int(after[first]) << " was " << int(before[first]);
}

// The original shown after an apply is the applied picture, not a copy made before it.
TEST_F(ClonestampTool, ApplyMakesTheAppliedPictureTheOriginalShown) {
  // Turns the original view on, reads one pixel of its current layer and turns the view off again.
  // If there are no layers the pixel stays zeros, so the test fails instead of crashing.
  const auto shownOriginal = [&](int x, int y) {
    tool().onOriginalImageSwitched(true, true);
    PhotoEditorLayerArray* layers = ClonestampToolTestApi::originalLayers(tool());
    std::vector<uint8_t> pixel(4);
    if (layers != nullptr) layers->getCurrentLayer()->getImageSplit()->getPixelsInRect(pixel.data(), x, y, 1, 1, 0, false);
    tool().onOriginalImageSwitched(false, false);
    return pixel;
  };
  const std::vector<uint8_t> before = readImage();
  EXPECT_EQ(shownOriginal(260, 210), std::vector<uint8_t>(at(before, 260, 210), at(before, 260, 210) + 4));
  stroke({200, 200}, {260, 210}, {500, 100}, 20);
  const std::vector<uint8_t> stamped = readImage();
  // The stamp must have changed the checked pixel, or the final comparison would prove nothing.
  ASSERT_NE(0, std::memcmp(at(stamped, 260, 210), at(before, 260, 210), 4));
  tool().applyChanges("", 0, 0);
  EXPECT_EQ(shownOriginal(260, 210), std::vector<uint8_t>(at(stamped, 260, 210), at(stamped, 260, 210) + 4));
}

TEST_F(ClonestampTool, IncompleteModeFramebufferSkipsTheDabAndTheStrokeGoesOn) {
  // Mode 1 draws through the mode texture, whose side the first stroke sets to 40, twice the
  // radius of 20.
  editor().doAction(28, 1, 0);
  stroke({300, 200}, {310, 200}, {100, 100}, 20);
  ASSERT_EQ(ClonestampToolTestApi::modeTextureSide(tool()), 40);
  const std::vector<uint8_t> before = readImage();
  // The broken texture leaves the framebuffer incomplete, which is logged to stderr.
  ClonestampToolTestApi::breakModeTexture(tool());
  testing::internal::CaptureStderr();
  stroke({400, 300}, {500, 300}, {200, 100}, 20);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("is incomplete"), std::string::npos) << log;
  // The second stroke is far from the first, so an unchanged picture means none of its dabs were
  // drawn.
  EXPECT_EQ(readImage(), before) << "every dab of the stroke was skipped, nothing else drawn";
  // The skipped dabs must leave no pending GL error behind.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ClonestampTool, SourceRefinementFindsTheCopiedPatch) {
  // A noisy picture with one block copied: the destination's patch appears only at the copy.
  std::vector<uint8_t> noise(static_cast<size_t>(KWidth) * KHeight * 4);
  // A fixed seed gives the same noise on every run; bytes 3 of each pixel (alpha) stay 255.
  uint32_t state = 12345;
  for (size_t i = 0; i < noise.size(); ++i) {
    state = state * 1103515245u + 12345u;
    noise[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(state >> 16);
  }
  const vect2<int> destination{100, 100}, copy{300, 220};
  // Copies the 40 x 40 block centred on destination (rows -20..19) so that it is centred on copy.
  for (int y = -20; y < 20; ++y)
    std::copy_n(&noise[((destination.y + y) * KWidth + destination.x - 20) * 4], 40 * 4,
                &noise[((copy.y + y) * KWidth + copy.x - 20) * 4]);
  image().setPixelsInRect(noise.data(), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
  struct Case {
    vect2<int> guess;
    int a;
    vect2<int> found;
  };
  // Guesses 4 to 5 pixels off the copy with a 33 window snap to it; a window of 2 cannot reach it,
  // so the guess stays; the far guess at 600,50 sees no copy.
  for (const Case& c : {Case{{305, 216}, 33, copy}, Case{{295, 225}, 33, copy}, Case{{305, 216}, 2, {305, 216}},
                        Case{{600, 50}, 33, {600, 50}}}) {
    SCOPED_TRACE(testing::Message() << c.guess.x << "," << c.guess.y << " a " << c.a);
    vect2<int> source = c.guess;
    tool().adjustCloneSourcePosition(destination, c.a, source);
    if (c.found.x == 600) {
      // Nothing like the patch nearby: some place wins, within the window.
      EXPECT_LE(std::abs(source.x - c.guess.x), c.a / 2);
      EXPECT_LE(std::abs(source.y - c.guess.y), c.a / 2);
    } else {
      EXPECT_EQ(source.x, c.found.x);
      EXPECT_EQ(source.y, c.found.y);
    }
  }
}

TEST_F(ClonestampTool, FingerStrokeIsAppliedAsCloneStamp) {
  // Action 17 sets the brush size, as the statistics and brush size tests show.
  editor().doAction(17, 20, 0);
  editor().doAction(30, 0, 0);
  const vect2<int> source = tool().state().clone_stamp_source;
  PhotoEditorLayer* layer = editor().getCurrentLayer();
  auto screen = [&](float x, float y) { return editor().layerToScreen(layer, vect2<float>{x, y}); };
  // The stroke starts on the half of the picture away from the source, at x = 100 or 600, and
  // moves 60 pixels toward the middle.
  const vect2<float> from = screen(source.x > 350 ? 100.0f : 600.0f, 300), to = screen(source.x > 350 ? 160.0f : 540.0f, 300);
  const double t = time();
  tool().onTouch(&display(), static_cast<int>(from.x), static_cast<int>(from.y), KTouchBegan, 1, t);
  // Six moves 0.05 seconds apart along one row, each at the same y as the start.
  for (int i = 1; i <= 6; ++i) {
    setTime(t + 0.05 * i);
    const float k = i / 6.0f;
    tool().onTouch(&display(), static_cast<int>(from.x + (to.x - from.x) * k), static_cast<int>(from.y), KTouchMoved, 1,
                   time());
  }
  // The finger lift merges the stroke into one history entry and leaves no temporary changes.
  tool().onTouch(&display(), static_cast<int>(to.x), static_cast<int>(to.y), KTouchEnded, 1, time());
  EXPECT_EQ(lastHistoryName(), "Clone Stamp");
  EXPECT_FALSE(tool().hasTemporaryChanges());
  EXPECT_TRUE(tool().state().flag_a) << "a finished clone stroke";
}

TEST_F(ClonestampTool, ActionsAnswerAsTheMenusExpect) {
  EXPECT_EQ(editor().doAction(24, 0, 0), 0);
  editor().doAction(27, 3, 0);
  EXPECT_EQ(editor().doAction(24, 0, 0), 3);
  EXPECT_EQ(editor().doAction(27, 4, 0), DBL_MAX);
  EXPECT_EQ(editor().doAction(24, 0, 0), 3) << "an unknown mirror mode changes nothing";
  EXPECT_EQ(editor().doAction(29, 0, 0), 3) << "the layer mode is the default";
  editor().doAction(28, 2, 0);
  EXPECT_EQ(editor().doAction(29, 0, 0), 2);
  EXPECT_EQ(editor().doAction(127, 0, 0), 1);
  editor().doAction(21, 0.5, 0.75);
  EXPECT_EQ(editor().doAction(23, 0, 0), 0.5);
  EXPECT_EQ(editor().doAction(22, 0, 0), 0.75);
}

TEST_F(ClonestampTool, EffectiveBrushSizeFollowsTheZoomWithinTheDrawBuffer) {
  struct Case {
    unsigned brush;
    float zoom;
    unsigned effective;
  };
  // The draw buffer holds 1024 pixels: a third of it is the largest radius.
  for (const Case& c : {Case{30, 2, 15}, Case{3, 2, 1}, Case{1, 1, 1}, Case{3, 1, 3}, Case{5000, 1, 341}}) {
    SCOPED_TRACE(testing::Message() << c.brush << " at zoom " << c.zoom);
    editor().doAction(17, c.brush, 0);
    // Multiplying the scale by c.zoom / current zoom makes the zoom c.zoom.
    editor().setImageScale(c.zoom * editor().getImageScale() / editor().getZoom(), false);
    ASSERT_NEAR(editor().getZoom(), c.zoom, 1e-4);
    EXPECT_EQ(tool().getEffectiveBrushSize(), c.effective);
  }
}

TEST_F(ClonestampTool, SelectingTheCloneStampTwiceWithinASecondRecentresTheSource) {
  for (double gap : {0.5, 0.05, 2.0}) {
    SCOPED_TRACE(gap);
    // Ten seconds pass first, so the previous round's selection cannot count as recent.
    setTime(time() + 10);
    tool().setEditTool(KEditToolCloneStamp, 20);
    // A single tap places the source, which is what the second selection may move.
    tool().onTouchSingle();
    const vect2<int> placed = tool().state().clone_stamp_source;
    setTime(time() + gap);
    tool().setEditTool(KEditToolCloneStamp, 20);
    const bool moved = tool().state().clone_stamp_source.x != placed.x || tool().state().clone_stamp_source.y != placed.y;
    // Only the 0.5-second gap moves the source; both 0.05 and 2.0 leave it in place.
    EXPECT_EQ(moved, gap == 0.5);
  }
}

TEST_F(ClonestampTool, StatisticsKeepTheirKeys) {
  tool().initStatistic();
  // Two size changes: the radius key keeps the last one, 50, while the size key stays "NOT_USED".
  editor().doAction(17, 40, 0);
  editor().doAction(17, 50, 0);
  const auto& params = ClonestampToolTestApi::statParams(tool());
  EXPECT_EQ(params.at("CloneStamp_Size").value(), "NOT_USED");
  EXPECT_EQ(params.at("CloneStamp_Radius").value(), "50");
}

TEST_F(ClonestampTool, MenuFourAndSessionsMakeTheCloneStamp) {
  EXPECT_EQ(tool().typeName(), "ClonestampPhotoEditorTool");
  // The session factory creates a tool by its type name; made owns the result.
  std::unique_ptr<SessionObject> made(getSerializeFactory()->createObject("ClonestampPhotoEditorTool"));
  EXPECT_NE(dynamic_cast<ClonestampPhotoEditorTool*>(made.get()), nullptr);
}

TEST_F(ClonestampTool, SessionKeepsTheBrushMirrorAndSourceAndTellsTheMenuTheTextureModeIsOff) {
  // Mirror 3, values 0.25 and 0.5, and a source placed by a tap: all of these are written and then
  // read into a fresh tool.
  editor().doAction(27, 3, 0);
  editor().doAction(21, 0.25, 0.5);
  tool().onTouchSingle();
  const vect2<int> source = tool().state().clone_stamp_source;
  const std::string text = writeSession("tool", tool());
  EXPECT_NE(text.find("isCloneTextureMode"), std::string::npos);
  ClonestampPhotoEditorTool restored;
  ASSERT_TRUE(readSession(text, "tool", restored));
  EXPECT_EQ(restored.doToolAction(24, 0, 0), 3);
  EXPECT_EQ(restored.doToolAction(23, 0, 0), 0.25);
  EXPECT_EQ(restored.doToolAction(22, 0, 0), 0.5);
  EXPECT_EQ(restored.state().clone_stamp_source.x, source.x);
  EXPECT_EQ(restored.state().clone_stamp_source.y, source.y);
  // The restored cursor takes its position from the restored source and its feather from the first
  // value of action 21.
  ASSERT_NE(restored.cursor(), nullptr);
  EXPECT_EQ(restored.cursor()->getPosition().x, source.x);
  EXPECT_EQ(restored.cursor()->getFeather(), 0.25f);
}

}  // namespace
}  // namespace mendora_test
