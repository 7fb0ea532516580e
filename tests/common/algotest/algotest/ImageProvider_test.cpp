// The JPEG and PNG bitmap providers: scaled reads, pixel conversions, round trips and damaged files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "algotest/algotest/ImageProviderManager.h"
#include "algotest/algotest/JpgImageProvider.h"
#include "algotest/algotest/PngImageProvider.h"
#include "tests/common/algotest/algotest/PngTestFiles.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using algotest::ImageProvider;
using algotest::JpgImageProvider;
using algotest::PngImageProvider;
using testsupport::TemporaryFolder;

// Deleter that hands a provider's bitmap to std::free, so each ReadResult releases its pixels when
// it goes out of scope, even when an ASSERT ends the test early.
struct FreeBitmap {
  void operator()(void* bitmap) const { std::free(bitmap); }
};

// What a provider read: the pixels (null on failure), their size and format.
struct ReadResult {
  std::unique_ptr<unsigned char, FreeBitmap> pixels;
  // Width and height start at -1, so a read that never writes them cannot be mistaken for a real
  // size.
  int width = -1;
  int height = -1;
  // The format starts at -1 for the same reason; the tests compare its format member with the
  // value the provider writes.
  ImageProvider::IPFormat format{-1};

  // Pixels are 4 bytes each, row after row with no padding, so the row stride is 4 * width. The
  // index is widened to size_t before multiplying so large images do not overflow int. For
  // example, (250, 187) in a 1000-wide image is byte 4 * (187 * 1000 + 250) = 749000.
  const unsigned char* pixel(int x, int y) const { return pixels.get() + 4 * (static_cast<size_t>(y) * width + x); }
};

// Takes ownership of the buffer that readBitmapFromFile returns, and lets the provider fill width,
// height and format through pointers into the same result.
ReadResult readWith(ImageProvider& provider, const std::string& path, int maxSide) {
  ReadResult result;
  result.pixels.reset(static_cast<unsigned char*>(
      provider.readBitmapFromFile(path, maxSide, &result.width, &result.height, &result.format)));
  return result;
}

// Grey levels of the four quadrants of quadrants(): grey has no colour to be subsampled, so with
// block-aligned quadrants JPEG keeps them almost exactly.
constexpr unsigned char KQuadrantGreys[4] = {40, 100, 160, 220};

// Four flat grey quadrants, so that nearest samples survive JPEG compression recognisably.
std::vector<unsigned char> quadrants(int width, int height, unsigned char alpha = 255) {
  // Four bytes per pixel, in RGBA order.
  std::vector<unsigned char> pixels(4 * static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The bottom half adds 2 and the right half adds 1 to the index. For example, (2500, 100) in
      // a 4000x3000 image gives index 1, grey 100. With an odd width such as 7, width / 2 is 3, so
      // columns 3 to 6 belong to the right half.
      const unsigned char grey = KQuadrantGreys[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
      unsigned char* p = pixels.data() + 4 * (static_cast<size_t>(y) * width + x);
      p[0] = p[1] = p[2] = grey;
      // Every pixel gets the same alpha, which lets a test see whether JPEG keeps or drops it.
      p[3] = alpha;
    }
  }
  return pixels;
}

// Every pixel distinct in its red and green bytes, exactly representable in a PNG.
std::vector<unsigned char> coordinates(int width, int height) {
  std::vector<unsigned char> pixels(4 * static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = pixels.data() + 4 * (static_cast<size_t>(y) * width + x);
      // Red holds x and green holds y, cut to their low 8 bits by the cast.
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(y);
      p[2] = 7;
      // Alpha varies with x, from 200 to 249, so alpha handling is checked too; x = 37 gives 237.
      p[3] = static_cast<unsigned char>(200 + x % 50);
    }
  }
  return pixels;
}

void expectNear(const unsigned char* actual, std::vector<int> expected, int tolerance, const std::string& where) {
  // All four channels are checked, alpha included, each within the tolerance.
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << where << " channel " << c;
}

