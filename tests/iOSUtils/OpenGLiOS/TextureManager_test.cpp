// Bundle textures: finding the device's variant, decoding every PNG kind and JPEG with masks,
// edge repair, padding and clipping read back from headless GL, conversions, and buffer ownership.
#include "iOSUtils/OpenGLiOS/TextureManager.h"

#include "iOSUtils/OpenGLiOS/ImageWithMask.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "OpenGL/GLUtils/MyGL.h"
#include "platform/DeviceProfile.h"
#include "platform/PlatformImage.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::UserInterfaceIdiom;

// Rows hold the packed bytes of every row, so bit depths below 8 put several pixels in a byte and
// 16-bit channels take two bytes, high byte first; an empty palette or transparency list writes no
// such chunk.
struct PngSpec {
  int width, height, colourType, bitDepth;
  std::vector<uint8_t> rows;  // packed rows as libpng writes them
  bool interlaced = false;
  std::vector<png_color> palette = {};
  std::vector<uint8_t> transparency = {};
};

// Row y starts at y * rowBytes with rowBytes = rows.size() / height, so rows must hold height rows
// of equal length.
void writePng(const std::string& path, const PngSpec& spec) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // ASSERT_TRUE in a void helper returns early and leaves the test failed.
  ASSERT_TRUE(file);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.transparency.empty()) {
    // With a palette, tRNS gives alpha per palette index and later entries stay opaque, so {0}
    // makes index 0 transparent and index 1 opaque.
    png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()), nullptr);
  }
  png_write_info(png, info);
  const size_t rowBytes = spec.rows.size() / spec.height;
  std::vector<png_bytep> rows;
  // png_write_image takes non-const row pointers even though it only reads the rows.
  for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<uint8_t*>(&spec.rows[y * rowBytes]));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// An RGBA PNG of one colour.
void writeFlatPng(const std::string& path, int width, int height, std::array<uint8_t, 4> rgba) {
  // One RGBA quadruple per pixel, row after row, with no padding between rows.
  PngSpec spec{width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}};
  for (int i = 0; i < width * height; ++i) {
    for (const uint8_t channel : rgba) spec.rows.push_back(channel);
  }
  writePng(path, spec);
}

void writeGreyPng(const std::string& path, int width, int height, uint8_t grey) {
  writePng(path, {width, height, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(width * height, grey)});
}

// A JPEG of one colour at the best quality.
void writeFlatJpeg(const std::string& path, int width, int height, std::array<uint8_t, 3> rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  jpeg_stdio_dest(&encoder, file);
  encoder.image_width = width;
  encoder.image_height = height;
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
  jpeg_set_defaults(&encoder);
  // Quality 100 keeps flat colours close; the tests still allow a few levels of difference.
  jpeg_set_quality(&encoder, 100, TRUE);
  jpeg_start_compress(&encoder, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < width; ++x) {
    for (const uint8_t channel : rgb) row.push_back(channel);
  }
  while (encoder.next_scanline < encoder.image_height) {
    // Every scanline reuses the same row, since the image is a single colour.
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&encoder, &pointer, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::fclose(file);
}

// The buffer size is computed in size_t, four bytes per pixel.
std::vector<uint8_t> readTexture(unsigned texture, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  MyGL::readRGBATexture(texture, width, height, pixels.data());
  return pixels;
}

// A bundle of its own and a device without image suffixes, unless a test picks another.
class BundleImages : public mendora_test::GLTest {
 protected:
  std::string file(const std::string& name) const { return bundle.file(name); }

  // Declared before bundleFolder, so the folder exists when the variable is set and is destroyed
  // after it.
  testsupport::TemporaryFolder bundle;
  // Bundle lookups go to the temporary folder for the fixture's lifetime.
  testsupport::ScopedEnvironment bundleFolder{"MENDORA_BUNDLE_DIR", bundle.path().c_str()};
  // Scale 1, so lookups use plain names and no @2x variant.
  SysInfoTestApi::ScopedProfile plainPhone{SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 480, 1)};
};

TEST(TextureManager, TextureSidesArePowersOfTwoUpTo2048) {
  // Lengths of zero or less give 1, others round up to a power of two, and anything above 1024
  // gives 2048: 513 gives 1024 and 3000 gives 2048.
  const std::pair<int, int> cases[] = {{-5, 1}, {0, 1},       {1, 1},       {2, 2},      {3, 4},
                                       {512, 512}, {513, 1024}, {1025, 2048}, {3000, 2048}, {5000, 2048}};
  for (const auto& [length, side] : cases) EXPECT_EQ(TextureManager::GetGLLenForLen(length), side) << length;
}

