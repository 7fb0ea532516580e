// Tiled images drawn tile by tile and selection masks painted into their alpha, read back from the headless context.
#include "OpenGL/PhotoEditor/TextureRenderer.h"

#include "OpenGL/PhotoEditor/TextureRendererWrap.h"
#include "TileDrawingTest.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/MyGLTextures.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using mendora_test::patternPixels;
using mendora_test::pixelAt;
using mendora_test::readTexture;
using mendora_test::Rgba;
using TextureRendering = mendora_test::TileDrawingTest;

TEST_F(TextureRendering, WrappedCallDrawsEveryPixelAcrossTheSeamAtTheDestination) {
  // 31 x 16 pixels on 16-pixel tiles: two tile columns sharing the seam column 15.
  auto image = patternImage(31, 16, 16, 5);
  // Linear filtering, as callers draw: a quad off by half a texel would blend neighbouring pixels.
  TextureRendererWrap wrap(image.get(), 0, 0, 31, 16, 20, 8, KSingleTextureProgram, GL_LINEAR);
  // Drawing goes through the Renderer base interface rather than the wrapper's own type.
  Renderer& renderer = wrap;
  renderer.render();

  const std::vector<uint8_t> drawn = target().read();
  const std::vector<uint8_t> source = patternPixels(31, 16, 5);
  // Every source pixel must appear once at offset (20, 8). A seam column that is drawn twice or
  // shifted fails here.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 31; ++x)
      ASSERT_EQ(pixelAt(drawn, kWidth, 20 + x, 8 + y), pixelAt(source, 31, x, y)) << x << "," << y;
  // Columns left of x 20 and from x 51 = 20 + 31 onward must stay clear.
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, 0, 20, kHeight, kClear));
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 51, 0, kWidth, kHeight, kClear));
}

// A window of the photo that begins or ends inside a tile, drawn with nearest sampling as the clone
// stamp copies its layer: each of its pixels lands once, its first and last columns and rows too.
struct TileWindow {
  const char* name;
  // x0 and y0 are inclusive and x1 and y1 exclusive, in image pixels.
  int x0, y0, x1, y1;
};

// Lets gtest print a window by its name in failure messages.
void PrintTo(const TileWindow& window, std::ostream* out) { *out << window.name; }

class TextureRenderingWindows : public TextureRendering, public testing::WithParamInterface<TileWindow> {};

TEST_P(TextureRenderingWindows, DrawEveryPixelOfTheWindowAndNothingElse) {
  // 31 x 31 pixels on 16-pixel tiles: two tile columns and rows sharing the seam column and row 15.
  const TileWindow window = GetParam();
  auto image = patternImage(31, 31, 16, 7);
  constexpr int kLeft = 20, kTop = 4;
  // The offset kLeft - x0, kTop - y0 puts the window's first pixel at (20, 4). For
  // from_the_seam_to_the_end the offset is (5, -11).
  TextureRenderer::renderTextures(image.get(), window.x0, window.y0, window.x1, window.y1, kLeft - window.x0,
                                  kTop - window.y0, KSingleTextureProgram, GL_NEAREST);
  const std::vector<uint8_t> drawn = target().read();
  const std::vector<uint8_t> source = patternPixels(31, 31, 7);
  for (int y = window.y0; y < window.y1; ++y)
    for (int x = window.x0; x < window.x1; ++x)
      ASSERT_EQ(pixelAt(drawn, kWidth, kLeft + x - window.x0, kTop + y - window.y0), pixelAt(source, 31, x, y))
          << x << "," << y;
  // These are the exclusive edges of the drawn window. For from_the_seam_to_the_end they are 20 +
  // 16 = 36 and 4 + 16 = 20.
  const int right = kLeft + window.x1 - window.x0, bottom = kTop + window.y1 - window.y0;
  // The four bands around the drawn window must stay clear.
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, 0, kLeft, kHeight, kClear));
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, right, 0, kWidth, kHeight, kClear));
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, 0, kWidth, kTop, kClear));
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, bottom, kWidth, kHeight, kClear));
}

// The last argument makes each window's name the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Windows, TextureRenderingWindows,
                         testing::Values(TileWindow{"inside_the_second_tile_column", 20, 3, 28, 12},
                                         TileWindow{"inside_the_second_tile_row", 3, 20, 12, 28},
                                         TileWindow{"across_both_seams_from_inside_to_inside", 5, 6, 26, 25},
                                         TileWindow{"from_the_seam_to_the_end", 15, 15, 31, 31},
                                         TileWindow{"from_the_start_to_just_past_the_seam", 0, 0, 16, 16}),
                         [](const testing::TestParamInfo<TileWindow>& info) { return std::string(info.param.name); });

