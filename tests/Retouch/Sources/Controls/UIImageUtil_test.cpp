// Raw bitmaps read from images top row first and premultiplied, the colour multiply, and images
// made from the caller's bytes.
#include "Retouch/Sources/Controls/UIImageUtil.h"

#include "platform/PlatformImage.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using ImageUtilBytes = std::vector<uint8_t>;

// The bitmaps are handed back for the caller to free with std::free; holding them in this
// unique_ptr frees them at the end of the scope.
struct ImageUtilBitmapFree {
  void operator()(uint8_t* bitmap) const { std::free(bitmap); }
};
using ImageUtilBitmap = std::unique_ptr<uint8_t, ImageUtilBitmapFree>;

ImageUtilBytes imageUtilRead(const ui::Image& image) {
  int width = 0;
  int height = 0;
  const ImageUtilBitmap bitmap(UIImageUtil::readBitmapFromUiImage(&image, &width, &height));
  if (!bitmap) return {};
  // The sides are cast to size_t before multiplying, so the width × height × 4 byte count is
  // formed in that type.
  return ImageUtilBytes(bitmap.get(), bitmap.get() + static_cast<size_t>(width) * height * 4);
}

TEST(UIImageUtil, ReadsAPngTopRowFirstWithPremultipliedAlpha) {
  // Straight alpha as the file holds it: red, half-covered green / blue, transparent grey.
  const ImageUtilBytes straight = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 0};
  // The 2 by 2 pixels are written to a PNG so that the read goes through a file.
  testsupport::TemporaryFolder folder;
  ASSERT_TRUE(platform::PlatformImage::fromPixels(straight.data(), 2, 2, 4)->writePNG(folder.file("known.png")));
  // The image is opened at scale 2, yet the sides read back are 2 by 2, so they count pixels.
  const ui::ImagePtr image = ui::Image::imageWithContentsOfFile(folder.file("known.png"), 2);
  ASSERT_TRUE(image);

  int width = 0;
  int height = 0;
  const ImageUtilBitmap bitmap(UIImageUtil::readBitmapFromUiImage(image.get(), &width, &height));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  // Premultiplying scales each colour by alpha / 255. The green at alpha 128 becomes 255 × 128 /
  // 255 = 128, and the transparent grey becomes all zeros. Red coming first shows that the file's
  // top row is read first.
  const ImageUtilBytes premultiplied = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 255, 255, 0, 0, 0, 0};
  EXPECT_EQ(ImageUtilBytes(bitmap.get(), bitmap.get() + 16), premultiplied);

  // Either side may go unasked.
  const ImageUtilBitmap withoutSides(UIImageUtil::readBitmapFromUiImage(image.get(), nullptr, nullptr));
  ASSERT_TRUE(withoutSides);
  EXPECT_EQ(ImageUtilBytes(withoutSides.get(), withoutSides.get() + 16), premultiplied);
}

TEST(UIImageUtil, AnImageWithoutPixelsGivesNoBitmapAndLeavesTheSides) {
  int width = 7;
  int height = 9;
  // A null image gives null and writes neither side, so 7 and 9 stay.
  EXPECT_EQ(UIImageUtil::readBitmapFromUiImage(nullptr, &width, &height), nullptr);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 9);
}

TEST(UIImageUtil, BlendTintsWhiteWithTheColourAndKeepsBlack) {
  const ImageUtilBytes whiteThenBlack = {255, 255, 255, 255, 0, 0, 0, 255};
  const ui::ImagePtr image = UIImageUtil::RGBAToUIImage(whiteThenBlack.data(), 2, 1);
  ASSERT_TRUE(image);
  // Each channel is multiplied by the colour: white becomes (51, 102, 153), black stays 0, and
  // alpha stays 255.
  const ui::ImagePtr tinted = UIImageUtil::blendImage(*image, ui::Color::rgb(51, 102, 153));
  ASSERT_TRUE(tinted);
  EXPECT_EQ(tinted->pixelWidth(), 2);
  EXPECT_EQ(tinted->pixelHeight(), 1);
  EXPECT_EQ(imageUtilRead(*tinted), (ImageUtilBytes{51, 102, 153, 255, 0, 0, 0, 255}));
}

TEST(UIImageUtil, MakesAnImageOfACopyOfTheCallersBytes) {
  ImageUtilBytes rows = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255,  // top row
                         10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255};
  const ImageUtilBytes original = rows;
  const ui::ImagePtr image = UIImageUtil::RGBAToUIImage(rows.data(), 3, 2);
  ASSERT_TRUE(image);
  // The caller is free to reuse its bytes at once.
  std::fill(rows.begin(), rows.end(), 0);
  // An image made from raw bytes has scale 1.
  EXPECT_EQ(image->scale(), 1);
  EXPECT_EQ(imageUtilRead(*image), original);

  // A zero width gives no image.
  EXPECT_EQ(UIImageUtil::RGBAToUIImage(rows.data(), 0, 2), nullptr);
}

}  // namespace