// Grey PNGs stay at one byte per pixel; every other kind becomes RGBA, with alpha 255 where the
// file has none.
TEST_F(BundleImages, PngKindsDecodeToGreyOrRgba) {
  struct Case {
    const char* name;
    PngSpec spec;
    int pixelSize;
    std::vector<uint8_t> pixels;
  };
  // grey1's byte 0x80 has only its first bit set, so the pixels become 255 and 0; rgb16 keeps each
  // channel's high byte, so 0xffff, 0x8000 and 0 give 255, 128 and 0; the palette's tRNS {0} gives
  // the first pixel alpha 0.
  const Case cases[] = {
      {"grey8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {10, 200}}, 1, {10, 200}},
      {"grey1", {2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}}, 1, {255, 0}},
      {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}}, 4, {1, 2, 3, 255, 4, 5, 6, 255}},
      {"rgb16", {1, 1, PNG_COLOR_TYPE_RGB, 16, {0xff, 0xff, 0x80, 0x00, 0x00, 0x00}}, 4, {255, 128, 0, 255}},
      {"greyAlpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 30}}, 4, {90, 90, 90, 30}},
      {"palette",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, false, {{10, 20, 30}, {40, 50, 60}}, {0}},
       4,
       {10, 20, 30, 0, 40, 50, 60, 255}},
      {"interlaced",
       {3, 3, PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  // The last argument, false, skips the edge repair, so decoded bytes come back unchanged.
  for (const Case& c : cases) {
    writePng(file(std::string(c.name) + ".png"), c.spec);
    int width = 0, height = 0, pixelSize = 0;
    unsigned char* pixels =
        TextureManager::ReadImageDataNamed(std::string(c.name) + ".png", &width, &height, &pixelSize, false);
    ASSERT_TRUE(pixels) << c.name;
    EXPECT_EQ(width, c.spec.width) << c.name;
    EXPECT_EQ(height, c.spec.height) << c.name;
    EXPECT_EQ(pixelSize, c.pixelSize) << c.name;
    // Only the expected number of bytes is compared, and the decoder's buffer is released with
    // free.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + c.pixels.size()), c.pixels) << c.name;
    std::free(pixels);
  }
}

// damaged.png has a real PNG signature followed by junk, so decoding starts and then fails,
// logging its message with the file name; an empty GIF, a missing file and an empty name also give
// null, with every out pointer null.
TEST_F(BundleImages, ADamagedOrUnknownFileGivesNoData) {
  std::FILE* damaged = std::fopen(file("damaged.png").c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\nnot really", damaged);
  std::fclose(damaged);
  std::fclose(std::fopen(file("picture.gif").c_str(), "wb"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(TextureManager::ReadImageDataNamed("damaged.png", nullptr, nullptr, nullptr, true), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("PNG READ: setjmp passed."), std::string::npos);
  EXPECT_NE(log.find("damaged.png"), std::string::npos);
  EXPECT_EQ(TextureManager::ReadImageDataNamed("picture.gif", nullptr, nullptr, nullptr, true), nullptr);
  EXPECT_EQ(TextureManager::ReadImageDataNamed("missing.png", nullptr, nullptr, nullptr, true), nullptr);
  EXPECT_EQ(TextureManager::ReadImageDataNamed("", nullptr, nullptr, nullptr, true), nullptr);
}

TEST_F(BundleImages, ARetinaDeviceFallsBackToItsOwnJpegOnly) {
  SysInfoTestApi::ScopedProfile retinaPhone(SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 568, 2));
  writeFlatJpeg(file("icon@2x.jpg"), 4, 2, {200, 10, 10});
  int width = 0, height = 0, pixelSize = 0;
  unsigned char* pixels = TextureManager::ReadImageDataNamed("icon.png", &width, &height, &pixelSize, true);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(pixelSize, 3);
  std::free(pixels);

  writeFlatJpeg(file("plain.jpg"), 4, 2, {200, 10, 10});
  EXPECT_EQ(TextureManager::ReadImageDataNamed("plain.png", nullptr, nullptr, nullptr, true), nullptr);
  writeFlatPng(file("both@2x.png"), 2, 2, {1, 2, 3, 255});
  writeFlatPng(file("both.png"), 1, 1, {1, 2, 3, 255});
  // The height and pixelSize pointers may be null when only the width is wanted.
  pixels = TextureManager::ReadImageDataNamed("both.png", &width, nullptr, nullptr, true);
  EXPECT_EQ(width, 2) << "the device's own variant comes first";
  std::free(pixels);
}

// A grey PNG named after the JPEG with _mask becomes its alpha when it has the same size; a mask
// of another size leaves alpha at 255, though the result is still four bytes per pixel.
TEST_F(BundleImages, AJpegTakesAlphaFromAMaskOfItsOwnSizeOnly) {
  writeFlatJpeg(file("stamp.jpg"), 4, 2, {10, 200, 10});
  writeGreyPng(file("stamp_mask.png"), 4, 2, 77);
  writeFlatJpeg(file("odd.jpg"), 4, 2, {10, 200, 10});
  writeGreyPng(file("odd_mask.png"), 3, 2, 77);
  struct Case {
    const char* name;
    int pixelSize;
    int alpha;
  };
  for (const Case& c : {Case{"stamp.jpg", 4, 77}, Case{"odd.jpg", 4, 255}}) {
    int pixelSize = 0;
    unsigned char* pixels = TextureManager::ReadImageDataNamed(c.name, nullptr, nullptr, &pixelSize, false);
    ASSERT_TRUE(pixels) << c.name;
    EXPECT_EQ(pixelSize, c.pixelSize) << c.name;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i * 4 + 3], c.alpha) << c.name << " pixel " << i;
    // Green stays near 200, so on this path the mask's alpha is not multiplied into the colour.
    EXPECT_NEAR(pixels[1], 200, 3) << c.name;
    std::free(pixels);
  }
}

// Read back from the image's stored (premultiplied) pixels.
TEST_F(BundleImages, AnImageWithMaskCarriesTheMasksAlphaAtTheDisplaysScale) {
  writeFlatJpeg(file("stamp.jpg"), 4, 2, {10, 200, 10});
  writeGreyPng(file("stamp_mask.png"), 4, 2, 77);
  writeGreyPng(file("shade.png"), 3, 1, 90);
  writeFlatPng(file("glass.png"), 2, 2, {200, 100, 50, 128});
  writeFlatJpeg(file("plain.jpg"), 2, 2, {30, 60, 90});
  struct Case {
    const char* name;
    std::array<int, 4> pixel;
  };
  // Premultiplied by integer division: 200 * 77 / 255 is 60 and 10 * 77 / 255 is 3; for glass, 200
  // * 128 / 255 is 100, then 50 and 25.
  const Case cases[] = {
      {"stamp.jpg", {10 * 77 / 255, 200 * 77 / 255, 10 * 77 / 255, 77}},  // alpha from the mask
      {"shade.png", {90, 90, 90, 255}},                                  // grey
      {"glass.png", {100, 50, 25, 128}},                                 // straight alpha, premultiplied once
      {"plain.jpg", {30, 60, 90, 255}},                                  // RGB without a mask
  };
  for (const Case& c : cases) {
    const ui::ImagePtr image = imageWithMaskNamed(c.name);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->scale(), 1) << c.name;
    // The bottom-right pixel, with a tolerance of 3 for JPEG error.
    const auto pixel = image->picture()->pixel(image->pixelWidth() - 1, image->pixelHeight() - 1);
    for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(pixel[channel], c.pixel[channel], 3) << c.name << " " << channel;
  }
  EXPECT_EQ(imageWithMaskNamed("missing.png"), nullptr);

  // At scale 2 the same 4 x 2 file, with no @2x variant, becomes an image of 2 x 1 points.
  SysInfoTestApi::ScopedProfile retinaPhone(SysInfoTestApi::profile(UserInterfaceIdiom::Phone, 320, 568, 2));
  const ui::ImagePtr retina = imageWithMaskNamed("stamp.jpg");
  ASSERT_TRUE(retina);
  EXPECT_EQ(retina->scale(), 2);
  EXPECT_EQ(retina->size(), (ui::Size{2, 1}));
}