TEST_F(TextureRendering, ReversedWindowAndDeadTilesDrawNothing) {
  const std::vector<uint8_t> white(16 * 16 * 4, 255);
  GLuint tiles[2] = {algotest::MyGL::createRGBATexture(16, 16, white.data()),
                     algotest::MyGL::createRGBATexture(16, 16, white.data())};
  // The window here runs from x 20 back to x 10, and nothing may be drawn.
  TextureRenderer::renderTextures(tiles, 2, 1, 16, 20, 0, 10, 16, 0, 0, KSingleTextureProgram, GL_NEAREST);
  EXPECT_TRUE(mendora_test::regionIs(target().read(), kWidth, 0, 0, kWidth, kHeight, kClear));

  // The copy lets tiles[1] keep the deleted name, so the array still holds one dead tile.
  const GLuint dead = tiles[1];
  glDeleteTextures(1, &dead);
  TextureRenderer::renderTextures(tiles, 2, 1, 16, 0, 0, 31, 16, 0, 0, KSingleTextureProgram, GL_NEAREST);
  const std::vector<uint8_t> drawn = target().read();
  // The live first tile still draws white. Column 15, the seam, is checked by neither region.
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, 0, 15, 16, {255, 255, 255, 255}));
  EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 16, 0, kWidth, kHeight, kClear));
  // Only the live tile is released here, because the other was already deleted above.
  algotest::MyGL::releaseTexture(tiles[0]);
}

// Masks of 1022 x 200 pixels on 512-pixel tiles: tile columns 0 and 1 share the seam column 511.
class MaskPainting : public TextureRendering {
 protected:
  // With 512-pixel tiles that share a column, tile 1 starts at image x 511, and 511 + 511 = 1022.
  static constexpr int kMaskWidth = 1022;
  static constexpr int kMaskHeight = 200;
  static constexpr Rgba kColour{10, 20, 30, 255};

  void SetUp() override {
    TextureRendering::SetUp();
    m_mask = std::make_unique<ImageSplit>(kMaskWidth, kMaskHeight, 512);
    std::vector<uint8_t> pixels(static_cast<size_t>(kMaskWidth) * kMaskHeight * 4);
    // Every pixel is set to kColour, so the whole mask starts at alpha 255.
    for (size_t i = 0; i < pixels.size(); i += 4)
      pixels[i] = kColour.r, pixels[i + 1] = kColour.g, pixels[i + 2] = kColour.b, pixels[i + 3] = kColour.a;
    m_mask->setPixelsInRect(pixels.data(), 0, 0, kMaskWidth, kMaskHeight, 0, false, nullptr, false);
    // The binding from before any painting, which each test compares after painting.
    m_framebuffer = currentFramebuffer();
  }

  void TearDown() override {
    m_mask.reset();
    TextureRendering::TearDown();
  }

  ImageSplit* mask() { return m_mask.get(); }

  // The alpha of tile column `column`'s pixel at tile coordinates (x, y).
  int tileAlpha(int column, int x, int y) {
    // Reads the whole 512 x 512 tile, laid out row-major at 4 bytes a pixel, with alpha at +3. For
    // example, (5, 100) is byte (100 * 512 + 5) * 4 + 3 = 204823.
    const std::vector<uint8_t> tile = readTexture(m_mask->m_texture_arr[column], 512);
    return tile[(static_cast<size_t>(y) * 512 + x) * 4 + 3];
  }

  static GLint currentFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
  }

  GLint m_framebuffer = 0;

 private:
  std::unique_ptr<ImageSplit> m_mask;
};

