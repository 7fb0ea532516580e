// The draw buffer: preparing and saving regions across tile seams, flattening layers, GL names.
#include "OpenGL/PhotoEditor/PhotoEditorDrawBuffer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "EditorTest.h"
#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorDrawBufferOwner.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "PhotoEditorDrawBufferTestApi.h"
#include "tests/support/GLReadBack.h"

namespace {

using mendora_test::patternPixels;
using mendora_test::readTexture;
using mendora_test::RenderTarget;
using mendora_test::Rgba;
using Api = PhotoEditorDrawBufferTestApi;

// Side of the square draw-buffer texture; bufferCorner reads the texture at this size.
constexpr int kBufferSize = PhotoEditorDrawBuffer::KDrawBufferSize;

// The editor side: a layer array whose canvas is the picture's size.
class Picture : public PhotoEditorDrawBufferOwner {
 public:
  // The buffer asks its owner for the image size, which comes from the canvas, so tests call
  // setCanvasSize after adding layers.
  PhotoEditorLayerArray* getLayerArray() override { return layers.get(); }
  int getImageWidth() override { return layers->getCanvasWidth(); }
  int getImageHeight() override { return layers->getCanvasHeight(); }

  // A layer on top sharing the tiles of `image`, moved by (dx, dy) on the canvas.
  void addLayer(ImageSplit& image, float dx = 0, float dy = 0) {
    PhotoEditorLayer* layer = ImageSplitLayer::createImageLayerFromTextures(&image);
    layer->setTransform(shiftMatrix(dx, dy, 0));
    // Inserted at index getNumLayers(), i.e. on top of every layer already there.
    layers->insertLayer(layer, layers->getNumLayers());
  }

  std::unique_ptr<PhotoEditorLayerArray> layers{PhotoEditorLayerArray::createLayerArray()};
};

// The rectangle of a tiled image, read from its tiles.
std::vector<uint8_t> readRect(const ImageSplit& image, int x, int y, int width, int height) {
  // Four bytes per pixel, sized before getPixelsInRect fills it.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  image.getPixelsInRect(pixels.data(), x, y, width, height, 0, false);
  return pixels;
}

// The bottom-left width x height pixels of a square texture.
std::vector<uint8_t> readCorner(unsigned texture, int size, int width, int height) {
  // readTexture gives size x size RGBA pixels row by row; this keeps the first width pixels of the
  // first height rows, e.g. for size 1024, row 2 starts at byte 2 x 1024 x 4 = 8192.
  const std::vector<uint8_t> all = readTexture(texture, size);
  std::vector<uint8_t> corner;
  for (int row = 0; row < height; ++row) {
    const auto from = all.begin() + static_cast<ptrdiff_t>(row) * size * 4;
    corner.insert(corner.end(), from, from + static_cast<ptrdiff_t>(width) * 4);
  }
  return corner;
}

std::unique_ptr<ImageSplit> patternImage(int width, int height, int seed, bool opaque) {
  // Tiles of 512 pixels; the opaque flag goes straight to setPixelsInRect.
  auto image = std::make_unique<ImageSplit>(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, seed);
  image->setPixelsInRect(pixels.data(), 0, 0, width, height, 0, opaque, nullptr, false);
  return image;
}

// An opaque image of 2 x 2 blocks of one colour each, so that halving it is exact.
std::unique_ptr<ImageSplit> blockImage(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      // The channels depend only on x / 2 and y / 2, so each aligned 2 x 2 block has one colour,
      // e.g. x = 4 and x = 5 both give red 40.
      p[0] = static_cast<uint8_t>(x / 2 * 20);
      p[1] = static_cast<uint8_t>(y / 2 * 30);
      p[2] = 99;
      p[3] = 255;
    }
  auto image = std::make_unique<ImageSplit>(width, height, 512);
  image->setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  return image;
}

void expectRegion(const TDrawBufferRegion& region, int x, int y, int w, int h) {
  EXPECT_EQ(region.x, x);
  EXPECT_EQ(region.y, y);
  EXPECT_EQ(region.w, w);
  EXPECT_EQ(region.h, h);
}

class DrawBuffer : public mendora_test::EditorTest {
 protected:
  // The GL programs are set up first; the buffer is then built on picture, given its GL objects,
  // and told that the currently bound framebuffer is the display one.
  void SetUp() override {
    EditorTest::SetUp();
    g_programs.init();
    m_buffer.emplace(picture);
    buffer().recreateGLResources();
    buffer().rememberDisplayFramebuffer();
  }

