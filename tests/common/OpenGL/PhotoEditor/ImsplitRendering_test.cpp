// Tiled images drawn scaled into a rectangle or into a new texture, read back from the headless context.
#include "algotest/algotest/ImsplitRendering.h"

#include "TileDrawingTest.h"
#include "algotest/algotest/MyGLState.h"

#include <tuple>

namespace {

using mendora_test::patternPixels;
using mendora_test::pixelAt;
using ImsplitRendering = mendora_test::TileDrawingTest;

// 31 x 16 pixels on 16-pixel tiles: two tile columns sharing the seam column 15.
constexpr int kImageWidth = 31;
// One row of 16-pixel tiles; two columns overlapping by one give 16 + 15 = 31 pixels.
constexpr int kImageHeight = 16;
constexpr int kTileSize = 16;

// Each destination pixel (x, y) of the rectangle must hold the image pixel source(x, y).
template <typename SourceOf>
void expectDrawn(const std::vector<uint8_t>& drawn, int drawnWidth, algotest::ImageRect destination, SourceOf source) {
  // The expected pixels are rebuilt from the same pattern and seed 3 that the tests give
  // patternImage.
  const std::vector<uint8_t> image = patternPixels(kImageWidth, kImageHeight, 3);
  for (int y = destination.y; y < destination.y + destination.height; ++y)
    for (int x = destination.x; x < destination.x + destination.width; ++x) {
      // `source` maps a destination pixel to the image pixel that must appear there.
      const auto [sx, sy] = source(x, y);
      ASSERT_EQ(pixelAt(drawn, drawnWidth, x, y), pixelAt(image, kImageWidth, sx, sy))
          << "destination " << x << "," << y;
    }
}

TEST_F(ImsplitRendering, TilesMeetAtTheSeamAndScaleWithTheDestination) {
  auto image = patternImage(kImageWidth, kImageHeight, kTileSize, 3);
  const matr4 view = algotest::g_view_matrix;

  // 31 x 16 pixels into 62 x 32 is a scale of two, so with GL_NEAREST destination (x, y) shows
  // image pixel (x / 2, y / 2), including across the seam.
  algotest::renderImsplitPartToRect(image.get(), {0, 0, kImageWidth, kImageHeight}, {0, 0, 62, 32}, GL_NEAREST, 0);

  // Drawing must leave the global view matrix as it found it.
  EXPECT_EQ(algotest::g_view_matrix, view);
  expectDrawn(target().read(), kWidth, {0, 0, 62, 32}, [](int x, int y) { return std::pair{x / 2, y / 2}; });
  // Columns 62 and 63 lie outside the destination and keep the clear colour; the region's end
  // bounds are exclusive.
  EXPECT_TRUE(mendora_test::regionIs(target().read(), kWidth, 62, 0, 64, 32, kClear));
}

TEST_F(ImsplitRendering, SourceRectangleSelectsThePartAndItsPlace) {
  // source rectangle, destination rectangle, the part of the destination that gets image pixels
  const std::vector<std::tuple<algotest::ImageRect, algotest::ImageRect, algotest::ImageRect>> cases = {
      // Starting before the image: the image's first column lands ten pixels in.
      {{-10, 0, kImageWidth, kImageHeight}, {0, 0, kImageWidth, kImageHeight}, {10, 0, 21, kImageHeight}},
      // An inner part across the seam, moved.
      {{5, 2, 20, 10}, {3, 4, 20, 10}, {3, 4, 20, 10}},
  };
  // Each case clears the target and takes a fresh image, so no pixels are left over from the case
  // before.
  for (const auto& [source, destination, drawnPart] : cases) {
    target().clear(kClear);
    auto image = patternImage(kImageWidth, kImageHeight, kTileSize, 3);
    algotest::renderImsplitPartToRect(image.get(), source, destination, GL_NEAREST, 0);

    const std::vector<uint8_t> drawn = target().read();
    expectDrawn(drawn, kWidth, drawnPart, [&](int x, int y) {
      // A destination pixel is shifted back by the destination origin and forward by the source
      // origin.
      return std::pair{x - destination.x + source.x, y - destination.y + source.y};
    });
    // Left of, right of and below the drawn part, the target must keep the clear colour.
    EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, 0, drawnPart.x, kHeight, kClear));
    EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, drawnPart.x + drawnPart.width, 0, kWidth, kHeight, kClear));
    EXPECT_TRUE(mendora_test::regionIs(drawn, kWidth, 0, drawnPart.y + drawnPart.height, kWidth, kHeight, kClear));
  }
}

TEST_F(ImsplitRendering, SourceOutsideTheImageDrawsNothing) {
  auto image = patternImage(kImageWidth, kImageHeight, kTileSize, 3);
  const matr4 view = algotest::g_view_matrix;

  // The source starts at x 40, beyond the 31-pixel image, so nothing is drawn.
  algotest::renderImsplitPartToRect(image.get(), {40, 0, 10, 10}, {0, 0, 20, 20}, GL_NEAREST, 0);

  EXPECT_EQ(algotest::g_view_matrix, view);
  EXPECT_TRUE(mendora_test::regionIs(target().read(), kWidth, 0, 0, kWidth, kHeight, kClear));
}

TEST_F(ImsplitRendering, ScaledTextureIsBoundedByTheLongerSideAndRoundedToPowersOfTwo) {
  constexpr int width = 1000, height = 600;
  ImageSplit image(width, height, 512);
  std::vector<uint8_t> grey(static_cast<size_t>(width) * height * 4);
  // A comma expression sets the three colour bytes to 90 and alpha to 255 for each pixel.
  for (size_t i = 0; i < grey.size(); i += 4) grey[i] = grey[i + 1] = grey[i + 2] = 90, grey[i + 3] = 255;
  image.setPixelsInRect(grey.data(), 0, 0, width, height, 0, false, nullptr, false);

  // maxSide, scale, scaled size, texture size
  for (const auto& [maxSide, scale, scaled, textureSide] :
       {std::tuple{500, 0.5f, vect2<int>{500, 300}, 512}, std::tuple{2048, 1.0f, vect2<int>{1000, 600}, 1024}}) {
    // maxSide 500 halves the 1000-pixel longer side, giving 500 x 300 in a 512 texture; 2048 keeps
    // scale 1 and 1000 x 600 in a 1024 texture.
    algotest::ScaledTexture result = algotest::createScaledTexture(&image, maxSide, GL_LINEAR);
    EXPECT_FLOAT_EQ(result.scale, scale);
    EXPECT_EQ(result.scaledWidth, scaled.x);
    EXPECT_EQ(result.scaledHeight, scaled.y);
    EXPECT_EQ(result.textureWidth, textureSide);
    EXPECT_EQ(result.textureHeight, textureSide);

    std::vector<uint8_t> pixels(static_cast<size_t>(textureSide) * textureSide * 4);
    algotest::MyGL::readRGBATexture(result.texture, textureSide, textureSide, pixels.data());
    // Only the scaled part of the texture is checked; the rest of the power-of-two texture is not.
    EXPECT_TRUE(mendora_test::regionIs(pixels, textureSide, 0, 0, scaled.x, scaled.y, {90, 90, 90, 255}));
    // Each iteration releases the texture it created.
    algotest::MyGL::releaseTexture(result.texture);
  }
}

}  // namespace
