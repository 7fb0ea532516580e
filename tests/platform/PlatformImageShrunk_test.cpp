// PNG and TIFF decoded a row at a time and shrunk as they come: the pixels of the whole picture
// decoded and scaled down, within a tolerance, over the formats' pixel layouts; an interlaced PNG
// within the memory the gallery reserves for its decode.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapContext.h"
#include "platform/ImageManagerPictures.h"
#include "platform/PlatformImage.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::PlatformImage;

// Straight RGBA: red grows to the right, green downwards, blue along the diagonal; alpha falls to
// the right when asked. Smooth, so that any fair filter shrinks it alike.
std::vector<uint8_t> shrinkTestPixels(int width, int height, bool alpha) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      p[0] = uint8_t(x * 255 / (width - 1));
      p[1] = uint8_t(y * 255 / (height - 1));
      p[2] = uint8_t((x + 2 * y) * 255 / (width + 2 * height));
      p[3] = alpha ? uint8_t(255 - x * 200 / (width - 1)) : 255;
    }
  }
  return rgba;
}

// Writes the pixels as a PNG of the colour type and depth through libpng.
std::vector<uint8_t> shrinkTestPng(const std::vector<uint8_t>& rgba, int width, int height, int colourType, int depth,
                                   bool interlaced) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    png_set_PLTE(png, info, palette, 256);
  }
  png_write_info(png, info);
  if (depth == 16) png_set_swap(png);
  const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
  std::vector<uint8_t> rows(size_t(width) * height * channels * (depth / 8));
  for (size_t i = 0, pixels = size_t(width) * height; i < pixels; ++i) {
    for (int c = 0; c < channels; ++c) {
      const uint8_t value = colourType == PNG_COLOR_TYPE_PALETTE ? rgba[i * 4] : rgba[i * 4 + size_t(c)];
      if (depth == 16) {
        // Little-endian words (swapped on writing), the low byte repeating the high one.
        rows[(i * channels + c) * 2] = value;
        rows[(i * channels + c) * 2 + 1] = value;
      } else {
        rows[i * channels + c] = value;
      }
    }
  }
  std::vector<png_bytep> pointers(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) pointers[size_t(y)] = &rows[size_t(y) * width * channels * (depth / 8)];
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> shrinkTestTiff(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                                    int tileSide) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return {};
  const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  if (tileSide > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tileSide);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, tileSide);
    std::vector<uint8_t> tile(size_t(tileSide) * tileSide * 4);
    for (int ty = 0; ty < height; ty += tileSide) {
      for (int tx = 0; tx < width; tx += tileSide) {
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = ty; y < std::min(height, ty + tileSide); ++y) {
          for (int x = tx; x < std::min(width, tx + tileSide); ++x) {
            std::copy_n(&rgba[(size_t(y) * width + x) * 4], 4, &tile[(size_t(y - ty) * tileSide + (x - tx)) * 4]);
          }
        }
        TIFFWriteTile(tiff, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
      }
    }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 7);
    for (int y = 0; y < height; ++y) TIFFWriteScanline(tiff, const_cast<uint8_t*>(&rgba[size_t(y) * width * 4]), uint32_t(y), 0);
  }
  TIFFClose(tiff);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::vector<uint8_t> bytes;
  for (int c; file && (c = std::fgetc(file)) != EOF;) bytes.push_back(uint8_t(c));
  if (file) std::fclose(file);
  return bytes;
}

// The stored pixels, premultiplied RGBA.
std::vector<uint8_t> shrinkPixelsOf(const PlatformImage& image) {
  std::vector<uint8_t> rgba(size_t(image.pixelWidth()) * image.pixelHeight() * 4);
  image.copyRGBA(rgba.data(), 0);
  return rgba;
}

// The whole decode drawn into width x height by cairo, as the gallery scaled pictures before.
std::vector<uint8_t> wholeDecodeScaled(const std::vector<uint8_t>& bytes, int width, int height) {
  const auto whole = PlatformImage::fromEncodedData(bytes.data(), bytes.size());
  if (!whole) return {};
  const auto context = platform::BitmapContext::create(width, height);
  context->setBlendMode(platform::BitmapContext::BlendMode::Copy);
  context->drawImage(*whole, 0, 0, width, height);
  return shrinkPixelsOf(*context->makeImage(platform::ImageOrientation::Up));
}