TEST(TextureManager, RepairGivesTransparentPixelsTheColourOfTheirFirstVisibleNeighbour) {
  // 3 x 2, one byte per channel; transparent pixels are black. Visible: A at (0,0), B at (2,0),
  // C at (1,1). Left wins over right, right over above/below, below where nothing else shows.
  const uint8_t A[4] = {10, 0, 0, 255}, B[4] = {0, 20, 0, 255}, C[4] = {0, 0, 30, 255}, T[4] = {0, 0, 0, 0};
  std::vector<uint8_t> pixels;
  for (const uint8_t* p : {A, T, B, T, C, T}) {
    for (int channel = 0; channel < 4; ++channel) pixels.push_back(p[channel]);
  }
  // Traced: (1,0) takes A from its left, (0,1) has no left neighbour and takes C from its right,
  // and (2,1) takes C from its left; alpha stays 0 in every pixel where it was 0.
  TextureManager::repairTransparentEdges(pixels.data(), 3, 2);
  const std::vector<uint8_t> expected = {10, 0, 0, 255, 10, 0, 0, 0, 0, 20, 0, 255,
                                         0, 0, 30, 0,   0, 0, 30, 255, 0, 0, 30, 0};
  EXPECT_EQ(pixels, expected);
}

// The repair flag takes effect only below 300 pixels: a 299 side is repaired and a 300 side is
// not.
TEST_F(BundleImages, OnlyPngsBelow300PixelsAreRepaired) {
  struct Case {
    int side;
    bool repaired;
  };
  for (const Case& c : {Case{299, true}, Case{300, false}}) {
    // One visible red pixel at the left of the first row; everything else transparent black.
    PngSpec spec{c.side, c.side, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::vector<uint8_t>(c.side * c.side * 4, 0)};
    // The red channel and the alpha of pixel (0, 0).
    spec.rows[0] = 255;
    spec.rows[3] = 255;
    const std::string name = "edge" + std::to_string(c.side) + ".png";
    writePng(file(name), spec);
    unsigned char* pixels = TextureManager::ReadImageDataNamed(name, nullptr, nullptr, nullptr, true);
    ASSERT_TRUE(pixels);
    // Byte 4 is the red channel of pixel (1, 0), whose left neighbour is the visible red pixel.
    EXPECT_EQ(pixels[4], c.repaired ? 255 : 0) << c.side;
    EXPECT_EQ(pixels[7], 0) << "alpha is never changed";
    std::free(pixels);
    pixels = TextureManager::ReadImageDataNamed(name, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(pixels[4], 0) << "no repair unless asked";
    std::free(pixels);
  }
}

// 100 x 60 pads to 128 x 64; the out sizes report the image, and the texture's spare columns and
// rows are transparent black.
TEST_F(BundleImages, PaddedTexturesHoldTheImageInTheirFirstRowsAndColumns) {
  writeFlatPng(file("panel.png"), 100, 60, {255, 128, 0, 255});
  int width = 0, height = 0;
  const unsigned texture = TextureManager::CreateTextureByName("panel.png", 0, 0, &width, &height, true, false);
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 60);
  const std::vector<uint8_t> pixels = readTexture(texture, 128, 64);
  EXPECT_TRUE(mendora_test::regionIs(pixels, 128, 0, 0, 100, 60, {255, 128, 0, 255}, 0));
  EXPECT_TRUE(mendora_test::regionIs(pixels, 128, 100, 0, 128, 64, {0, 0, 0, 0}, 0));
  EXPECT_TRUE(mendora_test::regionIs(pixels, 128, 0, 60, 128, 64, {0, 0, 0, 0}, 0));
  glDeleteTextures(1, &texture);
}