TEST(ImageProviderManager, ChoosesTheProviderByExtensionInAnyCase) {
  const algotest::ImageProviderManager manager;
  for (const char* extension : {"jpg", "JPG", "Jpeg", "jpeg"}) {
    std::unique_ptr<ImageProvider> provider(manager.createImageProvider(extension));
    EXPECT_NE(dynamic_cast<JpgImageProvider*>(provider.get()), nullptr) << extension;
  }
  for (const char* extension : {"png", "PNG"}) {
    std::unique_ptr<ImageProvider> provider(manager.createImageProvider(extension));
    EXPECT_NE(dynamic_cast<PngImageProvider*>(provider.get()), nullptr) << extension;
  }
  // Stderr is captured so the refusal message can be checked. The message shows the extension in
  // lower case.
  testing::internal::CaptureStderr();
  EXPECT_EQ(manager.createImageProvider("TIF"), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("File doen't supported : tif"), std::string::npos);
}

TEST(JpgImageProvider, LargePhotoIsReadScaledToTheLongerSide) {
  TemporaryFolder folder;
  const std::string path = folder.file("large.jpg");
  JpgImageProvider provider;
  // A 4000x3000 image at quality 90, so the reads below can be scaled by 4.
  ASSERT_TRUE(provider.saveBitmapToFile(path, quadrants(4000, 3000).data(), 4000, 3000, 90));

  // A maxSide of 1000 against a longer side of 4000 gives a factor of 4, so the height becomes
  // 3000 / 4 = 750.
  const ReadResult scaled = readWith(provider, path, 1000);
  ASSERT_NE(scaled.pixels, nullptr);
  EXPECT_EQ(scaled.width, 1000);
  EXPECT_EQ(scaled.height, 750);
  EXPECT_EQ(scaled.format.format, 0);
  // Each sample sits well inside its quadrant. For example, (250, 187) comes from about (1000,
  // 748) of the source, which is in the top-left quadrant. The tolerance of 2 allows for JPEG
  // loss.
  expectNear(scaled.pixel(250, 187), {40, 40, 40, 255}, 2, "top left");
  expectNear(scaled.pixel(750, 187), {100, 100, 100, 255}, 2, "top right");
  expectNear(scaled.pixel(250, 562), {160, 160, 160, 255}, 2, "bottom left");
  // The last pixel checks that the bottom-right edge is sampled from the bottom-right quadrant.
  expectNear(scaled.pixel(999, 749), {220, 220, 220, 255}, 2, "last pixel");

  // A maxSide of 0 means no limit, and 5000 exceeds both sides, so neither read is scaled.
  for (int maxSide : {0, 5000}) {
    const ReadResult full = readWith(provider, path, maxSide);
    ASSERT_NE(full.pixels, nullptr);
    EXPECT_EQ(full.width, 4000) << maxSide;
    EXPECT_EQ(full.height, 3000) << maxSide;
  }
}

// Source size, the maxSide limit, and the size and sampling step the read should give.
struct ScaledReadCase {
  const char* name;
  int width;
  int height;
  int maxSide;
  int expectedWidth;
  int expectedHeight;
  // Output pixel (k, j) is source pixel (step * k, step * j).
  int step;
};

class ScaledRead : public testing::TestWithParam<ScaledReadCase> {};