TEST(PlatformImageShrunk, RowWiseDecodesMatchTheWholePictureScaledDown) {
  testsupport::TemporaryFolder folder;
  constexpr int KWidth = 211, KHeight = 157;
  const std::vector<uint8_t> opaque = shrinkTestPixels(KWidth, KHeight, false);
  const std::vector<uint8_t> translucent = shrinkTestPixels(KWidth, KHeight, true);
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> encode;
    // The mean difference allowed per sample.
    double meanDifference = 1.0;
  };
  const std::vector<Case> cases = {
      {"RGB PNG", [&] { return shrinkTestPng(opaque, KWidth, KHeight, PNG_COLOR_TYPE_RGB, 8, false); }},
      {"RGBA PNG", [&] { return shrinkTestPng(translucent, KWidth, KHeight, PNG_COLOR_TYPE_RGBA, 8, false); }},
      {"grey PNG", [&] { return shrinkTestPng(opaque, KWidth, KHeight, PNG_COLOR_TYPE_GRAY, 8, false); }},
      {"palette PNG", [&] { return shrinkTestPng(opaque, KWidth, KHeight, PNG_COLOR_TYPE_PALETTE, 8, false); }},
      {"16-bit RGBA PNG", [&] { return shrinkTestPng(translucent, KWidth, KHeight, PNG_COLOR_TYPE_RGBA, 16, false); }},
      // Shrunk from the grid its first passes fill, every second to eighth pixel, not from every pixel.
      {"interlaced PNG", [&] { return shrinkTestPng(translucent, KWidth, KHeight, PNG_COLOR_TYPE_RGBA, 8, true); }, 2.0},
      {"TIFF in strips", [&] { return shrinkTestTiff(folder.file("strips.tif"), translucent, KWidth, KHeight, 0); }},
      {"tiled TIFF", [&] { return shrinkTestTiff(folder.file("tiles.tif"), translucent, KWidth, KHeight, 64); }},
  };
  struct Size {
    int width, height;
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = c.encode();
    ASSERT_FALSE(bytes.empty()) << c.name;
    for (const Size size : {Size{KWidth, KHeight}, Size{100, 75}, Size{13, 9}}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width) + " x " + std::to_string(size.height));
      const auto shrunk = PlatformImage::fromEncodedRowsShrunk(bytes.data(), bytes.size(), size.width, size.height);
      ASSERT_TRUE(shrunk);
      ASSERT_EQ(shrunk->pixelWidth(), size.width);
      ASSERT_EQ(shrunk->pixelHeight(), size.height);
      const std::vector<uint8_t> actual = shrinkPixelsOf(*shrunk), expected = wholeDecodeScaled(bytes, size.width, size.height);
      ASSERT_EQ(actual.size(), expected.size());
      // Box means against cairo's filter (the sixteen-bit file's gamma rounded apart by a few levels).
      int largest = 0;
      double total = 0;
      for (size_t i = 0; i < actual.size(); ++i) {
        const int difference = std::abs(int(actual[i]) - int(expected[i]));
        largest = std::max(largest, difference);
        total += difference;
      }
      EXPECT_LE(total / double(actual.size()), c.meanDifference);
      EXPECT_LE(largest, 8);
    }
  }
}

TEST(PlatformImageShrunk, DamageAndOtherFormatsGiveNothing) {
  const std::vector<uint8_t> rgba = shrinkTestPixels(40, 30, false);
  std::vector<uint8_t> png = shrinkTestPng(rgba, 40, 30, PNG_COLOR_TYPE_RGB, 8, false);
  const std::vector<uint8_t> jpeg = PlatformImage::fromPixels(rgba.data(), 40, 30, 4)->encodeJPEG(90);
  std::vector<uint8_t> cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
  std::vector<uint8_t> scrambled = png;
  for (size_t i = 60; i < scrambled.size() - 20; ++i) scrambled[i] ^= 0x5a;
  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    int width, height;
  };
  for (const Case& c : {Case{"a cut PNG", cut, 20, 15}, Case{"scrambled pixel data", scrambled, 20, 15},
                        Case{"a JPEG", jpeg, 20, 15}, Case{"larger than the picture", png, 41, 30},
                        Case{"no pixels", png, 0, 15}}) {
    EXPECT_FALSE(PlatformImage::fromEncodedRowsShrunk(c.bytes.data(), c.bytes.size(), c.width, c.height)) << c.name;
  }
}

// A 4096-pixel interlaced square (64 MiB decoded whole) fitted for the gallery, in a child process
// whose address space may grow only by the bytes the gallery reserves for that decode, and a little
// for the allocator: the decode must succeed there, at the fitted size.
TEST(PlatformImageShrunk, InterlacedPngDecodesWithinTheBytesReservedForIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own mappings and quarantine leave no bound to hold";
#endif
  constexpr int KSide = 4096;
  constexpr uint64_t KAllocatorSlack = uint64_t{12} << 20;
  const std::vector<uint8_t> bytes =
      shrinkTestPng(shrinkTestPixels(KSide, KSide, false), KSide, KSide, PNG_COLOR_TYPE_RGB, 8, true);
  const auto header = PlatformImage::readHeader(bytes.data(), bytes.size());
  ASSERT_TRUE(header);
  // A grid cell (the first pass alone), and a page, which needs the passes up to every other pixel.
  for (const platform::ImageTargetSize target : {platform::ImageTargetSize{150, 150}, platform::ImageTargetSize{1500, 1200}}) {
    SCOPED_TRACE(std::to_string(int(target.width)) + " x " + std::to_string(int(target.height)));
    const uint64_t reserved = platform::fittedDecodeBytes(bytes.data(), bytes.size(), *header, target,
                                                          platform::ImageContentMode::AspectFit);
    EXPECT_LT(reserved + KAllocatorSlack, uint64_t(KSide) * KSide * 4);
    const platform::FittedPictureSize fitted = platform::fittedPictureSize(
        KSide, KSide, target, platform::ImageContentMode::AspectFit);
    testsupport::ForkedRunLimits limits;
    limits.addressSpaceGrowth = reserved + KAllocatorSlack;
    const testsupport::ForkedRunEnd end = testsupport::runForked(
        [&] {
          const auto picture = platform::fittedPicture(bytes.data(), bytes.size(), target,
                                                       platform::ImageContentMode::AspectFit);
          if (!picture) return std::string("no picture within the bound");
          return std::to_string(picture->pixelWidth()) + " x " + std::to_string(picture->pixelHeight());
        },
        limits);
    ASSERT_TRUE(end.text) << end.failure;
    EXPECT_EQ(*end.text, std::to_string(fitted.width) + " x " + std::to_string(fitted.height));
  }
}

}  // namespace