  // The layers are cleared and the buffer destroyed while the base fixture's GL setup still
  // stands.
  void TearDown() override {
    picture.layers->clear();
    m_buffer.reset();
    EditorTest::TearDown();
  }

  PhotoEditorDrawBuffer& buffer() { return *m_buffer; }
  std::vector<uint8_t> bufferCorner(int width, int height) {
    return readCorner(Api::drawBufferTexture(buffer()), kBufferSize, width, height);
  }

  Picture picture;

 private:
  // Held in an optional so it is built after the base SetUp and destroyed before the base
  // TearDown.
  std::optional<PhotoEditorDrawBuffer> m_buffer;
};

struct PrepareCase {
  int x, y, w, h;
  // Region that getDrawBufferRegion is expected to report after clipping.
  TDrawBufferRegion expected;
};

// A 1023 x 600 image has 2 x 2 tiles; its last column, 1022, is the last seam of the grid.
TEST_F(DrawBuffer, PrepareClipsToTheImageAndCopiesTheTilesUnderTheRegion) {
  // 512-pixel tiles overlap by one pixel, so tile 0 holds columns 0 … 511 and tile 1 holds 511 …
  // 1022.
  const auto image = patternImage(1023, 600, 1, false);
  const PrepareCase cases[] = {
      {-10, -10, 100, 100, {0, 0, 90, 90}},      // clipped at the image's start
      {500, 500, 40, 30, {500, 500, 40, 30}},    // across both seams: four tiles
      {1000, 0, 23, 10, {1000, 0, 23, 10}},      // ends on the grid's last seam column
      {1000, 590, 50, 50, {1000, 590, 23, 10}},  // clipped at the image's end
      {0, 0, 2000, 600, {0, 0, 1023, 600}},      // larger than the buffer until clipped
  };
  for (const PrepareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "prepare " << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
    // Every case is accepted; e.g. (-10, -10, 100, 100) ends at 90 on both axes, so clipping to
    // the image gives (0, 0, 90, 90).
    ASSERT_TRUE(buffer().prepareDrawBuffer(c.x, c.y, c.w, c.h, image.get()));
    const TDrawBufferRegion region = buffer().getDrawBufferRegion();
    expectRegion(region, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    // Prepare leaves the draw buffer's framebuffer bound, so the caller can draw into it at once.
    EXPECT_EQ(MyGL::getCurrentFramebuffer(), Api::drawBufferFramebuffer(buffer())) << "left bound for drawing";
    // The buffer's bottom-left corner of the region's size must equal the image's pixels there,
    // seams included.
    EXPECT_EQ(bufferCorner(region.w, region.h), readRect(*image, region.x, region.y, region.w, region.h));
  }
}

TEST_F(DrawBuffer, RefusedRectanglesKeepThePreviousRegion) {
  const auto image = patternImage(1500, 600, 2, false);
  // The region every refused case must leave in place.
  ASSERT_TRUE(buffer().prepareDrawBuffer(5, 6, 70, 80, image.get()));
  const PrepareCase refused[] = {
      {0, 0, 1025, 10, {}},   // wider than the buffer
      {0, 0, 10, 1025, {}},   // taller than the buffer (clipped to the image's 600 rows first)
      {0, 0, 0, 10, {}},      // empty
      {1500, 0, 10, 10, {}},  // entirely after the image
      {-20, 0, 20, 10, {}},   // entirely before it
  };
  for (const PrepareCase& c : refused) {
    SCOPED_TRACE(testing::Message() << "prepare " << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
    const bool prepared = buffer().prepareDrawBuffer(c.x, c.y, c.w, c.h, image.get());
    // Clipping to 600 rows makes the tall one fit.
    EXPECT_EQ(prepared, c.h == 1025);
    if (!prepared) expectRegion(buffer().getDrawBufferRegion(), 5, 6, 70, 80);
    // The tall case succeeds and moves the region, so each round prepares the known region again
    // before the next case.
    ASSERT_TRUE(buffer().prepareDrawBuffer(5, 6, 70, 80, image.get()));
  }
}

TEST_F(DrawBuffer, IncompleteFramebufferZeroesTheRegionAndBindsTheDisplayFramebuffer) {
  const auto image = patternImage(100, 100, 3, false);
  ASSERT_TRUE(buffer().prepareDrawBuffer(0, 0, 50, 50, image.get()));
  // The test expects the remembered display framebuffer to be nonzero once this 8 x 8 target
  // exists.
  RenderTarget display(8, 8);
  buffer().rememberDisplayFramebuffer();
  // Without its texture the draw framebuffer has no colour target, so the next prepare must fail.
  buffer().releaseGLResources();
  EXPECT_EQ(Api::drawBufferTexture(buffer()), 0u);

  EXPECT_FALSE(buffer().prepareDrawBuffer(0, 0, 50, 50, image.get()));
  // A failed prepare zeroes the region instead of keeping the old one.
  expectRegion(buffer().getDrawBufferRegion(), 0, 0, 0, 0);
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // The display framebuffer is left bound, not the unusable draw framebuffer.
  EXPECT_EQ(static_cast<unsigned>(bound), Api::displayFramebuffer(buffer()));
  EXPECT_NE(bound, 0);
}

TEST_F(DrawBuffer, TileWithoutTextureIsTransparentAndTheSeamComesFromItsNeighbour) {
  const auto image = patternImage(600, 100, 4, true);
  // Tile 1 (columns 511 … 599) loses its texture.
  image->releaseTexture(1);
  // Image columns 500 ... 539: tile 0 up to its last column 511, then tile 1, which has no texture.
  ASSERT_TRUE(buffer().prepareDrawBuffer(500, 10, 40, 20, image.get()));
  const std::vector<uint8_t> pixels = bufferCorner(40, 20);
  const std::vector<uint8_t> pattern = patternPixels(600, 100, 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const size_t at = (static_cast<size_t>(y) * 40 + x) * 4;
      // The image pixel for buffer pixel (x, y), offset by (500, 10) in the 600-wide image.
      const size_t source = (static_cast<size_t>(y + 10) * 600 + x + 500) * 4;
      const std::vector<uint8_t> got(pixels.begin() + at, pixels.begin() + at + 4);
      // Buffer columns 0 … 11 are image columns 500 … 511, taken from tile 0 with the seam
      // included; alpha is 255 because the image was set as opaque, and the textureless tile reads
      // as transparent.
      const std::vector<uint8_t> want =
          x <= 11 ? std::vector<uint8_t>{pattern[source], pattern[source + 1], pattern[source + 2], 255}
                  : std::vector<uint8_t>{0, 0, 0, 0};
      ASSERT_EQ(got, want) << "buffer pixel " << x << ", " << y;
    }
}

TEST_F(DrawBuffer, SavingWritesSeamPixelsIntoBothTilesAndLeavesSharedCopiesAlone) {
  // Across both seams (pixel 511 lies in all four tiles), and starting on the column seam.
  const TDrawBufferRegion regions[] = {{505, 505, 12, 12}, {511, 505, 6, 12}};
  for (const TDrawBufferRegion& r : regions) {
    SCOPED_TRACE(testing::Message() << "region " << r.x << ", " << r.y << ", " << r.w << ", " << r.h);
    // A fresh image for each region, so the first region's paint cannot mask a fault in the
    // second.
    const auto image = patternImage(600, 600, 5, true);
    ImageSplit copy;
    // The copy shares the image's tile textures; saving must not draw into what the copy shows.
    copy.copyAndRegisterTextures(*image);
    const std::vector<uint8_t> before = readRect(*image, 0, 0, 600, 600);

    ASSERT_TRUE(buffer().prepareDrawBuffer(r.x, r.y, r.w, r.h, image.get()));
    // With blending off, the rectangle replaces the prepared pixels outright; the colour is set
    // back to white afterwards for later drawing.
    glDisable(GL_BLEND);
    MyGL::color4ub(10, 20, 30, 255);
    MyGL::displayRectX(0, 0, static_cast<float>(r.w), static_cast<float>(r.h), 0);
    MyGL::color4ub(255, 255, 255, 255);
    // Writes the buffer back into every tile the region touches, on both sides of each seam.
    buffer().saveDrawBufferToTextures(image.get());

    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column) {
        const std::vector<uint8_t> tile = readTexture(image->m_texture_arr[row * 2 + column], 512);
        // The part of the region inside this tile, in tile pixels.
        const int x0 = std::max(r.x - column * 511, 0), x1 = std::min(r.x + r.w - column * 511, 512);
        const int y0 = std::max(r.y - row * 511, 0), y1 = std::min(r.y + r.h - row * 511, 512);
        EXPECT_TRUE(mendora_test::regionIs(tile, 512, x0, y0, x1, y1, Rgba{10, 20, 30, 255}, 0))
            << "tile " << row << ", " << column;
      }
    // The whole image as it should end up: the old pixels with the region painted over.
    std::vector<uint8_t> expected = before;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        uint8_t* pixel = &expected[(static_cast<size_t>(y) * 600 + x) * 4];
        pixel[0] = 10, pixel[1] = 20, pixel[2] = 30, pixel[3] = 255;
      }
    EXPECT_EQ(readRect(*image, 0, 0, 600, 600), expected) << "pixels outside the region keep their values";
    EXPECT_EQ(readRect(copy, 0, 0, 600, 600), before) << "the copy's shared tiles are not drawn into";
  }
}

