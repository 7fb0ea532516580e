// Releasing a plain image and copying pixels between indexers.
#include "algotest/algotest/PlainImage.h"

#include <gtest/gtest.h>

#include "TypedImageTestApi.h"

namespace algotest {
namespace {

// Each byte holds its own index modulo 256, so after a copy the value expected at any position is
// known.
void fillWithIndex(PlainImage<unsigned char>& image) {
  for (int i = 0; i < image.getDataSize(); ++i) image.getData()[i] = static_cast<unsigned char>(i);
}

TEST(PlainImageTest, ReleaseLeavesAnEmptyImageWithoutIndexer) {
  PlainImage<unsigned char> image(8, 3, 4);
  image.ensureIndexer();
  ASSERT_TRUE(TypedImageTestApi::hasIndexer(image));
  // release empties the image: width, height, channel count, data and data size fall to zero or
  // null, and the indexer is dropped.
  image.release();
  EXPECT_FALSE(TypedImageTestApi::hasIndexer(image));
  EXPECT_EQ(image.getWidth(), 0);
  EXPECT_EQ(image.getHeight(), 0);
  EXPECT_EQ(image.getNumChannels(), 0);
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(image.getDataSize(), 0);
}

TEST(PlainImageTest, EnsureIndexerKeepsTheIndexerItAlreadyHas) {
  PlainImage<unsigned char> image(3, 3, 1);
  // The indexer's address is compared, so a replaced indexer fails the check even when it is equal
  // in content.
  const ImageIndexer<unsigned char>* first = &image.getIndexer();
  image.ensureIndexer();
  EXPECT_EQ(&image.getIndexer(), first);
}

TEST(CopyPixelsFromTest, ContiguousIndexersCopyEveryRow) {
  PlainImage<unsigned char> source(5, 4, 4);
  PlainImage<unsigned char> target(5, 4, 4);
  fillWithIndex(source);
  // The copied indexer writes into target's data, which is then compared byte by byte with the
  // source.
  ImageIndexer<unsigned char> dst = target.getIndexer();
  copyPixelsFrom(dst, source.getIndexer());
  for (int i = 0; i < target.getDataSize(); ++i) ASSERT_EQ(target.getData()[i], source.getData()[i]) << i;
}

TEST(CopyPixelsFromTest, CopyOntoItselfLeavesThePixels) {
  PlainImage<unsigned char> image(5, 4, 4);
  fillWithIndex(image);
  ImageIndexer<unsigned char> indexer = image.getIndexer();
  // The same indexer serves as both destination and source, and every byte keeps its index value.
  copyPixelsFrom(indexer, indexer);
  for (int i = 0; i < image.getDataSize(); ++i) ASSERT_EQ(image.getData()[i], static_cast<unsigned char>(i));
}

TEST(CopyPixelsFromTest, ChannelOffsetViewIsCopiedPixelByPixel) {
  PlainImage<unsigned char> rgba(3, 2, 4);
  fillWithIndex(rgba);
  PlainImage<unsigned char> gba(3, 2, 3);
  ImageIndexer<unsigned char> dst = gba.getIndexer();
  // As the check shows, this view reads channels 1 to 3 of each four-byte pixel: pixel 2, channel
  // 0 is byte 2 * 4 + 1 = 9.
  copyPixelsFrom(dst, ImageIndexer<unsigned char>(rgba, 32, 1, 3));
  for (int pixel = 0; pixel < 6; ++pixel) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(gba.getData()[pixel * 3 + c], pixel * 4 + 1 + c) << pixel << "," << c;
  }
}

TEST(CopyPixelsFromDeathTest, MismatchedSizeOrChannelsStopsTheProcess) {
  PlainImage<unsigned char> rgba(4, 4, 4);
  PlainImage<unsigned char> narrow(3, 4, 4);
  PlainImage<unsigned char> grey(4, 4, 1);
  ImageIndexer<unsigned char> narrowIndexer = narrow.getIndexer();
  ImageIndexer<unsigned char> greyIndexer = grey.getIndexer();
  // The parentheses are escaped because the death message is matched as a regular expression;
  // narrow differs only in width, and grey only in channel count.
  EXPECT_DEATH(copyPixelsFrom(narrowIndexer, rgba.getIndexer()), "Assertion failed: dst.hasSameDimensionsAs\\(src\\)");
  EXPECT_DEATH(copyPixelsFrom(greyIndexer, rgba.getIndexer()),
               "Assertion failed: dst.hasSameNumberOfChannelsAs\\(src\\)");
}

}  // namespace
}  // namespace algotest