// 2100 is past the 2048 limit, so only the first 2048 columns or rows are kept; the other side
// pads as usual, 2 staying 2 and 3 growing to 4.
TEST_F(BundleImages, ImagesBeyondTheLargestTextureAreClipped) {
  struct Case {
    int width, height, textureWidth, textureHeight;
  };
  for (const Case& c : {Case{2100, 2, 2048, 2}, Case{3, 2100, 4, 2048}}) {
    std::vector<uint8_t> image(static_cast<size_t>(c.width) * c.height * 4);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Each pixel stores its own x and y as low and high bytes, so x = 2049 gives 1 and 8, and
        // a shifted row or column fails the comparison.
        uint8_t* p = &image[(static_cast<size_t>(y) * c.width + x) * 4];
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(x >> 8);
        p[2] = static_cast<uint8_t>(y);
        p[3] = static_cast<uint8_t>(y >> 8);
      }
    }
    const unsigned texture = TextureManager::createTextureWithData(image.data(), c.width, c.height, 4, 0, true, 4);
    const std::vector<uint8_t> pixels = readTexture(texture, c.textureWidth, c.textureHeight);
    const int keptWidth = std::min(c.width, c.textureWidth);
    for (int y = 0; y < c.textureHeight; ++y) {
      // Texture row y must equal image row y over the kept width, so clipping drops the end of the
      // image, not its start.
      ASSERT_EQ(0, std::memcmp(&pixels[static_cast<size_t>(y) * c.textureWidth * 4],
                               &image[static_cast<size_t>(y) * c.width * 4], static_cast<size_t>(keptWidth) * 4))
          << c.width << "x" << c.height << " row " << y;
    }
    // Only the 3-wide case has spare columns to check.
    if (keptWidth < c.textureWidth) {
      EXPECT_TRUE(mendora_test::regionIs(pixels, c.textureWidth, keptWidth, 0, c.textureWidth, c.textureHeight,
                                         {0, 0, 0, 0}, 0));
    }
    glDeleteTextures(1, &texture);
  }
}

