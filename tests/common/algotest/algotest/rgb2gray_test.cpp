// Grey conversion: the integer weights, 3- and 4-channel sources, views, and thread counts.
#include "algotest/algotest/rgb2gray.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"

namespace algotest {
namespace {

// One input colour and the grey value it must convert to.
struct ColourCase {
  unsigned char red, green, blue;
  int grey;
};

// Lets gtest name a failing case by its colour, with the bytes printed as numbers.
void PrintTo(const ColourCase& colour, std::ostream* out) {
  *out << "rgb(" << int(colour.red) << "," << int(colour.green) << "," << int(colour.blue) << ")";
}

class Rgb2GrayColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Rgb2GrayColourTest, TruncatesTheWeightedSumAndIgnoresAlpha) {
  const ColourCase colour = GetParam();
  // The same colour is checked as an RGB and as an RGBA source.
  for (int channels : {3, 4}) {
    PlainImage<unsigned char> source(2, 1, channels);
    for (int x = 0; x < 2; ++x) {
      unsigned char* pixel = source.getRowPointer(0) + channels * x;
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      // The two pixels differ only in alpha, 0 and 255, so matching greys show that alpha is
      // ignored.
      if (channels == 4) pixel[3] = static_cast<unsigned char>(x * 255);
    }
    PlainImage<unsigned char> grey(2, 1, 1);
    ImageIndexer<unsigned char> dst = grey.getIndexer();
    rgb2gray(dst, source.getIndexer(), 1);
    EXPECT_EQ(grey.getData()[0], colour.grey) << channels << " channels";
    EXPECT_EQ(grey.getData()[1], colour.grey) << channels << " channels";
  }
}

// The primaries give 76 + 149 + 29 = 254 but white gives 255, so the weighted sum is truncated
// once, not each channel's share; a blue of 8 alone truncates to 0.
INSTANTIATE_TEST_SUITE_P(Colours, Rgb2GrayColourTest,
                         ::testing::Values(ColourCase{255, 255, 255, 255}, ColourCase{255, 0, 0, 76},
                                           ColourCase{0, 255, 0, 149}, ColourCase{0, 0, 255, 29},
                                           ColourCase{0, 0, 0, 0}, ColourCase{10, 20, 30, 18},
                                           ColourCase{0, 0, 8, 0}));

// Seeding with 7 on every call makes each call with the same size give the same image.
ref_ptr<PlainImage<unsigned char>> makeNoise(int width, int height, int channels) {
  ref_ptr<PlainImage<unsigned char>> image(new PlainImage<unsigned char>(width, height, channels));
  sysutils::seedRandom(7);
  for (int i = 0; i < image->getDataSize(); ++i) image->getData()[i] = static_cast<unsigned char>(sysutils::random());
  return image;
}

// Converts into a fresh one-channel image and returns its bytes so runs with different thread
// counts can be compared.
std::vector<unsigned char> greyWithThreads(const ImageIndexer<unsigned char>& source, int threads) {
  PlainImage<unsigned char> grey(source.getWidth(), source.getHeight(), 1);
  ImageIndexer<unsigned char> dst = grey.getIndexer();
  rgb2gray(dst, source, threads);
  return std::vector<unsigned char>(grey.getData(), grey.getData() + grey.getDataSize());
}

TEST(Rgb2GrayTest, EveryThreadCountGivesTheSameImage) {
  // 23 rows do not split evenly into 4 bands; 40 threads leave some bands empty.
  ref_ptr<PlainImage<unsigned char>> source = makeNoise(37, 23, 4);
  const std::vector<unsigned char> single = greyWithThreads(source->getIndexer(), 1);
  // Thread counts of 0 and 40 must still give the single-threaded result.
  for (int threads : {4, 0, 40}) EXPECT_EQ(greyWithThreads(source->getIndexer(), threads), single) << threads;
}

// Both views below are checked against the plain single-threaded conversion of the same pixels.
TEST(Rgb2GrayTest, ViewsThatAreNotContiguousConvertPixelByPixel) {
  ref_ptr<PlainImage<unsigned char>> source = makeNoise(9, 6, 4);
  const std::vector<unsigned char> expected = greyWithThreads(source->getIndexer(), 1);

  // The same colours seen as a 3-channel view of the RGBA pixels.
  EXPECT_EQ(greyWithThreads(ImageIndexer<unsigned char>(*source, 32, 0, 3), 4), expected);

  // Grey written into the alpha channel of another RGBA image.
  PlainImage<unsigned char> target(9, 6, 4);
  // A one-channel view starting at channel 3, so the grey lands in each target pixel's alpha byte.
  ImageIndexer<unsigned char> alpha(target, 32, 3, 1);
  rgb2gray(alpha, source->getIndexer(), 2);
  // Byte 4 * i + 3 is the alpha of pixel i.
  for (int i = 0; i < 9 * 6; ++i) ASSERT_EQ(target.getData()[4 * i + 3], expected[i]) << i;
}

TEST(Rgb2GrayDeathTest, PreconditionsStopTheProcess) {
  PlainImage<unsigned char> rgba(4, 4, 4);
  PlainImage<unsigned char> grey(4, 4, 1);
  PlainImage<unsigned char> smallGrey(4, 3, 1);
  PlainImage<unsigned char> twoChannels(4, 4, 2);
  ImageIndexer<unsigned char> greyIndexer = grey.getIndexer();
  ImageIndexer<unsigned char> smallIndexer = smallGrey.getIndexer();
  ImageIndexer<unsigned char> rgbaIndexer = rgba.getIndexer();
  // A destination one row short fails the size check.
  EXPECT_DEATH(rgb2gray(smallIndexer, rgba.getIndexer(), 1), "dst.hasSameDimensionsAs\\(src\\)");
  // A four-channel destination fails the one-channel check.
  EXPECT_DEATH(rgb2gray(rgbaIndexer, rgba.getIndexer(), 1), "dst.getNumChannels\\(\\) == 1");
  // A two-channel source fails the three-or-four-channel check.
  EXPECT_DEATH(rgb2gray(greyIndexer, twoChannels.getIndexer(), 1),
               "src.getNumChannels\\(\\) == 3 \\|\\| src.getNumChannels\\(\\) == 4");
}

}  // namespace
}  // namespace algotest
