// The magnifier: placement inside the work area for every finger position, and what the glass shows.
#include "BaseTestTool.h"
#include "PhotoEditorToolCommonTestApi.h"
#include "ToolTest.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/HintPlacement.h"
#include "tests/support/GLReadBack.h"

#include <algorithm>
#include <memory>

namespace mendora_test {
namespace {

class ToolMagnifier : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (HasFatalFailure()) return;
    openImage(300, 200);
  }
};

// Whatever the finger, the loupe size and the placement mode, the magnifier stays inside the work
// area (the band between toolbar and bottom panel): a point of the circle the magnifier moves on
// may lie outside it, whose root used to reach an integer conversion as NaN.
TEST_F(ToolMagnifier, EveryPlacementStaysInsideTheWorkArea) {
  display().setSize(1920, 1080);
  editor().setDisplay(&display());
  editor().setMargins(0, 0, 0, 0);
  ui().toolbarHeight = 44;
  ui().bottomPanelHeight = 60;
  const int left = editor().getWorkAreaLeft(), right = editor().getWorkAreaRight();
  // The view counts rows from the top: the toolbar covers the first rows, the panel the last.
  const int first = std::min(editor().getWorkAreaTop(), editor().getWorkAreaBottom());
  const int last = std::max(editor().getWorkAreaTop(), editor().getWorkAreaBottom());
  ASSERT_GE(right - left, 1900);
  // The stored offset (-100, 120) is 156 pixels long: loupes below and above twice that.
  for (int side : {100, 240, 400, 700}) {
    for (bool edgeMode : {false, true}) {
      for (int fx : {left, left + 30, left + 200, 960, right - 200, right - 30, right}) {
        for (int fy : {first, first + 30, first + 150, 540, last - 150, last - 30, last}) {
          BaseTestTool tool;
          tool.onAttachToPhotoEditor(&editor());
          tool.m_magnifier_width = side;
          tool.m_magnifier_height = side;
          tool.m_hint_edge_mode = edgeMode;
          tool.putFirstFinger(static_cast<float>(fx), static_cast<float>(fy));
          tool.correctHintPos();
          SCOPED_TRACE(testing::Message() << "side " << side << " edge " << edgeMode << " finger " << fx << ", " << fy);
          EXPECT_GE(tool.m_hint_x, left);
          EXPECT_LE(tool.m_hint_x + side, right);
          EXPECT_GE(tool.m_hint_y, first + 44);
          EXPECT_LE(tool.m_hint_y + side, last - 60);
          tool.onDetachFromPhotoEditor(true);
        }
      }
    }
  }
}

TEST(HintPlacement, APointOffTheCircleGivesNoOffset) {
  const struct {
    double radiusSquared, distance;
    int offset;
  } cases[] = {{25, 3, 4}, {25, 3.9, 4}, {25, 5, 0}, {25, 6, 0}, {0, 1, 0}, {2147483648.0, 1e6, 0}, {24336, -100, 119}};
  for (const auto& c : cases) EXPECT_EQ(hint_placement::circleOffset(c.radiusSquared, c.distance), c.offset) << c.distance;
}

TEST_F(ToolMagnifier, TheGlassShowsThePictureUnderTheFinger) {
  // A block of one colour around the picture point under the finger.
  ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
  std::vector<uint8_t> block(40 * 40 * 4);
  for (size_t i = 0; i < block.size(); i += 4) {
    block[i] = 250;
    block[i + 1] = 30;
    block[i + 2] = 120;
    block[i + 3] = 255;
  }
  image->setPixelsInRect(block.data(), 130, 80, 40, 40, 0, false, nullptr, false);
  const vect2<float> finger = editor().imageToScreen(150, 100);
  auto* tool = desktopTool();
  ASSERT_NE(tool, nullptr);
  tool->onTouch(&display(), static_cast<int>(finger.x), static_cast<int>(finger.y), KTouchBegan, 1, time());
  setTime(time() + 0.5);
  tool->setDrawingInAction(true);
  ASSERT_TRUE(tool->isHintRequired());

  RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  editor().redraw();
  const std::vector<uint8_t> pixels = screen.read();
  const int w = PhotoEditorToolCommonTestApi::magnifierWidth(*tool);
  const int h = PhotoEditorToolCommonTestApi::magnifierHeight(*tool);
  const float hintX = PhotoEditorToolCommonTestApi::hintX(*tool);
  const float hintY = PhotoEditorToolCommonTestApi::hintY(*tool);
  ASSERT_GT(w, 0) << "the glass image was loaded from the bundle";
  const int cx = static_cast<int>(hintX) + w / 2;
  // The frame is drawn with rows counted from the top; read-back rows count from the bottom.
  const int cy = TestPhotoEditor::kDisplayHeight - 1 - (static_cast<int>(hintY) + h / 2);
  SCOPED_TRACE(testing::Message() << "finger " << finger.x << ", " << finger.y << " glass centre " << cx << ", " << cy);
  // The cross-hair marks the very centre; the picture shows all around it inside the glass.
  EXPECT_TRUE(regionIs(pixels, screen.width(), cx + 6, cy + 6, cx + 20, cy + 20, {250, 30, 120, 255}, 6));
  EXPECT_TRUE(regionIs(pixels, screen.width(), cx - 20, cy - 20, cx - 6, cy - 6, {250, 30, 120, 255}, 6));
  const int fx = static_cast<int>(finger.x);
  const int fy = static_cast<int>(finger.y);
  EXPECT_FALSE(fx >= hintX && fx <= hintX + w && fy >= hintY && fy <= hintY + h)
      << "the glass leaves the finger's point free";
  tool->setDrawingInAction(false);
  tool->onTouch(&display(), static_cast<int>(finger.x), static_cast<int>(finger.y), KTouchEnded, 1, time());
}

}  // namespace
}  // namespace mendora_test