TEST_F(BundleImages, RgbInputConvertsToEveryOutputWithoutReadingPastItsPixels) {
  // Four RGB pixels of different colours; the texture needs no padding, so any stride mistake
  // shows in the colours.
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  struct Case {
    int outputPixelSize;
    std::vector<uint8_t> expected;
  };
  // From RGB input, every output size, 0 and 2 included, reads back as RGBA with alpha 255.
  const Case cases[] = {
      {4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
      {0, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
      {2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    const unsigned texture = TextureManager::createTextureWithData(rgb.data(), 2, 2, 3, 0, true, c.outputPixelSize);
    EXPECT_EQ(readTexture(texture, 2, 2), c.expected) << "output " << c.outputPixelSize;
    glDeleteTextures(1, &texture);
  }
  const std::vector<uint8_t> rgba = {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 128, 8, 8, 8, 255};
  // RGBA input with output size 2: alpha 0 stays 0 and alpha 128 reads back as 255, while the
  // colours come through unchanged.
  const unsigned packed = TextureManager::createTextureWithData(rgba.data(), 2, 2, 4, 0, false, 2);
  EXPECT_EQ(readTexture(packed, 2, 2), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 8, 8, 8, 255}));
  glDeleteTextures(1, &packed);
}

TEST_F(BundleImages, UnsupportedPixelSizesUploadNothing) {
  const std::vector<uint8_t> pixels(64, 7);
  // For input pixel sizes 5 and 0, nothing is uploaded and the fifth argument comes back as the
  // result.
  EXPECT_EQ(TextureManager::createTextureWithData(pixels.data(), 2, 2, 5, 42, true, 4), 42u);
  EXPECT_EQ(TextureManager::createTextureWithData(pixels.data(), 2, 2, 0, 0, true, 4), 0u);

  testing::internal::CaptureStderr();
  const unsigned rgbToRgb = TextureManager::createTextureWithData(pixels.data(), 2, 2, 3, 0, false, 3);
  const unsigned toThree = TextureManager::createTextureWithData(pixels.data(), 2, 2, 4, 0, false, 3);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(rgbToRgb, 0u) << "the name is still returned";
  EXPECT_NE(log.find("INVALID SIZE OF IMAGE PIXEL"), std::string::npos);
  // Searching again past the first hit shows the message was logged twice, once for each call.
  EXPECT_NE(log.find("INVALID SIZE OF IMAGE PIXEL", log.find("INVALID SIZE OF IMAGE PIXEL") + 1), std::string::npos);
  const GLuint names[] = {rgbToRgb, toThree};
  glDeleteTextures(2, names);
}

TEST_F(BundleImages, AMissingImageGivesAnEmptyTextureAndAnEmptyNameNone) {
  int width = 5, height = 5;
  // The out sizes, set to 5 beforehand, become 0 while a texture name is still made.
  const unsigned texture = TextureManager::CreateTextureByName("nowhere.png", 0, 4, &width, &height, true, false);
  EXPECT_NE(texture, 0u);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  glDeleteTextures(1, &texture);
  // An empty name gives 0 rather than a texture.
  EXPECT_EQ(loadTextureFromFile("", 0, 4, &width, &height, true, true), 0u);
}

TEST_F(BundleImages, GreyImagesStayGreyUnlessAskedOtherwise) {
  writeGreyPng(file("mask.png"), 2, 2, 90);
  int width = 0, height = 0;
  const unsigned asRgba = TextureManager::CreateTextureByName("mask.png", 0, 4, &width, &height, true, false);
  // Grey data cannot become RGBA: the texture stays without contents (reads as nothing).
  EXPECT_NE(asRgba, 0u);
  EXPECT_EQ(width, 2);
  const unsigned asGrey = loadTextureFromFile("mask.png", 0, 0, &width, &height, true, true);
  EXPECT_NE(asGrey, 0u);
  // Neither upload left a GL error behind.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const GLuint names[] = {asRgba, asGrey};
  glDeleteTextures(2, names);
}

// The function owns the caller's buffer: every path either returns it filled or frees it once,
// so the sanitizer sees neither a double free nor a leak here.
TEST_F(BundleImages, ResourceBitmapsTakeTheCallersBufferOnEveryPath) {
  // tile.jpg with matching sizes decodes into the caller's buffer; a mismatched size or no size
  // pointers gives a new buffer, as does the PNG in RGBA; missing and unknown files give null,
  // with pixelSize left at 0 and width as passed.
  writeFlatJpeg(file("tile.jpg"), 4, 2, {5, 250, 5});
  writeFlatPng(file("tip.png"), 3, 3, {1, 2, 3, 4});
  std::fclose(std::fopen(file("other.gif").c_str(), "wb"));
  struct Case {
    const char* name;
    int expectedWidth, expectedHeight;
    bool sizePointers;
    bool found;
    bool sameBuffer;
    int pixelSize;
    int reportedWidth;
  };
  const Case cases[] = {
      {"tile.jpg", 4, 2, true, true, true, 3, 4},      {"tile.jpg", 8, 2, true, true, false, 3, 4},
      {"tile.jpg", 4, 2, false, true, false, 3, 0},    {"tip.png", 3, 3, true, true, false, 4, 3},
      {"missing.png", 4, 2, true, false, false, 0, 4}, {"other.gif", 4, 2, true, false, false, 0, 4},
  };
  for (const Case& c : cases) {
    // Three bytes per expected pixel: 24 for the 4 x 2 JPEG, exactly its RGB size.
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(c.expectedWidth) * c.expectedHeight * 3));
    int width = c.expectedWidth, height = c.expectedHeight, pixelSize = 0;
    unsigned char* bitmap = TextureManager::readResourceBitmap(c.name, &pixelSize, c.sizePointers ? &width : nullptr,
                                                               c.sizePointers ? &height : nullptr, buffer);
    EXPECT_EQ(bitmap != nullptr, c.found) << c.name;
    if (c.sameBuffer) {
      EXPECT_EQ(bitmap, buffer) << c.name;
    }
    EXPECT_EQ(pixelSize, c.pixelSize) << c.name;
    if (c.sizePointers) {
      EXPECT_EQ(width, c.reportedWidth) << c.name;
    }
    if (bitmap && c.pixelSize == 3) {
      EXPECT_NEAR(bitmap[1], 250, 3) << c.name;
    }
    // Only the returned pointer is freed; when the function returns the caller's buffer, this one
    // free releases it.
    std::free(bitmap);
  }
}