TEST_F(DrawBuffer, FlatteningAnOpaqueImageInBandsGivesExactlyItsTilePixels) {
  // Large enough to need several buffer-sized passes, with 16 bytes of padding after each row.
  constexpr int kWidth = 3000, kHeight = 2000, kPadding = 16;
  const auto image = patternImage(kWidth, kHeight, 6, true);
  picture.addLayer(*image);
  picture.layers->setCanvasSize(kWidth, kHeight);
  const std::vector<uint8_t> expected = readRect(*image, 0, 0, kWidth, kHeight);

  // Two bands (1024 and 976 rows) of three chunks (1024, 1024 and 952 columns).
  constexpr size_t kStride = kWidth * 4 + kPadding;
  // 0xA5 marks the bytes the call must not write.
  std::vector<uint8_t> output(kStride * kHeight, 0xA5);
  // -1, -1 keep the picture's own size; the stride is given in bytes.
  ASSERT_TRUE(buffer().saveLayersToImage(0, 0, kWidth, kHeight, output.data(), -1, -1, static_cast<int>(kStride)));
  for (int y = 0; y < kHeight; ++y) {
    const auto row = output.begin() + static_cast<ptrdiff_t>(y * kStride);
    ASSERT_TRUE(std::equal(row, row + kWidth * 4, expected.begin() + static_cast<ptrdiff_t>(y) * kWidth * 4))
        << "row " << y;
    // The padding after each row's 3000 pixels must still hold 0xA5.
    ASSERT_TRUE(std::all_of(row + kWidth * 4, row + kStride, [](uint8_t b) { return b == 0xA5; }))
        << "padding of row " << y;
  }
}