TEST_P(ScaledRead, SamplesTheNearestSourcePixels) {
  const ScaledReadCase& test = GetParam();
  TemporaryFolder folder;
  // The PNG gets the coordinates pattern so that every sampled position can be checked exactly.
  // The JPEG is lossy, so it only gets quadrants and only its size is checked.
  const std::vector<unsigned char> source = coordinates(test.width, test.height);
  PngImageProvider png;
  JpgImageProvider jpg;
  ASSERT_TRUE(png.saveBitmapToFile(folder.file("a.png"), source.data(), test.width, test.height, 0));
  ASSERT_TRUE(jpg.saveBitmapToFile(folder.file("a.jpg"), quadrants(test.width, test.height).data(), test.width,
                                   test.height, 95));

  const ReadResult fromPng = readWith(png, folder.file("a.png"), test.maxSide);
  ASSERT_NE(fromPng.pixels, nullptr);
  ASSERT_EQ(fromPng.width, test.expectedWidth);
  ASSERT_EQ(fromPng.height, test.expectedHeight);
  for (int j = 0; j < fromPng.height; ++j) {
    for (int k = 0; k < fromPng.width; ++k) {
      // Nearest sampling: output (k, j) must equal source (step * k, step * j) byte for byte,
      // which rules out any blending of neighbours.
      const int x = test.step * k;
      const int y = test.step * j;
      const unsigned char* expected = source.data() + 4 * (static_cast<size_t>(y) * test.width + x);
      ASSERT_EQ(std::vector<unsigned char>(fromPng.pixel(k, j), fromPng.pixel(k, j) + 4),
                std::vector<unsigned char>(expected, expected + 4))
          << "output pixel " << k << "," << j;
    }
  }

  const ReadResult fromJpg = readWith(jpg, folder.file("a.jpg"), test.maxSide);
  ASSERT_NE(fromJpg.pixels, nullptr);
  EXPECT_EQ(fromJpg.width, test.expectedWidth);
  EXPECT_EQ(fromJpg.height, test.expectedHeight);
}

