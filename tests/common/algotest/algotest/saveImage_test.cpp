// Saving bitmaps and CPU images to files chosen by extension.
#include "algotest/algotest/saveImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "algotest/algotest/JpgImageProvider.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/PngImageProvider.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using algotest::PlainImage;
using testsupport::TemporaryFolder;

// The RGBA bytes the provider reads back from path, or empty.
std::vector<unsigned char> readBack(algotest::ImageProvider&& provider, const std::string& path, int& width,
                                    int& height) {
  // The provider returns a buffer released with std::free, holding 4 bytes per pixel; a null
  // return becomes an empty vector.
  auto* pixels = static_cast<unsigned char*>(provider.readBitmapFromFile(path, 0, &width, &height, nullptr));
  if (!pixels) return {};
  std::vector<unsigned char> bytes(pixels, pixels + 4 * width * height);
  std::free(pixels);
  return bytes;
}

void fill(PlainImage<unsigned char>& image) {
  // i * 13 + 5 wraps at 256, giving varied bytes, alpha included.
  for (int i = 0; i < image.getDataSize(); ++i) image.getData()[i] = static_cast<unsigned char>(i * 13 + 5);
}

TEST(SaveBitmapToFile, ChoosesTheFormatByExtension) {
  TemporaryFolder folder;
  const std::vector<unsigned char> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  // The upper-case .PNG extension still selects PNG; the 2 x 1 bitmap is the 8 bytes above.
  ASSERT_TRUE(algotest::saveBitmapToFile(folder.file("pair.PNG"), pixels.data(), 2, 1, 0));
  int width = 0;
  int height = 0;
  EXPECT_EQ(readBack(algotest::PngImageProvider(), folder.file("pair.PNG"), width, height), pixels);

  testing::internal::CaptureStderr();
  // An unknown extension returns false and prints the message.
  EXPECT_FALSE(algotest::saveBitmapToFile(folder.file("pair.tif"), pixels.data(), 2, 1, 0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("File doen't supported : tif"), std::string::npos);
  // The refused save leaves no file behind.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"pair.PNG"});
}

TEST(SaveImage, FourChannelImageIsSavedAsItIs) {
  TemporaryFolder folder;
  PlainImage<unsigned char> image(5, 3, 4);
  fill(image);
  // A four-channel image must read back byte for byte.
  ASSERT_TRUE(algotest::saveImage(image.getIndexer(), folder.file("rgba.png"), 0));
  int width = 0;
  int height = 0;
  EXPECT_EQ(readBack(algotest::PngImageProvider(), folder.file("rgba.png"), width, height),
            std::vector<unsigned char>(image.getData(), image.getData() + image.getDataSize()));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
}

TEST(SaveImage, GreyImageBecomesOpaqueGreyRgb) {
  TemporaryFolder folder;
  PlainImage<unsigned char> grey(16, 8, 1);
  // A 16 x 8 image: the first 64 pixels, the top four rows, are 60 and the rest 190, two flat
  // halves that JPEG keeps close.
  for (int i = 0; i < grey.getDataSize(); ++i) grey.getData()[i] = i < 64 ? 60 : 190;
  ASSERT_TRUE(algotest::saveImage(grey.getIndexer(), folder.file("grey.jpg"), 95));
  int width = 0;
  int height = 0;
  const std::vector<unsigned char> rgba =
      readBack(algotest::JpgImageProvider(), folder.file("grey.jpg"), width, height);
  ASSERT_EQ(rgba.size(), 16u * 8u * 4u);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    EXPECT_EQ(rgba[i], rgba[i + 1]) << "pixel " << i / 4;
    EXPECT_EQ(rgba[i], rgba[i + 2]) << "pixel " << i / 4;
    // JPEG is lossy, so grey may differ from the source by up to 2.
    EXPECT_NEAR(rgba[i], i / 4 < 64 ? 60 : 190, 2) << "pixel " << i / 4;
    // Alpha is always written as opaque.
    EXPECT_EQ(rgba[i + 3], 255);
  }
}

// An indexer over one channel of an RGBA image is not one packed block: it is copied first.
TEST(SaveImage, ScatteredChannelIsPackedBeforeSaving) {
  TemporaryFolder folder;
  PlainImage<unsigned char> image(4, 4, 4);
  fill(image);
  // A one-channel view at channel offset 1, the green bytes of each pixel, which are not one
  // packed block.
  const algotest::ImageIndexer<unsigned char> green(image, 0, 1, 1);
  ASSERT_FALSE(green.isScanlineSequential());
  ASSERT_TRUE(algotest::saveImage(green, folder.file("green.png"), 0));
  int width = 0;
  int height = 0;
  const std::vector<unsigned char> rgba =
      readBack(algotest::PngImageProvider(), folder.file("green.png"), width, height);
  ASSERT_EQ(rgba.size(), 4u * 4u * 4u);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // The source green byte is at offset 1 of each RGBA pixel, and it must come back as an opaque
    // grey g, g, g, 255.
    const unsigned char g = image.getData()[i + 1];
    EXPECT_EQ(std::vector<unsigned char>(rgba.begin() + i, rgba.begin() + i + 4),
              (std::vector<unsigned char>{g, g, g, 255}))
        << "pixel " << i / 4;
  }
}

TEST(SaveImageDeathTest, UnsupportedChannelCountOrEmptyImageStopsTheProcess) {
  TemporaryFolder folder;
  PlainImage<unsigned char> rgb(2, 2, 3);
  fill(rgb);
  // A three-channel image fails the channel-count assertion.
  EXPECT_DEATH(algotest::saveImage(rgb.getIndexer(), folder.file("rgb.png"), 0),
               "Assertion failed: image.getNumChannels\\(\\) == 4 \\|\\| image.getNumChannels\\(\\) == 1");
  // A width of 0 fails the size assertion.
  PlainImage<unsigned char> empty(0, 3, 4);
  EXPECT_DEATH(algotest::saveImage(empty.getIndexer(), folder.file("empty.png"), 0),
               "Assertion failed: image.getWidth\\(\\) > 0 && image.getHeight\\(\\) > 0");
}

}  // namespace