// One chunk wide, so only the padding keeps the rows from being read straight into the output.
TEST_F(DrawBuffer, FlatteningANarrowRegionIntoPaddedRowsKeepsThePadding) {
  constexpr int kWidth = 600, kHeight = 300, kPadding = 12;
  const auto image = patternImage(kWidth, kHeight, 8, true);
  picture.addLayer(*image);
  picture.layers->setCanvasSize(kWidth, kHeight);
  // Region (50, 40, 500, 200) of the 600 x 300 picture, the reference for the padded rows.
  const std::vector<uint8_t> expected = readRect(*image, 50, 40, 500, 200);

  constexpr size_t kStride = 500 * 4 + kPadding;
  std::vector<uint8_t> output(kStride * 200, 0xA5);
  ASSERT_TRUE(buffer().saveLayersToImage(50, 40, 500, 200, output.data(), -1, -1, static_cast<int>(kStride)));
  for (int y = 0; y < 200; ++y) {
    const auto row = output.begin() + static_cast<ptrdiff_t>(y * kStride);
    ASSERT_TRUE(std::equal(row, row + 500 * 4, expected.begin() + static_cast<ptrdiff_t>(y) * 500 * 4)) << "row " << y;
    ASSERT_TRUE(std::all_of(row + 500 * 4, row + kStride, [](uint8_t b) { return b == 0xA5; }))
        << "padding of row " << y;
  }
}

