// A new image handed to the editor: orientation, fit, zoom and pan, a brush stroke across a tile seam, flattening.
#include "EditorToolTest.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace mendora_test {
namespace {

using testing::Contains;

// An opaque pattern image.
std::vector<uint8_t> opaquePattern(int width, int height) {
  // Pattern 3 with every fourth byte, the alpha of each RGBA pixel, set to 255.
  std::vector<uint8_t> pixels = patternPixels(width, height, 3);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

std::vector<uint8_t> pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  // Four bytes per pixel, in rows of width pixels: in a 512-wide tile, pixel (511, 200) starts at
  // byte (200 * 512 + 511) * 4 = 411644.
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return {pixels.begin() + at, pixels.begin() + at + 4};
}

class EditorImage : public EditorToolTest {
 protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    // If the base fixture failed fatally, the GL setup is skipped.
    if (HasFatalFailure()) return;
    g_programs.init();
    // Zero margins let the fit use the whole display.
    editor().setMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    // The layers are cleared before the base fixture tears down, so their textures are released
    // while that fixture still stands.
    editor().getLayerArray()->clear();
    EditorToolTest::TearDown();
  }

  // Hands the pixels to the editor as a tiled image it must keep alive after the caller drops it.
  void load(const std::vector<uint8_t>& pixels, int width, int height, PhotoEditorImageTransform::Transform transform) {
    // Tiles of 512 pixels.
    auto split = std::make_unique<ImageSplit>(width, height, 512);
    split->setPixelsInRect(const_cast<uint8_t*>(pixels.data()), 0, 0, width, height, 0, false, nullptr, false);
    // Only a pointer is passed; the split stays owned by this unique_ptr and is freed when load
    // returns.
    editor().onNewImageLoaded(split.get(), transform);
    // As image sources do: the editor took the references over.
    split->discardTexturesAndUndoFiles();
  }

  std::vector<uint8_t> flatten() {
    const int width = editor().getImageWidth();
    const int height = editor().getImageHeight();
    // Room for width * height RGBA pixels, sized in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    EXPECT_TRUE(editor().saveLayersToImage(0, 0, width, height, pixels.data(), -1, -1, 0));
    return pixels;
  }
};

// Canvas pixel (x, y) of a turned w x h image shows this pixel of the image.
struct Orientation {
  PhotoEditorImageTransform::Transform transform;
  int canvasWidth;
  int canvasHeight;
  // source(x, y, w, h) names the image pixel that canvas pixel (x, y) must show.
  std::function<vect2<int>(int x, int y, int w, int h)> source;
};