// Half: 40x20 with maxSide 20 divides by 2, giving 20x10. QuarterByHeight: the height 200 is the
// longer side and 200 / 50 = 4, giving 15x50. ThinSideKeepsOnePixel: 2 / 6 rounds to 0, but the
// width is held at 1 while 600 / 6 = 100.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledRead,
                         testing::Values(ScaledReadCase{"Half", 40, 20, 20, 20, 10, 2},
                                         ScaledReadCase{"QuarterByHeight", 60, 200, 50, 15, 50, 4},
                                         ScaledReadCase{"NotScaledUp", 30, 20, 100, 30, 20, 1},
                                         ScaledReadCase{"Unlimited", 30, 20, 0, 30, 20, 1},
                                         ScaledReadCase{"ThinSideKeepsOnePixel", 2, 600, 100, 1, 100, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A PNG to write with bitmaptest::writePng, and the 8-bit RGBA bytes the provider must read back
// from it.
struct PngConversionCase {
  const char* name;
  bitmaptest::PngFixture fixture;
  std::vector<unsigned char> expectedRgba;
};

class PngConversion : public testing::TestWithParam<PngConversionCase> {};

TEST_P(PngConversion, GivesEightBitRgba) {
  TemporaryFolder folder;
  const std::string path = folder.file("fixture.png");
  bitmaptest::writePng(path, GetParam().fixture);
  PngImageProvider provider;
  // A maxSide of 0, so the read stays at full size and the bytes compare one to one.
  const ReadResult read = readWith(provider, path, 0);
  ASSERT_NE(read.pixels, nullptr);
  ASSERT_EQ(read.width, GetParam().fixture.width);
  ASSERT_EQ(read.height, GetParam().fixture.height);
  EXPECT_EQ(std::vector<unsigned char>(read.pixels.get(), read.pixels.get() + 4 * read.width * read.height),
            GetParam().expectedRgba);
}

// The palette cases show that transparency entries give alpha to the first palette entries in
// order and the rest stay 255. TwoBitGrey packs the samples 0, 1, 2 and 3 into one byte, and each
// is scaled by 85. SixteenBitRgba keeps the high byte of each sample, so 0x1234 becomes 0x12.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngConversion,
    testing::Values(
        PngConversionCase{"PaletteWithTransparency",
                          {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 128}},
                          {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255}},
        PngConversionCase{"PaletteWithoutTransparency",
                          {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {10, 20, 30, 40, 50, 60}, {}},
                          {40, 50, 60, 255, 10, 20, 30, 255}},
        PngConversionCase{"Grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}, {}, {}}, {7, 7, 7, 255, 200, 200, 200, 255}},
        PngConversionCase{"TwoBitGrey",
                          {4, 1, PNG_COLOR_TYPE_GRAY, 2, {0b00011011}, {}, {}},
                          {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        PngConversionCase{"GreyWithAlpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 33}, {}, {}}, {90, 90, 90, 33}},
        PngConversionCase{
            "Rgb", {1, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}}, {1, 2, 3, 255, 4, 5, 6, 255}},
        PngConversionCase{
            "SixteenBitRgba",
            {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, {}, {}},
            {0x12, 0x56, 0x9A, 0xDE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapProviders, RoundTripKeepsThePixels) {
  TemporaryFolder folder;
  // An odd size, 33x17, so no row or block alignment can hide a mistake.
  const std::vector<unsigned char> pixels = coordinates(33, 17);
  PngImageProvider png;
  ASSERT_TRUE(png.saveBitmapToFile(folder.file("a.png"), pixels.data(), 33, 17, 0));
  const ReadResult fromPng = readWith(png, folder.file("a.png"), 0);
  ASSERT_NE(fromPng.pixels, nullptr);
  // PNG is lossless, so every byte comes back, alpha included.
  EXPECT_EQ(std::vector<unsigned char>(fromPng.pixels.get(), fromPng.pixels.get() + pixels.size()), pixels);

  // JPEG drops the alpha bytes and reads back opaque.
  JpgImageProvider jpg;
  // Alpha 17 at quality 100 with quadrants aligned to 32x16; the read must give alpha near 255,
  // not 17.
  ASSERT_TRUE(jpg.saveBitmapToFile(folder.file("a.jpg"), quadrants(32, 16, 17).data(), 32, 16, 100));
  const ReadResult fromJpg = readWith(jpg, folder.file("a.jpg"), 0);
  ASSERT_NE(fromJpg.pixels, nullptr);
  const std::vector<unsigned char> opaque = quadrants(32, 16);
  // The comparison covers every byte, alpha too, against the opaque quadrants within 2.
  for (size_t i = 0; i < opaque.size(); ++i) ASSERT_NEAR(fromJpg.pixels.get()[i], opaque[i], 2) << "byte " << i;
}

TEST(BitmapProviders, UnwritablePlacesAreReported) {
  TemporaryFolder folder;
  const std::vector<unsigned char> pixels = quadrants(64, 64);
  // A path inside a folder that does not exist, so opening the file for writing fails.
  const std::string missingFolder = folder.file("missing/out");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JpgImageProvider().saveBitmapToFile(missingFolder + ".jpg", pixels.data(), 64, 64, 90));
  EXPECT_FALSE(PngImageProvider().saveBitmapToFile(missingFolder + ".png", pixels.data(), 64, 64, 0));
  // Both writers log into one capture, and the check only needs the phrase to appear once.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be opened for writing"), std::string::npos);

  // A full disk: the writers report it instead of ending the process or claiming success.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JpgImageProvider().saveBitmapToFile("/dev/full", pixels.data(), 64, 64, 90));
  EXPECT_FALSE(PngImageProvider().saveBitmapToFile("/dev/full", pixels.data(), 64, 64, 0));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("jpeg write fail: /dev/full"), std::string::npos) << log;
  // The first and last positions of the path differ only when the path appears at least twice in
  // the log, which shows that both writers reported it.
  EXPECT_NE(log.find("/dev/full"), log.rfind("/dev/full")) << log;
}

TEST(BitmapProviders, MissingFileOrJpegNamedPngGivesNothing) {
  TemporaryFolder folder;
  JpgImageProvider jpg;
  PngImageProvider png;
  // Reading a file that does not exist gives null pixels from both providers.
  EXPECT_EQ(readWith(jpg, folder.file("missing.jpg"), 0).pixels, nullptr);
  EXPECT_EQ(readWith(png, folder.file("missing.png"), 0).pixels, nullptr);

  // JPEG data saved under a .png name: the PNG provider judges the file by its contents, not its
  // extension.
  const std::string disguised = folder.file("photo.png");
  ASSERT_TRUE(jpg.saveBitmapToFile(disguised, quadrants(8, 8).data(), 8, 8, 90));
  testing::internal::CaptureStderr();
  EXPECT_EQ(readWith(png, disguised, 0).pixels, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("File " + disguised + " is not recognized as a PNG file"),
            std::string::npos);
}

}  // namespace