TEST_F(DrawBuffer, FlatteningDrawsLayersInOrderWithTheirTransformsAndScales) {
  const auto base = blockImage(40, 20);
  // The 6 x 4 patch lies over the base at (20, 6), covering columns 20 … 25 and rows 6 … 9.
  const auto patch = patternImage(6, 4, 7, true);
  picture.addLayer(*base);
  picture.addLayer(*patch, 20, 6);
  picture.layers->setCanvasSize(40, 20);
  const std::vector<uint8_t> baseOwn = readRect(*base, 0, 0, 40, 20);
  const std::vector<uint8_t> patchOwn = readRect(*patch, 0, 0, 6, 4);

  // Own resolution, a part of the picture read straight into a tightly packed array.
  std::vector<uint8_t> part(static_cast<size_t>(30) * 12 * 4);
  // Stride 0 means tightly packed rows, 30 x 4 bytes each.
  ASSERT_TRUE(buffer().saveLayersToImage(10, 2, 30, 12, part.data(), -1, -1, 0));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) {
      // e.g. part pixel (10, 4) is picture pixel (20, 6), the patch's first pixel.
      const int px = x + 10, py = y + 2;
      const bool onPatch = px >= 20 && px < 26 && py >= 6 && py < 10;
      const uint8_t* want = onPatch ? &patchOwn[((py - 6) * 6 + px - 20) * 4] : &baseOwn[(py * 40 + px) * 4];
      ASSERT_TRUE(std::equal(want, want + 4, &part[(y * 30 + x) * 4])) << "pixel " << px << ", " << py;
    }

  // Halved: the rectangle is taken in the 20 x 10 picture; each pixel is one 2 x 2 block.
  picture.layers->getLayer(1)->setTransform(shiftMatrix(100, 100, 0));  // off the canvas
  std::vector<uint8_t> halved(static_cast<size_t>(8) * 5 * 4);
  // A 20 x 10 target halves the 40 x 20 picture; the rectangle (4, 3, 8, 5) is in the halved
  // picture, so output pixel (0, 0) comes from the block at base pixel (8, 6).
  ASSERT_TRUE(buffer().saveLayersToImage(4, 3, 8, 5, halved.data(), 20, 10, 0));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* want = &baseOwn[(((y + 3) * 2) * 40 + (x + 4) * 2) * 4];
      const uint8_t* got = &halved[(y * 8 + x) * 4];
      // One unit of slack per channel allows for rounding in the downscale.
      for (int channel = 0; channel < 4; ++channel)
        ASSERT_NEAR(got[channel], want[channel], 1) << "pixel " << x << ", " << y << " channel " << channel;
    }

  // A canvas grown past the layers: what the buffer held before does not show through.
  picture.layers->setCanvasSize(44, 20);
  std::vector<uint8_t> edge(static_cast<size_t>(8) * 20 * 4);
  ASSERT_TRUE(buffer().saveLayersToImage(36, 0, 8, 20, edge.data(), -1, -1, 0));
  // Columns 4 … 7 of the 8-wide read are canvas columns 40 … 43, where no layer lies, and must be
  // fully transparent.
  EXPECT_TRUE(mendora_test::regionIs(edge, 8, 4, 0, 8, 20, Rgba{0, 0, 0, 0}, 0));
  // The first four pixels of row 0 are base columns 36 … 39.
  EXPECT_TRUE(std::equal(&edge[0], &edge[16], &baseOwn[36 * 4]));
}

TEST_F(DrawBuffer, FlatteningIntoTilesScalesTheRectangleToTheDestination) {
  const auto source = patternImage(600, 600, 8, true);
  picture.addLayer(*source);
  picture.layers->setCanvasSize(600, 600);
  ImageSplit same(600, 600, 512);
  // At the same size, the destination's tiles, seams included, must match the source pixel for
  // pixel.
  ASSERT_TRUE(buffer().saveLayersToTextures(0, 0, 600, 600, &same));
  EXPECT_EQ(readRect(same, 0, 0, 600, 600), readRect(*source, 0, 0, 600, 600)) << "seams in both images";

  picture.layers->clear();
  const auto blocks = blockImage(40, 20);
  picture.addLayer(*blocks);
  picture.layers->setCanvasSize(40, 20);
  ImageSplit half(10, 5, 512);
  // The 20 x 10 rectangle at (20, 10) is scaled into the 10 x 5 destination, so destination pixel
  // (x, y) is the block at source pixel (20 + 2x, 10 + 2y).
  ASSERT_TRUE(buffer().saveLayersToTextures(20, 10, 20, 10, &half));
  const std::vector<uint8_t> blockPixels = readRect(*blocks, 0, 0, 40, 20);
  const std::vector<uint8_t> halved = readRect(half, 0, 0, 10, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x)
      for (int channel = 0; channel < 4; ++channel)
        ASSERT_NEAR(halved[(y * 10 + x) * 4 + channel], blockPixels[((10 + 2 * y) * 40 + 20 + 2 * x) * 4 + channel], 1)
            << "pixel " << x << ", " << y;
  // Flattening into tiles ends with the display framebuffer bound.
  EXPECT_EQ(MyGL::getCurrentFramebuffer(), Api::displayFramebuffer(buffer()));
}

struct RefusedCall {
  const char* what;
  // Makes the call with the test's output array and returns the call's result.
  std::function<bool(PhotoEditorDrawBuffer&, unsigned char*)> call;
  // Text that must appear in the captured log.
  const char* message;
};

