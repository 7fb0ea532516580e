// Indexer tables: clamped border reads, offsets, flags, table sharing and the owner reference.
#include "algotest/algotest/ImageIndexer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ImageIndexerTestApi.h"
#include "algotest/algotest/PlainImage.h"

namespace algotest {
namespace {

// A one-channel image whose pixel (x, y) holds y * width + x, so every pixel is distinct.
template <class T>
ref_ptr<PlainImage<T>> makeNumberedImage(int width, int height) {
  ref_ptr<PlainImage<T>> image(new PlainImage<T>(width, height, 1));
  // The cast wraps values above 255 for unsigned char. The byte images used here have at most 100
  // pixels, so their values stay distinct.
  for (int i = 0; i < width * height; ++i) image->getData()[i] = static_cast<T>(i);
  return image;
}

template <class T>
class ImageIndexerBorderTest : public ::testing::Test {};
using PixelTypes = ::testing::Types<unsigned char, unsigned short>;
TYPED_TEST_SUITE(ImageIndexerBorderTest, PixelTypes);

// Checks every coordinate up to the border distance outside the image against the clamped edge
// pixel. For example, (-3, 8) on a 10 × 7 image clamps to column 0, row 6 and reads 60.
TYPED_TEST(ImageIndexerBorderTest, EveryCoordinateWithinTheBorderReadsTheNearestEdgePixel) {
  const int width = 10, height = 7;
  ref_ptr<PlainImage<TypeParam>> image = makeNumberedImage<TypeParam>(width, height);
  const ImageIndexer<TypeParam>& indexer = image->getIndexer();
  // The loops below walk exactly this border, so a different border stops the test here.
  ASSERT_EQ(indexer.getBorder(), KMinIndexerBorder);
  for (int y = -KMinIndexerBorder; y < height + KMinIndexerBorder; ++y) {
    for (int x = -KMinIndexerBorder; x < width + KMinIndexerBorder; ++x) {
      const int expected = std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1);
      ASSERT_EQ(*indexer(x, y), expected) << "at " << x << "," << y;
    }
  }
}

TEST(ImageIndexerTest, ReadAboveAndRightOfTheImageGivesTheTopRightPixel) {
  ref_ptr<PlainImage<unsigned char>> image = makeNumberedImage<unsigned char>(10, 10);
  // Column 13 clamps to 9 and row -5 to 0, giving pixel 0 * 10 + 9.
  EXPECT_EQ(*image->getIndexer()(10 + 3, -5), 9);
}

// A requested border below 32 is raised to 32, while 50 is kept. With border 50 on a 4 × 3 image,
// (-50, 52) clamps to column 0, row 2 and reads 8, and (53, -50) clamps to column 3, row 0 and
// reads 3.
TEST(ImageIndexerTest, BorderIsAtLeast32AndWiderWhenAsked) {
  ref_ptr<PlainImage<unsigned char>> image = makeNumberedImage<unsigned char>(4, 3);
  EXPECT_EQ(ImageIndexer<unsigned char>(*image, 4, 0, 1).getBorder(), 32);
  const ImageIndexer<unsigned char> wide(*image, 50, 0, 1);
  ASSERT_EQ(wide.getBorder(), 50);
  EXPECT_EQ(*wide(-50, 3 + 49), 2 * 4);
  EXPECT_EQ(*wide(4 + 49, -50), 3);
}

// Column entries are byte offsets, not pixel indices. With 2-byte pixels in a 5-wide image, x =
// -1..6 maps to 0,0,2,4,6,8,8,8: the border columns repeat the offsets of columns 0 and 4.
TEST(ImageIndexerTest, ShortImageTablesHoldByteOffsets) {
  PlainImage<unsigned short> image(5, 4, 1);
  EXPECT_EQ(image.getBytesPerPixel(), 2);
  EXPECT_EQ(image.getRowSize(), 10);
  EXPECT_EQ(image.getDataSize(), 40);
  const ImageIndexer<unsigned short>& indexer = image.getIndexer();
  const int expected[] = {0, 0, 2, 4, 6, 8, 8, 8};
  // Negative indices reach the border part of the column table.
  for (int x = -1; x <= 6; ++x) EXPECT_EQ(ImageIndexerTestApi::columnEntry(indexer, x), expected[x + 1]) << x;
  // Seen as a byte pointer, pixel (0,3) is the start of row 3.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(indexer(0, 3)), image.getRowPointer(3));
}

TEST(ImageIndexerTest, ChannelOffsetMakesAViewThatIsNotContiguous) {
  PlainImage<unsigned char> rgba(3, 2, 4);
  // Each byte holds its own index, so channel c of pixel (x,y) holds (y * 3 + x) * 4 + c.
  for (int i = 0; i < rgba.getDataSize(); ++i) rgba.getData()[i] = static_cast<unsigned char>(i);

  const ImageIndexer<unsigned char>& whole = rgba.getIndexer();
  EXPECT_TRUE(whole.isContiguous());
  EXPECT_TRUE(whole.isScanlineSequential());

  // Arguments after the image are the border, the first channel and the channel count. This view
  // starts at the second byte of each pixel and spans three channels.
  const ImageIndexer<unsigned char> gba(rgba, 32, 1, 3);
  EXPECT_FALSE(gba.isContiguous());
  EXPECT_FALSE(gba.isScanlineSequential());
  EXPECT_EQ(gba.getNumChannels(), 3);
  // Pixel (2, 1) starts at byte (1 * 3 + 2) * 4; its green is the next byte.
  EXPECT_EQ(gba(2, 1)[0], 21);
  // The third channel of the view is the fourth byte of the pixel: 20 + 3.
  EXPECT_EQ(gba(2, 1)[2], 23);
  // Fewer channels than the image holds is not contiguous either: pixels lie 4 bytes apart.
  EXPECT_FALSE(ImageIndexer<unsigned char>(rgba, 32, 0, 3).isContiguous());
}

// Copies and assignments share one table record. The count is 4 inside the block: the image's
// indexer, first, second and the test's own reference. Self-assignment leaves the count unchanged,
// and dropping the image's indexer leaves only the test's reference.
TEST(ImageIndexerTest, CopiesShareTheTablesUntilTheLastHolderLetsGo) {
  PlainImage<unsigned char> image(6, 6, 1);
  auto tables = ImageIndexerTestApi::tables(image.getIndexer());
  {
    const ImageIndexer<unsigned char> first = image.getIndexer();
    ImageIndexer<unsigned char> second;
    second = first;
    second = second;
    // Both indexers resolve (0,0) to the same pixel address.
    EXPECT_EQ(&*first(0, 0), &*image.getIndexer()(0, 0));
    EXPECT_EQ(tables.useCount(), 4);  // the image's indexer, two copies and this test
  }
  EXPECT_EQ(tables.useCount(), 2);
  image.resetIndexer();
  EXPECT_EQ(tables.useCount(), 1);
}

// Counts its own destructions, to see when the last indexer lets go of the image.
class CountedImage : public PlainImage<unsigned char> {
 public:
  // A 2 × 2 one-channel image. The counter must outlive the image.
  CountedImage(int* destroyed) : PlainImage<unsigned char>(2, 2, 1), m_destroyed(destroyed) {}
  ~CountedImage() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

// An indexer built from a counted image reference keeps the image alive after that reference goes
// out of scope. Byte 3 is pixel (1,1) in the 2-wide image, and replacing the indexer with an empty
// one destroys the image.
TEST(ImageIndexerTest, OwningIndexerKeepsTheImageAliveUntilItsLastCopyGoes) {
  int destroyed = 0;
  ImageIndexer<unsigned char> kept;
  {
    ref_ptr<CountedImage> image(new CountedImage(&destroyed));
    image->getData()[3] = 42;
    kept = ImageIndexer<unsigned char>(ref_ptr<TypedImage<unsigned char>>(image));
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(*kept(1, 1), 42);
  kept = ImageIndexer<unsigned char>();
  EXPECT_EQ(destroyed, 1);
}

// The 1 × 1 region at (1,1) of the 2 × 2 image reads byte 3, which holds 13. The view also keeps
// the image alive.
TEST(ImageIndexerTest, ARegionViewReadsAndWritesTheParentsPixelsFromItsCorner) {
  int destroyed = 0;
  ImageIndexer<unsigned char> view;
  {
    ref_ptr<CountedImage> image(new CountedImage(&destroyed));
    for (int i = 0; i < 4; ++i) image->getData()[i] = static_cast<unsigned char>(10 + i);
    const ImageIndexer<unsigned char> parent{ref_ptr<TypedImage<unsigned char>>(image)};
    view = ImageIndexer<unsigned char>(parent, ImageRect{1, 1, 1, 1});
  }
  EXPECT_EQ(destroyed, 0) << "the view keeps the pixels alive";
  EXPECT_EQ(*view(0, 0), 13);
  view = ImageIndexer<unsigned char>();
  EXPECT_EQ(destroyed, 1);

  const ref_ptr<PlainImage<unsigned char>> image = makeNumberedImage<unsigned char>(10, 8);
  const ImageIndexer<unsigned char> parent(image);
  const ImageIndexer<unsigned char> region(parent, ImageRect{3, 2, 4, 3});
  EXPECT_EQ(region.getWidth(), 4);
  EXPECT_EQ(region.getHeight(), 3);
  EXPECT_EQ(region.getNumChannels(), 1);
  // The region corner (3,2) is parent pixel 23, and region (3,2) is parent (6,4), so 46.
  EXPECT_EQ(*region(0, 0), 2 * 10 + 3);
  EXPECT_EQ(*region(3, 2), 4 * 10 + 6);
  // Past the rectangle the parent's own pixels show, then its clamped border.
  EXPECT_EQ(*region(-1, 3), 5 * 10 + 2);
  // Nearest parent edges: 2 rows above, 3 columns left, right and rows below.
  EXPECT_EQ(region.getBorder(), parent.getBorder() + 2);
  // Both far corners of the region's border lie beyond the parent's border and clamp to the
  // parent's first pixel, 0, and last pixel, 7 * 10 + 9.
  EXPECT_EQ(*region(-region.getBorder(), -region.getBorder()), 0);
  EXPECT_EQ(*region(3 + region.getBorder(), 2 + region.getBorder()), 79);
  // One full channel keeps pixels adjacent within a row. Rows, however, lie 10 pixels apart while
  // the region is 4 wide, so the view is not scanline sequential.
  EXPECT_TRUE(region.isContiguous());
  EXPECT_FALSE(region.isScanlineSequential());
  *region(1, 1) = 200;
  // Region (1,1) is parent (4,3), index 34, so writes go straight to the parent's buffer.
  EXPECT_EQ(image->getData()[3 * 10 + 4], 200);
  // A view of a view moves on from the first one's corner.
  EXPECT_EQ(*ImageIndexer<unsigned char>(region, ImageRect{1, 1, 2, 2})(0, 0), 200);
}

// A rectangle reaching past the right edge (7 + 4 > 10) or starting at a negative x fails an
// assertion mentioning clipRect.
TEST(ImageIndexerDeathTest, ARegionViewPastTheParentIsAProgrammingError) {
  const ImageIndexer<unsigned char> parent(makeNumberedImage<unsigned char>(10, 8));
  EXPECT_DEATH(ImageIndexer<unsigned char>(parent, ImageRect{7, 0, 4, 3}), "use clipRect");
  EXPECT_DEATH(ImageIndexer<unsigned char>(parent, ImageRect{-1, 0, 4, 3}), "use clipRect");
}

// With the ownership flag false the image uses the given buffer in place and leaves it intact when
// destroyed. Row 1 starts 2 × 3 bytes in.
TEST(ImageIndexerTest, ImagesOwnAllocatedAndHandedOverBuffersButNotWrappedOnes) {
  unsigned char wrapped[2 * 2 * 3] = {};
  {
    PlainImage<unsigned char> image(2, 2, 3, wrapped, false);
    image.getData()[5] = 7;
    EXPECT_EQ(image.getData(), wrapped);
    EXPECT_EQ(image.getRowPointer(1), wrapped + 6);
  }
  EXPECT_EQ(wrapped[5], 7);
  // Deleted with delete[] by the image; the leak checker of the sanitizer build sees a miss.
  PlainImage<unsigned char> handedOver(2, 2, 3, new unsigned char[12], true);
  // The data size is 2 × 2 × 3 bytes.
  EXPECT_EQ(handedOver.getDataSize(), 12);
}

}  // namespace
}  // namespace algotest