TEST_F(EditorImage, EachTransformTurnsTheImageOntoItsCanvas) {
  constexpr int w = 400;
  constexpr int h = 300;
  const std::vector<uint8_t> image = opaquePattern(w, h);
  // For KRotatePlus90 the canvas is h x w and canvas (x, y) shows image (w - 1 - y, x): with w =
  // 400, canvas (0, 0) shows image (399, 0). The value 7 is not a named transform and is expected
  // to leave the image as it is.
  const std::vector<Orientation> orientations{
      {PhotoEditorImageTransform::KNone, w, h, [](int x, int y, int, int) { return vect2<int>{x, y}; }},
      {PhotoEditorImageTransform::KRotatePlus90, h, w,
       [](int x, int y, int w, int) { return vect2<int>{w - 1 - y, x}; }},
      {PhotoEditorImageTransform::KRotateMinus90, h, w,
       [](int x, int y, int, int h) { return vect2<int>{y, h - 1 - x}; }},
      {PhotoEditorImageTransform::KMirrorHorizontally, w, h,
       [](int x, int y, int w, int) { return vect2<int>{w - 1 - x, y}; }},
      {PhotoEditorImageTransform::KMirrorVertically, w, h,
       [](int x, int y, int, int h) { return vect2<int>{x, h - 1 - y}; }},
      {static_cast<PhotoEditorImageTransform::Transform>(7), w, h,
       [](int x, int y, int, int) { return vect2<int>{x, y}; }},
  };
  for (const Orientation& o : orientations) {
    // Failures name the transform's number.
    SCOPED_TRACE(static_cast<int>(o.transform));
    // Each load replaces the previous image, so the canvas size is checked anew.
    load(image, w, h, o.transform);
    ASSERT_EQ(editor().getImageWidth(), o.canvasWidth);
    ASSERT_EQ(editor().getImageHeight(), o.canvasHeight);
    const std::vector<uint8_t> flat = flatten();
    // Mismatches are counted rather than asserted pixel by pixel, so one expectation reports them
    // all.
    int wrong = 0;
    for (int y = 0; y < o.canvasHeight; ++y)
      for (int x = 0; x < o.canvasWidth; ++x) {
        const vect2<int> from = o.source(x, y, w, h);
        if (pixelAt(flat, o.canvasWidth, x, y) != pixelAt(image, w, from.x, from.y)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 1) << "each image replaces the document";
}

TEST_F(EditorImage, LoadingStartsAFreshDocumentOnANewDesktopTool) {
  // Desktop, then the start screen overlay, so two tools exist before the load.
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  RecordingTool::clearCalls();
  ui().clearCalls();
  // The Blur change makes needSave true, so the later false shows that the load started a new
  // document.
  editor().applyChanges("Blur", 0, 0);
  ASSERT_TRUE(editor().needSave());

  load(opaquePattern(40, 30), 40, 30, PhotoEditorImageTransform::KNone);
  const std::vector<std::string> calls = RecordingTool::takeCalls();
  EXPECT_THAT(calls, Contains("menu2 destroyed"));
  EXPECT_THAT(calls, Contains("menu1 destroyed")) << "the old desktop tool goes with the old image";
  // Three tools were created: the old desktop tool, the start screen tool and the new desktop tool
  // the load made.
  EXPECT_EQ(tools.created, 3);
  EXPECT_EQ(activeTool(), desktopTool());
  EXPECT_EQ(activeTool()->attachCount, 1);
  EXPECT_EQ(editor().getActiveMenu(), KMenuDesktop);
  // The load leaves menu 0 as the previous menu.
  EXPECT_EQ(editor().getPreviousMenu(), KMenuIdle);
  EXPECT_FALSE(editor().needSave());
  EXPECT_THAT(ui().calls(), Contains("setUndoRedoEnabled 0 0"));
  EXPECT_THAT(ui().calls(), Contains("onCurrentLayerChanged"));
  EXPECT_EQ(editor().getCurrentLayer()->getLayerId(), 1);
}

// Image sources forget their references after the load: each tile is then counted once, for the
// layer, and clearing the layers frees it.
TEST_F(EditorImage, TheEditorTakesOverTheImagesReferencesOnePerTile) {
  // A 700-wide image in 512-pixel tiles gives two columns, 512 and 188 wide, in one row of height
  // 300.
  load(opaquePattern(700, 300), 700, 300, PhotoEditorImageTransform::KNone);
  const ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
  std::vector<unsigned> textures;
  for (int col = 0; col < image->num_w; ++col) textures.push_back(image->getTileTexture(0, col));
  ASSERT_EQ(textures.size(), 2u);
  // One reference per tile, the layer's, because the split dropped its own after the load.
  for (unsigned texture : textures) EXPECT_EQ(editor().getTextureRefCounter(texture), 1) << "texture " << texture;

  editor().getLayerArray()->clear();
  for (unsigned texture : textures) {
    EXPECT_EQ(editor().getTextureRefCounter(texture), 0) << "texture " << texture;
    // Once the count reaches zero, the GL texture itself must be gone.
    EXPECT_FALSE(glIsTexture(texture)) << "texture " << texture << " was not deleted";
  }
}

TEST_F(EditorImage, ALoadTheStoreRefusesLeavesThePreviousImageItsToolsAndItsMenu) {
  load(opaquePattern(40, 30), 40, 30, PhotoEditorImageTransform::KNone);
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  RecordingTool* removal = activeTool();
  RecordingTool* desktop = desktopTool();
  PhotoEditorLayer* layer = editor().getCurrentLayer();
  const std::vector<uint8_t> before = flatten();
  RecordingTool::clearCalls();

  // Tiles with textures and no undo files: the editor must store one for each.
  const std::vector<uint8_t> other = opaquePattern(50, 20);
  // Unlike in load(), this split keeps its references.
  auto split = std::make_unique<ImageSplit>(50, 20, 512);
  split->setPixelsInRect(const_cast<uint8_t*>(other.data()), 0, 0, 50, 20, 0, false, nullptr, false);
  // The store refuses to save, so storing the tiles' undo files fails and the load throws
  // PEDiskSpaceError.
  store().refuseSaves = true;
  EXPECT_THROW(editor().onNewImageLoaded(split.get(), PhotoEditorImageTransform::KNone), PEDiskSpaceError);
  // Saving is allowed again so that the checks and the teardown below can store.
  store().refuseSaves = false;

  // Nothing detached or deleted means the failure came before the editor touched the old document.
  EXPECT_TRUE(RecordingTool::takeCalls().empty()) << "no tool was detached or deleted";
  EXPECT_EQ(editor().getActiveMenu(), KMenuRemoval);
  EXPECT_EQ(activeTool(), removal);
  EXPECT_EQ(desktopTool(), desktop);
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 1);
  EXPECT_EQ(editor().getCurrentLayer(), layer);
  EXPECT_EQ(flatten(), before);
  // The image still holds its references and releases them when it goes.
  EXPECT_EQ(editor().getTextureRefCounter(split->getTileTexture(0, 0)), 1);
}

TEST_F(EditorImage, ALargeImageIsFittedPannedDrawnAcrossASeamAndFlattened) {
  constexpr int w = 3000;
  constexpr int h = 2000;
  const std::vector<uint8_t> original = opaquePattern(w, h);
  load(original, w, h, PhotoEditorImageTransform::KNone);
  ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
  // 3000 / 512 ≈ 5.86, so there are six columns, the last one 440 wide.
  ASSERT_EQ(image->num_w, 6);

  // Fitted into the 1024 x 768 display: the width decides.
  EXPECT_NEAR(editor().getZoom(), 1024.0f / w, 1e-4);
  const vect2<float> topLeft = editor().imageToScreen(0, 0);
  const vect2<float> bottomRight = editor().imageToScreen(w, h);
  // Half a pixel of slack for rounding on each edge.
  EXPECT_GE(topLeft.x, -0.5f);
  EXPECT_GE(topLeft.y, -0.5f);
  EXPECT_LE(bottomRight.x, 1024.5f);
  EXPECT_LE(bottomRight.y, 768.5f);

  // The screen position is the image position times the scale plus the shift: (100, 50) maps to
  // (100 * 2 - 500, 50 * 2 - 300) = (-300, -200), off the display. screenToImage must invert this
  // exactly.
  editor().setImageScale(2.0f, false);
  editor().setImageShiftX(-500, false);
  editor().setImageShiftY(-300, false);
  const vect2<float> onScreen = editor().imageToScreen(100, 50);
  EXPECT_FLOAT_EQ(onScreen.x, 100 * 2.0f - 500);
  EXPECT_FLOAT_EQ(onScreen.y, 50 * 2.0f - 300);
  const vect2<float> back = editor().screenToImage(onScreen);
  EXPECT_FLOAT_EQ(back.x, 100);
  EXPECT_FLOAT_EQ(back.y, 50);

  // A brush stroke that clears the alpha across the seam column 511 of the first two tiles.
  TextureRenderer::renderSelectionBrush(image, 495, 200, 530, 200, 6, 0);
  // Each tile is read back as 512-pixel-wide RGBA.
  const std::vector<uint8_t> left = readTexture(image->getTileTexture(0, 0), 512);
  const std::vector<uint8_t> right = readTexture(image->getTileTexture(0, 1), 512);
  EXPECT_EQ(pixelAt(left, 512, 511, 200)[3], 0);
  EXPECT_EQ(pixelAt(left, 512, 511, 200), pixelAt(right, 512, 0, 200)) << "the seam reads the same in both tiles";
  // Row 230, 30 rows below the stroke's line, must also read the same on both sides of the seam.
  EXPECT_EQ(pixelAt(left, 512, 511, 230), pixelAt(right, 512, 0, 230));

  const std::vector<uint8_t> flat = flatten();
  std::vector<uint8_t> expected = original;
  // Each flattened pixel with alpha 0 is counted and its alpha is zeroed in the expected copy, so
  // the final equality allows alpha changes to 0 and nothing else.
  int changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at = (static_cast<size_t>(y) * w + x) * 4;
      if (flat[at + 3] == 0) {
        ++changed;
        expected[at + 3] = 0;
      }
    }
  EXPECT_EQ(pixelAt(flat, w, 511, 200)[3], 0);
  // x = 480 lies 15 pixels left of the stroke's start at 495.
  EXPECT_EQ(pixelAt(flat, w, 480, 200)[3], 255) << "before the stroke";
  // The bounds 35 * 11 = 385 and 48 * 14 = 672 bracket the cleared area of a stroke that runs 35
  // pixels along x.
  EXPECT_GT(changed, 35 * 11);
  EXPECT_LT(changed, 48 * 14);
  EXPECT_TRUE(flat == expected) << "outside the stroke every pixel is the image's, inside only alpha changed";
}

}  // namespace
}  // namespace mendora_test