TEST_F(DrawBuffer, RefusedFlatteningLogsWhyAndLeavesTheOutputAlone) {
  const auto image = patternImage(300, 200, 9, true);
  picture.addLayer(*image);
  picture.layers->setCanvasSize(300, 200);
  // A real 50 x 50 destination, whose first tile must still have no texture after the refused
  // calls.
  ImageSplit destination(50, 50, 512);
  // Default-constructed, so 0 x 0, which the last case expects to be refused.
  ImageSplit empty;
  const RefusedCall calls[] = {
      {"no array",
       [](PhotoEditorDrawBuffer& b, unsigned char*) { return b.saveLayersToImage(0, 0, 10, 10, nullptr, -1, -1, 0); },
       "Destination array is NULL!"},
      {"negative x",
       [](PhotoEditorDrawBuffer& b, unsigned char* p) { return b.saveLayersToImage(-1, 0, 10, 10, p, -1, -1, 0); },
       "Position of source region is out of bounds (x=-1, y=0)!"},
      {"one row beyond",
       [](PhotoEditorDrawBuffer& b, unsigned char* p) { return b.saveLayersToImage(0, 1, 300, 200, p, -1, -1, 0); },
       "Size of region (x=0; y=1; w=300; h=200) exceeds size of image (w=300; h=200)!"},
      {"beyond the scaled size",
       [](PhotoEditorDrawBuffer& b, unsigned char* p) { return b.saveLayersToImage(0, 0, 151, 10, p, 150, 100, 0); },
       "Size of region (x=0; y=0; w=151; h=10) exceeds size of image (w=150; h=100)!"},
      {"short stride",
       [](PhotoEditorDrawBuffer& b, unsigned char* p) { return b.saveLayersToImage(0, 0, 10, 10, p, -1, -1, 39); },
       "Number of stride_bytes is too small!"},
      {"negative height",
       [](PhotoEditorDrawBuffer& b, unsigned char* p) { return b.saveLayersToImage(0, 0, 10, -5, p, -1, -1, 0); },
       "Size of region must be greater than zero! (w=10; h=-5)"},
      {"no destination",
       [](PhotoEditorDrawBuffer& b, unsigned char*) { return b.saveLayersToTextures(0, 0, 10, 10, nullptr); },
       "Destination ImageSplit object is null!"},
      {"tiles at negative y",
       [&](PhotoEditorDrawBuffer& b, unsigned char*) { return b.saveLayersToTextures(0, -2, 10, 10, &destination); },
       "Position of source region is out of bounds (x=0, y=-2)!"},
      {"tiles one column beyond",
       [&](PhotoEditorDrawBuffer& b, unsigned char*) { return b.saveLayersToTextures(1, 0, 300, 10, &destination); },
       "Size of region (x=1; y=0; w=300; h=10) exceeds size of image (w=300; h=200)!"},
      {"empty destination",
       [&](PhotoEditorDrawBuffer& b, unsigned char*) { return b.saveLayersToTextures(0, 0, 10, 10, &empty); },
       "Destination size must be greater than zero! (w=0; h=0)"},
  };
  for (const RefusedCall& c : calls) {
    SCOPED_TRACE(c.what);
    // 0x5A marks the bytes a refused call must leave alone.
    std::vector<uint8_t> output(4096, 0x5A);
    // The reason for a refusal is logged to stderr; capturing it lets the test search the text.
    testing::internal::CaptureStderr();
    const bool result = c.call(buffer(), output.data());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result);
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](uint8_t b) { return b == 0x5A; }));
  }
  EXPECT_EQ(destination.m_texture_arr[0], 0u) << "no destination tile was touched";
}

TEST_F(DrawBuffer, PixelsOfAllLayersOrOfOneLayerUnderTheGLLock) {
  const auto base = patternImage(40, 20, 10, true);
  const auto patch = patternImage(6, 4, 11, true);
  picture.addLayer(*base);
  picture.addLayer(*patch, 20, 6);
  picture.layers->setCanvasSize(40, 20);

  // Reference result for the all-layers read below.
  std::vector<uint8_t> flattened(40 * 20 * 4);
  ASSERT_TRUE(buffer().saveLayersToImage(0, 0, 40, 20, flattened.data(), -1, -1, 0));

  // A background job holds the lock: the read waits for it.
  std::atomic<bool> held{false}, released{false};
  // The job takes the GL lock, sets held, waits 50 ms, sets released and only then unlocks.
  std::thread job([&] {
    SynchronizeGlViewObj::getSynchronizeGlViewObj()->lock();
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
    SynchronizeGlViewObj::getSynchronizeGlViewObj()->unlock();
  });
  while (!held) std::this_thread::yield();
  std::vector<uint8_t> all(40 * 20 * 4);
  // Layer index -1 reads all layers flattened; the read has to wait on the lock until the job
  // unlocks.
  buffer().getPixelsInRectScaled(all.data(), 0, 0, 40, 20, -1, -1, 0, -1);
  EXPECT_TRUE(released) << "read while the job held the GL lock";
  job.join();
  EXPECT_EQ(all, flattened);

  std::vector<uint8_t> layer(6 * 4 * 4);
  // Layer index 1 is the patch, read at its own 6 x 4 size.
  buffer().getPixelsInRectScaled(layer.data(), 0, 0, 6, 4, 3, 3, 0, 1);
  EXPECT_EQ(layer, readRect(*patch, 0, 0, 6, 4)) << "the layer's own pixels, without its transform or scaling";

  std::vector<uint8_t> untouched(6 * 4 * 4, 0x77);
  // The picture has only layers 0 and 1, so index 2 must leave the output untouched.
  buffer().getPixelsInRectScaled(untouched.data(), 0, 0, 6, 4, -1, -1, 0, 2);
  EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint8_t b) { return b == 0x77; }));
}