TEST_F(BundleImages, NamesTheDecodersCannotReadComeThroughThePlatformImageFlipped) {
  ui::Image::setDeviceTraits(2, false);
  // 6 x 4 pixels at scale 2: the top two rows red, the bottom two blue.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::array<uint8_t, 4> colour = y < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
      rgba.insert(rgba.end(), colour.begin(), colour.end());
    }
  }
  ASSERT_TRUE(platform::PlatformImage::fromRGBA(rgba.data(), 6, 4, 0, platform::ImageOrientation::Up)->writePNG(file("badge@2x.png")));
  writeFlatJpeg(file("photo.jpeg"), 3, 3, {0, 255, 0});

  int width = 0, height = 0;
  const unsigned badge = TextureManager::CreateTextureByName("badge", 0, 0, &width, &height, true, false);
  EXPECT_EQ(width, 3) << "in points";
  EXPECT_EQ(height, 2);
  const std::vector<uint8_t> badgePixels = readTexture(badge, 8, 4);
  EXPECT_TRUE(mendora_test::regionIs(badgePixels, 8, 0, 0, 6, 2, {0, 0, 255, 255}, 0)) << "the bottom rows first";
  EXPECT_TRUE(mendora_test::regionIs(badgePixels, 8, 0, 2, 6, 4, {255, 0, 0, 255}, 0));
  EXPECT_TRUE(mendora_test::regionIs(badgePixels, 8, 6, 0, 8, 4, {0, 0, 0, 0}, 0)) << "padding";

  const unsigned photo = TextureManager::CreateTextureByName("photo.jpeg", 0, 4, &width, &height, true, false);
  EXPECT_EQ(width, 3);
  // The JPEG's green fills 3 x 3 of a 4 x 4 texture, with a tolerance of 2.
  EXPECT_TRUE(mendora_test::regionIs(readTexture(photo, 4, 4), 4, 0, 0, 3, 3, {0, 255, 0, 255}, 2));
  glDeleteTextures(1, &badge);
  glDeleteTextures(1, &photo);
  ui::Image::setDeviceTraits(2, true);
}