TEST_F(MaskPainting, BrushStrokeAcrossTheSeamMarksBothTilesAndOnlyTheAlpha) {
  // Paints a stroke from (500, 100) to (520, 100) with radius 10. The last argument is the alpha
  // written, here 0.
  TextureRenderer::renderSelectionBrush(mask(), 500, 100, 520, 100, 10, 0);

  EXPECT_EQ(currentFramebuffer(), m_framebuffer);
  // Image x 500 .. 520 with the discs' radius around it; tile 1 starts at image x 511.
  EXPECT_EQ(tileAlpha(0, 495, 100), 0);
  // Image x 511 is both tile 0's last column and tile 1's column 0, and both copies are painted.
  EXPECT_EQ(tileAlpha(0, 511, 100), 0);
  EXPECT_EQ(tileAlpha(1, 0, 100), 0);
  EXPECT_EQ(tileAlpha(1, 15, 100), 0);
  // Row 108 is within the radius of row 100.
  EXPECT_EQ(tileAlpha(0, 500, 108), 0);
  // Image x 480 lies 20 left of the stroke, and tile 1's x 25 is image x 536, 16 right of it: both
  // are outside.
  EXPECT_EQ(tileAlpha(0, 480, 100), 255);
  EXPECT_EQ(tileAlpha(1, 25, 100), 255);
  // Row 115 is 15 from the stroke's line, past the radius.
  EXPECT_EQ(tileAlpha(0, 505, 115), 255);
  std::vector<uint8_t> pixel(4);
  // Read back through the image, the colour channels keep kColour and only the alpha has changed.
  mask()->getPixelsInRect(pixel.data(), 510, 100, 1, 1, 0, false);
  EXPECT_EQ(pixel, (std::vector<uint8_t>{kColour.r, kColour.g, kColour.b, 0}));

  // Clearing a rectangle inside tile 0 resets the whole of tile 0 and nothing else.
  TextureRenderer::clearBrushSelectionInRect(mask(), {0, 0}, {10, 10});
  EXPECT_EQ(tileAlpha(0, 505, 100), 255);
  EXPECT_EQ(tileAlpha(1, 5, 100), 0);
  // clearBrushSelection brings tile 1 back to alpha 255 as well.
  TextureRenderer::clearBrushSelection(mask());
  EXPECT_EQ(tileAlpha(1, 5, 100), 255);
}

TEST_F(MaskPainting, LassoStartingOnTheSeamAlsoPaintsTheTileBeforeIt) {
  // The points are flat x, y pairs forming a rectangle from (511, 50) to (530, 70), painted with
  // alpha 40.
  TextureRenderer::renderLassoToMask(mask(), {511, 50, 530, 50, 530, 70, 511, 70}, 40);

  EXPECT_EQ(currentFramebuffer(), m_framebuffer);
  // The lasso starts on the seam column, so tile 0's column 511 receives 40 too.
  EXPECT_EQ(tileAlpha(0, 511, 60), 40);
  EXPECT_EQ(tileAlpha(1, 10, 60), 40);
  // Column 509 lies left of the lasso and row 75 lies below it.
  EXPECT_EQ(tileAlpha(0, 509, 60), 255);
  EXPECT_EQ(tileAlpha(1, 10, 75), 255);
}

TEST_F(MaskPainting, TriangleStripIsPaintedInImageCoordinates) {
  // Paints a strip covering image x 600 to 700 and y 10 to 40, all inside tile 1.
  TextureRenderer::renderSelectionTriangleStrip(mask(), {{600, 10}, {700, 10}, {600, 40}, {700, 40}}, 0);

  EXPECT_EQ(currentFramebuffer(), m_framebuffer);
  // Image x 650 is tile 1's x 139.
  EXPECT_EQ(tileAlpha(1, 650 - 511, 25), 0);
  EXPECT_EQ(tileAlpha(1, 650 - 511, 45), 255);
  EXPECT_EQ(tileAlpha(0, 100, 25), 255);
}

TEST_F(MaskPainting, LambdaRunsOncePerTouchedTileWithTheViewShiftedToIt) {
  std::vector<float> shifts;
  // A rectangle starting on the seam at x 511 gives a single call, during which matrix entry (3,
  // 0) reads -511, tile 1's origin.
  TextureRenderer::renderLambdaInRect(mask(), {511, 0}, {600, 10},
                                      [&] { shifts.push_back(algotest::g_view_matrix(3, 0)); });
  EXPECT_EQ(shifts, std::vector<float>{-511.0f});
  EXPECT_EQ(currentFramebuffer(), m_framebuffer);

  // An empty std::function is still called, and it throws std::bad_function_call.
  EXPECT_THROW(TextureRenderer::renderLambdaInRect(mask(), {0, 0}, {1, 1}, std::function<void()>()),
               std::bad_function_call);
}

TEST(TextureRendererBoundingBox, MinimumAndMaximumPerComponent) {
  vect2<int> min{100, 100}, max{-100, -100};
  // An empty list leaves min and max as they were.
  TextureRenderer::getBoundingBox({}, min, max);
  EXPECT_EQ(std::pair(min.x, min.y), std::pair(100, 100));
  EXPECT_EQ(std::pair(max.x, max.y), std::pair(-100, -100));

  // Each component is taken separately: x from -2 and 5, y from 1 and 9.
  TextureRenderer::getBoundingBox({{3, 7}, {-2, 9}, {5, 1}}, min, max);
  EXPECT_EQ(std::pair(min.x, min.y), std::pair(-2, 1));
  EXPECT_EQ(std::pair(max.x, max.y), std::pair(5, 9));
}

}  // namespace