TEST_F(DrawBuffer, TextureFramebufferSelectionSetsViewportAndPixelBox) {
  const unsigned texture = MyGL::createRGBATexture(64, 64, nullptr);
  // A 32 x 16 viewport over a 64 x 64 coordinate box, so drawing coordinates are halved across and
  // quartered upward.
  buffer().selectTextureFramebuffer(texture, 32, 16, 64, 64, false);
  EXPECT_EQ(MyGL::getCurrentFramebuffer(), buffer().getTextureFramebuffer());
  glDisable(GL_BLEND);
  MyGL::color4ub(0, 0, 0, 0);
  // Clears the whole box to transparent first.
  MyGL::displayRectX(0, 0, 64, 64, 0);
  MyGL::color4ub(200, 100, 50, 255);
  MyGL::displayRectX(0, 0, 32, 32, 0);  // half the box: a quarter of the 32 x 16 viewport
  MyGL::color4ub(255, 255, 255, 255);
  const std::vector<uint8_t> pixels = readTexture(texture, 64);
  // The 32 x 32 rectangle is half the box each way, i.e. pixels 0 … 15 across and 0 … 7 up.
  EXPECT_TRUE(mendora_test::regionIs(pixels, 64, 0, 0, 16, 8, Rgba{200, 100, 50, 255}));
  // The rest of the viewport, columns 16 … 31, stays transparent.
  EXPECT_TRUE(mendora_test::regionIs(pixels, 64, 16, 0, 32, 16, Rgba{0, 0, 0, 0}));

  // The square overload uses the given size for both viewport sides.
  buffer().selectTextureFramebuffer(texture, 64, false);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 64);
  EXPECT_EQ(viewport[3], 64);

  testing::internal::CaptureStderr();
  // Texture 0 is expected to throw PEMemoryError; stderr is captured so the logged error stays out
  // of the test output.
  EXPECT_THROW(buffer().selectTextureFramebuffer(0, 64, false), PEMemoryError) << "no colour target";
  testing::internal::GetCapturedStderr();
  // The test created this texture, so the test deletes it.
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

TEST_F(DrawBuffer, ReleaseDropsOnlyTheTextureAndRecreateMakesItOpaqueWhite) {
  const unsigned drawFramebuffer = Api::drawBufferFramebuffer(buffer());
  const unsigned textureFramebuffer = buffer().getTextureFramebuffer();
  ASSERT_NE(drawFramebuffer, 0u);
  ASSERT_NE(textureFramebuffer, 0u);
  // Release drops the draw texture but keeps both framebuffers.
  buffer().releaseGLResources();
  EXPECT_EQ(Api::drawBufferTexture(buffer()), 0u);
  EXPECT_EQ(Api::drawBufferFramebuffer(buffer()), drawFramebuffer);

  // Recreate makes a new texture, filled opaque white, and reuses the framebuffers it kept.
  buffer().recreateGLResources();
  ASSERT_NE(Api::drawBufferTexture(buffer()), 0u);
  const std::vector<uint8_t> pixels = readTexture(Api::drawBufferTexture(buffer()), kBufferSize);
  EXPECT_TRUE(mendora_test::regionIs(pixels, kBufferSize, 0, 0, kBufferSize, kBufferSize, Rgba{255, 255, 255, 255}, 0));
  EXPECT_EQ(Api::drawBufferFramebuffer(buffer()), drawFramebuffer) << "kept, not made again";
  EXPECT_EQ(buffer().getTextureFramebuffer(), textureFramebuffer);
}