// Rows and columns of the texture's pixels whose alpha is above the threshold, in the canvas's
// top-down rows (the texture holds the canvas flipped).
struct InkBox {
  // With top and left starting huge and bottom and right at -1, the first inked pixel sets all
  // four; with count 0 they keep these values.
  int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1, count = 0;
};
InkBox inkAbove(const std::vector<uint8_t>& pixels, int width, int height, int threshold) {
  InkBox box;
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (pixels[(static_cast<size_t>(row) * width + x) * 4 + 3] <= threshold) continue;
      // Texture rows run bottom-up: with height 32, texture row 0 is canvas row 31.
      const int y = height - 1 - row;
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      ++box.count;
    }
  }
  return box;
}

TEST_F(BundleImages, AStringTextureHoldsItsGlyphsInItsRectangleOnAPowerOfTwoCanvas) {
  // The rectangle starts at x 4, y 2 and is 24 high, so ink must lie in rows 2 to 25.
  const unsigned texture = TextureManager::createTexture("Hi there", {4, 2, 90, 24});
  const InkBox ink = inkAbove(readTexture(texture, 128, 32), 128, 32, 0);
  EXPECT_GT(ink.count, 50);
  EXPECT_GE(ink.left, 4);
  EXPECT_GE(ink.top, 2) << "flipped back, the text starts at the rectangle's top";
  EXPECT_LT(ink.bottom, 26);
  glDeleteTextures(1, &texture);
}

// With the plain phone's scale of 1 the wrap width is 98 pixels, and a height above 52 shows the
// text took several lines; the label's own frame is left as set.
TEST_F(BundleImages, ALabelTextureWrapsTheTextIntoItsWidthWithAGlowAndLeavesTheLabelAlone) {
  ui::Label label({0, 0, 500, 20});
  label.setText("Remove objects from your photos");
  const ui::Size size = TextureManager::getTextSizeForLabel(label);
  const double width = 98 * platform::DeviceProfile::current().scale;
  EXPECT_LE(size.width, width);
  EXPECT_GT(size.height, 2 * 26) << "wrapped into several lines";
  EXPECT_EQ(label.frame(), (ui::Rect{0, 0, 500, 20}));

  ui::Size returned;
  const unsigned texture = TextureManager::createTextureWithLabel(label, {0, 0, 200, 120}, &returned);
  EXPECT_EQ(returned, size);
  const std::vector<uint8_t> pixels = readTexture(texture, 256, 128);
  // Alpha above 200 counts as glyph and any alpha above 0 as glyph or glow, so the glow is what
  // the second box adds around the first.
  const InkBox glyphs = inkAbove(pixels, 256, 128, 200), glow = inkAbove(pixels, 256, 128, 0);
  EXPECT_GT(glyphs.count, 100);
  EXPECT_GE(glyphs.top, 3) << "drawn 3 points down";
  // One pixel of slack past the wrap width.
  EXPECT_LE(glyphs.right, width + 1);
  EXPECT_GT(glow.count, glyphs.count + 100) << "the glow reaches beyond the glyphs";
  EXPECT_LT(glow.top, glyphs.top);
  glDeleteTextures(1, &texture);
}

}  // namespace