// Names that the new context has given out again, at least up to the given ones, bound once so
// that the GL counts them as objects.
class LiveNames {
 public:
  LiveNames(unsigned upToTexture, unsigned upToFramebuffer)
      : m_textures(upToTexture + 4), m_framebuffers(upToFramebuffer + 4) {
    glGenTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    glGenFramebuffers(static_cast<GLsizei>(m_framebuffers.size()), m_framebuffers.data());
    // Binding each name once makes it an object, so glIsTexture and glIsFramebuffer report it.
    for (GLuint texture : m_textures) glBindTexture(GL_TEXTURE_2D, texture);
    for (GLuint framebuffer : m_framebuffers) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Unbinds, so later GL calls start from the default bindings.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ~LiveNames() {
    // Deletes only the names this helper made.
    glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    glDeleteFramebuffers(static_cast<GLsizei>(m_framebuffers.size()), m_framebuffers.data());
  }
  LiveNames(const LiveNames&) = delete;
  LiveNames& operator=(const LiveNames&) = delete;

  bool allAlive() const {
    // True only if every name is still an object; a delete of an old-context number by the buffer
    // would remove one of these.
    return std::all_of(m_textures.begin(), m_textures.end(), [](GLuint t) { return glIsTexture(t); }) &&
           std::all_of(m_framebuffers.begin(), m_framebuffers.end(), [](GLuint f) { return glIsFramebuffer(f); });
  }
  bool holdsTexture(unsigned name) const {
    return std::find(m_textures.begin(), m_textures.end(), name) != m_textures.end();
  }
  bool holdsFramebuffer(unsigned name) const {
    return std::find(m_framebuffers.begin(), m_framebuffers.end(), name) != m_framebuffers.end();
  }

 private:
  std::vector<GLuint> m_textures;
  std::vector<GLuint> m_framebuffers;
};

TEST_F(DrawBuffer, AfterTheContextIsReplacedItsNamesAreForgottenNeverDeleted) {
  using Action = std::function<void(std::optional<PhotoEditorDrawBuffer>&)>;
  // Four things a buffer may do after its context is replaced; each must leave the new context's
  // objects alone.
  const std::pair<const char*, Action> afterReplacement[] = {
      {"recreate", [](auto& b) { b->recreateGLResources(); }},
      {"release", [](auto& b) { b->releaseGLResources(); }},
      {"destroy", [](auto& b) { b.reset(); }},
      {"forget, then recreate",
       [](auto& b) {
         b->forgetGLNames();
         b->recreateGLResources();
       }},
  };
  for (const auto& [what, action] : afterReplacement) {
    SCOPED_TRACE(what);
    // A separate buffer for each case, built in the context about to be replaced.
    std::optional<PhotoEditorDrawBuffer> old(std::in_place, picture);
    old->recreateGLResources();
    GLuint display = 0;  // left to the replaced context
    glGenFramebuffers(1, &display);
    // Bound and then remembered as the display framebuffer of the old buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, display);
    old->rememberDisplayFramebuffer();
    const unsigned oldTexture = Api::drawBufferTexture(*old);
    const unsigned oldFramebuffer = Api::drawBufferFramebuffer(*old);

    // From here the old buffer's numbers mean nothing in the new context but may equal live names.
    replaceContext();
    // Live names covering every number the old buffer holds, so a wrong delete would remove a live
    // object.
    const LiveNames live(std::max(oldTexture, display),
                         std::max({oldFramebuffer, old->getTextureFramebuffer(), display}));
    // Ensures the overlap really exists; without it the checks below could not fail.
    ASSERT_TRUE(live.holdsTexture(oldTexture) && live.holdsFramebuffer(oldFramebuffer));
    action(old);
    EXPECT_TRUE(live.allAlive()) << "a name of the new context was deleted";
    // The destroy case leaves no buffer to inspect.
    if (!old) continue;

    const unsigned texture = Api::drawBufferTexture(*old);
    const unsigned framebuffer = Api::drawBufferFramebuffer(*old);
    EXPECT_FALSE(live.holdsTexture(texture)) << "the buffer must not use a name it no longer owns";
    EXPECT_FALSE(live.holdsFramebuffer(framebuffer));
    EXPECT_FALSE(live.holdsFramebuffer(old->getTextureFramebuffer()));
    // The remembered display framebuffer is forgotten too.
    EXPECT_EQ(Api::displayFramebuffer(*old), 0u);
    // Destroying the buffer afterwards must delete nothing live either.
    old.reset();
    EXPECT_TRUE(live.allAlive());
  }
}

}  // namespace
