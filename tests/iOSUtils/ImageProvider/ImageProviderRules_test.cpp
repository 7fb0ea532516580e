// The provider base's rules: provider choice, the memory rule, tile helpers, orientation codes,
// metadata updates.
#include <gtest/gtest.h>

#include <fstream>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"

namespace image_provider_test {
namespace {

using platform::PropertyList;

// Only the text after the last path component's final dot decides, and case does not matter:
// "draw" and "withdraw" have no dot, a ".raw" folder or a middle ".raw" extension is ignored, and
// "rawx" is a different ending.
TEST(ImageTiles, RawEndingsAreTheLastComponentsExtension) {
  for (const auto& [path, raw] : std::vector<std::pair<std::string, bool>>{
           {"/photos/IMG_1.CR2", true}, {"/photos/img_1.nef", true}, {"a.dng", true}, {"x.Rw2", true},
           {"/photos/draw", false}, {"/photos/withdraw", false}, {"/raw.folder/picture.jpg", false},
           {"/photos/picture.raw.png", false}, {"/photos/picture.rawx", false}}) {
    EXPECT_EQ(image_tiles::isRawFormat(path), raw) << path;
  }
}

TEST(ImageTiles, TileCountsAndTurns) {
  // The count is not the side divided by 512 rounded up: 512 fits in one tile and 1023 needs two,
  // but 1024 already needs three.
  for (const auto& [side, tiles] : std::vector<std::pair<int, int>>{{1, 1}, {512, 1}, {513, 2}, {1023, 2}, {1024, 3}}) {
    EXPECT_EQ(image_tiles::tileCount(side), tiles) << side;
  }
  constexpr int KSide = 4;
  // Four bytes per pixel; byte i holds i, and all 64 bytes stay below 256, so every byte is
  // distinct and any misplaced byte changes the comparison.
  std::vector<uint8_t> square(KSide * KSide * 4);
  for (size_t i = 0; i < square.size(); ++i) square[i] = static_cast<uint8_t>(i);
  auto turnedBy = [&](int turns) {
    std::vector<uint8_t> copy = square;
    image_tiles::rotateArray(copy.data(), KSide, turns);
    return copy;
  };
  // Turns are taken modulo four, negative counts included: four turns change nothing, and five
  // turns and minus three turns both equal one.
  EXPECT_EQ(turnedBy(4), square);
  EXPECT_EQ(turnedBy(5), turnedBy(1));
  EXPECT_EQ(turnedBy(1), turnedBy(-3));
  // A quarter turn clockwise: (y, x) takes (n - 1 - x, y); three quarters undo one.
  const std::vector<uint8_t> quarter = turnedBy(1);
  for (int y = 0; y < KSide; ++y) {
    for (int x = 0; x < KSide; ++x) {
      // Only the first byte of each pixel is compared, which is enough because every byte differs;
      // with n = 4, pixel (0, 0) of the result must be the source pixel in row 3, column 0.
      EXPECT_EQ(quarter[(y * KSide + x) * 4], square[((KSide - 1 - x) * KSide + y) * 4]);
    }
  }
  std::vector<uint8_t> back = quarter;
  // Three more quarter turns make four in all, so the original must come back exactly.
  image_tiles::rotateArray(back.data(), KSide, 3);
  EXPECT_EQ(back, square);
}

TEST(ImageTiles, RgbWideningAndPackingInPlace) {
  // Two rows of two RGB pixels, each row 6 colour bytes followed by 2 spare bytes, fill the same
  // 16 bytes that the widened RGBA result occupies; widening works in place and sets every alpha
  // to 255.
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  image_tiles::RGBtoRGBA(rows.data(), 2, 2, 0);
  EXPECT_EQ(rows, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
  // Packing the four pixels back moves the colour bytes to the front 12; whatever is left in the
  // last four bytes is not checked.
  image_tiles::RGBAtoRGB(rows.data(), 4);
  EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + 12),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ImageProviderOrientation, ConversionTables) {
  // convertFileExifOrient takes a zero-based index and convertExifOrientation the same value plus
  // one, and both must give the same code: index 3 and EXIF value 4 both give 2.
  const int exifToCode[] = {0, 0, 2, 2, 3, 3, 1, 1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ImageProvider::convertFileExifOrient(i), exifToCode[i]);
    EXPECT_EQ(ImageProvider::convertExifOrientation(i + 1), exifToCode[i]);
  }
  // Any index outside 0 to 7 falls back to code 0, and so does EXIF value 0.
  for (int outside : {-1, 8, 100}) EXPECT_EQ(ImageProvider::convertFileExifOrient(outside), 0);
  EXPECT_EQ(ImageProvider::convertExifOrientation(0), 0);
  EXPECT_EQ(ImageProvider::convertUIImageOrientation(2), 3);
  EXPECT_EQ(ImageProvider::convertUIImageOrientation(5), 0);
  EXPECT_EQ(ImageProvider::convertOrientation(2), 1);
  EXPECT_EQ(ImageProvider::convertToUIImageOrientation(1), 3);
  EXPECT_EQ(ImageProvider::convertToUIImageOrientation(4), 1);
}

class MemoryRule : public ProviderTest {
 protected:
  // Sets the environment's limits, runs optimizeForMemory on a provider of the given size and
  // checks each result it leaves. An unchanged size means no reduction, so the selected size stays
  // default. A refusal leaves an error text and makes splitImage return -1.
  void expectRule(float megapixels, double memoryMiB, ImageSize source, ImageSize expected, bool refused = false) {
    m_environment.megapixels = megapixels;
    m_environment.memoryMiB = memoryMiB;
    ImageProvider provider;
    provider.setOriginalSize(source);
    provider.optimizeForMemory();
    const bool reduced = !(expected == source);
    EXPECT_EQ(provider.optimizedSize(), expected);
    EXPECT_EQ(provider.needToOptimizeForOpening(), reduced);
    EXPECT_EQ(provider.selectedSize(), reduced ? expected : ImageSize{});
    EXPECT_EQ(provider.errorString().empty(), !refused);
    if (refused) {
      EXPECT_EQ(provider.splitImage(), -1);
    }
  }
};

TEST_F(MemoryRule, MegapixelLimit) {
  // 6000 x 4000 is 24 megapixels, so each side scales by the square root of 12/24, which is
  // 0.7071: 4242.6 rounds to 4243 and 2828.4 to 2828, and their product of 11,999,204 stays under
  // the limit.
  expectRule(12, 0, {6000, 4000}, {4243, 2828});
  // 4032 x 3024 is 12.19 megapixels; scaling by 0.9921 lands exactly on 4000 x 3000, which is 12.0
  // megapixels.
  expectRule(12, 0, {4032, 3024}, {4000, 3000});
  // A limit of exactly 36 counts as 36.3.
  expectRule(36, 0, {7360, 4912}, {7360, 4912});
  // The limit is read when optimizeForMemory runs, so setting it after the size is enough;
  // memoryMiB is still 0 from the last expectRule call. scale() reports the reduced width over the
  // original width.
  ImageProvider provider;
  provider.setOriginalSize({6000, 4000});
  m_environment.megapixels = 12;
  provider.optimizeForMemory();
  EXPECT_FLOAT_EQ(provider.scale(), 4243.0f / 6000.0f);
}

// Shapes far below the megapixel count are still reduced when their tile count exceeds what the
// limit allows; here only the width shrinks, because the one-pixel height stays one.
TEST_F(MemoryRule, MegapixelLimitAlsoCountsTiles) {
  // 0.3 megapixels allow three tiles: a 2000 x 1 strip (0.002 megapixels) needs four.
  expectRule(0.3f, 0, {2000, 1}, {1534, 1});
  // A strip of one tile row across the widest grid: 0.26 megapixels, 512 tiles; 12 megapixels
  // allow 92.
  expectRule(12, 0, {261633, 1}, {47013, 1});
  // Ordinary shapes at the limit keep the limit's size.
  expectRule(12, 0, {12000, 1000}, {12000, 1000});
}

TEST_F(MemoryRule, FreeMemoryInTiles) {
  // The editor holds no picture, so the budget is the free memory / 1.5 in 1 MiB tiles.
  expectRule(0, 48 * 1.5, {4000, 3000}, {4000, 3000});
  // 47.9 leaves 47 whole tiles, one short of the 48 needed, so the picture is reduced; both sides
  // scale by the same 0.894 (3576/4000 = 2682/3000), which keeps 4:3.
  expectRule(0, 47.9 * 1.5, {4000, 3000}, {3576, 2682});
  // 30 tiles give 3065 x 2298, about 0.766 of each side, again keeping the ratio.
  expectRule(0, 30 * 1.5, {4000, 3000}, {3065, 2298});
}

TEST_F(MemoryRule, RefusesWhatNoGridHolds) {
  // Less than one tile of memory; and a strip too long for 512 tiles at any megapixel count.
  expectRule(0, 1.0, {4000, 3000}, {4000, 3000}, true);
  expectRule(40, 0, {1000000, 20}, {1000000, 20}, true);
  // Sides a header may state beyond any grid, with and without a limit: no tile count overflows.
  for (const float megapixels : {0.0f, 12.0f}) {
    // 4096 MiB would hold any ordinary picture, so only the stated size itself can cause the
    // refusal here.
    expectRule(megapixels, 4096, {2147483647, 2147483647}, {2147483647, 2147483647}, true);
    // 261634 is one pixel wider than the 261633 strip that needed the widest grid of 512 tiles, so
    // even 100 rows have no grid.
    expectRule(megapixels, 4096, {261634, 100}, {261634, 100}, true);
  }
  // A zero size changes nothing.
  ImageProvider provider;
  provider.optimizeForMemory();
  EXPECT_EQ(provider.optimizedSize(), ImageSize{});
  EXPECT_FALSE(provider.needToOptimizeForOpening());
}

TEST_F(MemoryRule, DiskCheckCountsTwoAndAHalfMiBPerTileOfTheSelectedSize) {
  constexpr uint64_t KMiB = 1 << 20;
  // 4000 x 3000 is 8 x 6 = 48 tiles: 120 MiB. The disk must hold more than that.
  for (const auto& [freeBytes, enough] : {std::pair{120 * KMiB + 1, true}, {120 * KMiB, false}}) {
    m_environment.freeDiskBytes = freeBytes;
    ImageProvider provider;
    // The check counts the selected size, not the original one; no original size is set at all.
    provider.setSelectedSize({4000, 3000});
    // Exactly 120 MiB is not enough, because the check is strict; on failure the storage text
    // becomes the error.
    EXPECT_EQ(provider.isEnoughFreeSpaceOnDisk(), enough) << freeBytes;
    EXPECT_EQ(provider.errorString(), enough ? "" : ImageProvider::KNotEnoughStorageText);
  }
}

TEST(ImageProviderSaving, OutputSizesOfferedForSaving) {
  const ImageSize size{4000, 3000};
  // Option 0 halves each side. Options 1 and 2 scale by the float constants 0.65f and 0.85f
  // widened to double, which are not exactly 0.65 and 0.85, so the expected sizes are built the
  // same way.
  EXPECT_EQ(ImageProvider::calcNewSize(0, size), (ImageSize{2000, 1500}));
  EXPECT_EQ(ImageProvider::calcNewSize(1, size), (ImageSize{4000 * double(0.65f), 3000 * double(0.65f)}));
  EXPECT_EQ(ImageProvider::calcNewSize(2, size), (ImageSize{4000 * double(0.85f), 3000 * double(0.85f)}));
  // An option outside 0 to 2, such as 7, gives the same half size as option 0.
  EXPECT_EQ(ImageProvider::calcNewSize(7, size), (ImageSize{2000, 1500}));
}

TEST_F(MemoryRule, ScaleFactorIsTwoOnlyForAScreenOfScaleTwoAndIsDecidedOnce) {
  // Each child decides it first for its own screen, whatever this process decided before: the
  // decision is made once per process.
  // Threadsafe children start afresh: a plain fork of this process inherits its other threads' locks.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const double scale : {1.0, 3.0, 1.5}) {
    m_environment.screenScale = scale;
    // The child's answer leaves it only through its exit code, 0 when getScaleFactor returned 1;
    // scales of 1, 3 and 1.5 all give 1, so only a scale of exactly two gives 2.
    EXPECT_EXIT(std::exit(ImageProvider::getScaleFactor() == 1.0f ? 0 : 1), testing::ExitedWithCode(0), "") << scale;
  }
  // A screen of scale two decides 2, and a later change of the screen's scale changes nothing.
  m_environment.screenScale = 2;
  // Inside the child the screen switches to scale 1 after the first call, so a second answer of 2
  // shows that the first decision is kept.
  EXPECT_EXIT(
      {
        const float first = ImageProvider::getScaleFactor();
        m_environment.screenScale = 1;
        std::exit(first == 2.0f && ImageProvider::getScaleFactor() == 2.0f ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(MemoryRule, ProviderChoiceBySignature) {
  // Neighbouring cases differ in few bytes: only the two listed fourth bytes after the shared
  // three-byte start choose JPG, and a JPG or PNG signature cut one byte short falls back to
  // UIImage.
  const std::vector<std::pair<std::vector<uint8_t>, ImageProvider::Kind>> cases = {
      {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, ImageProvider::Kind::JPG},
      {{0xFF, 0xD8, 0xFF, 0xE1}, ImageProvider::Kind::JPG},
      {{0xFF, 0xD8, 0xFF, 0xEE}, ImageProvider::Kind::UIImage},
      {{'I', 'I', 0x2A, 0}, ImageProvider::Kind::TIFF},
      {{'M', 'M', 0, 0x2A}, ImageProvider::Kind::TIFF},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ImageProvider::Kind::PNG},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, ImageProvider::Kind::UIImage},
      {{0xFF, 0xD8, 0xFF}, ImageProvider::Kind::UIImage},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string path = file("signature" + std::to_string(i));
    writeFile(path, cases[i].first);
    EXPECT_EQ(ImageProvider::properImageProviderWithFileName(path), cases[i].second) << i;
  }
  // A file that cannot be read also gives UIImage, while a raw ending decides Raw from the name
  // alone, since photo.nef is never written.
  EXPECT_EQ(ImageProvider::properImageProviderWithFileName(file("missing")), ImageProvider::Kind::UIImage);
  EXPECT_EQ(ImageProvider::properImageProviderWithFileName(file("photo.nef")), ImageProvider::Kind::Raw);
}

TEST(FileInfo, EntryForAFile) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("Holiday.Photo.jpeg");
  writeFile(path, {1, 2, 3});
  const FileInfo info = FileInfo::forFile(path);
  // The extension comes from the last dot and is upper-cased, so "Holiday.Photo.jpeg" gives JPEG.
  EXPECT_EQ(info.fileExtension, "JPEG");
  EXPECT_EQ(info.thumbnailName, "");
  EXPECT_FALSE(info.thumbnailExists);
  ASSERT_TRUE(info.attributes);
  // The size attribute counts the three bytes that were written.
  EXPECT_EQ((*info.attributes)[FileInfo::KFileSizeKey].intValue(), 3);
  EXPECT_TRUE(info.modificationDate);
  EXPECT_EQ(info.description(), "Filename- " + path + "\n");
  // A file that does not exist gives an entry with no attributes.
  EXPECT_FALSE(FileInfo::forFile(folder.file("none.png")).attributes);
}

TEST(ImageMetaData, UpdatesThePartsForASave) {
  namespace keys = ImageMetaDataKeys;
  PropertyList m = PropertyList::dictionary();
  PropertyList tiff = PropertyList::dictionary();
  tiff.set(keys::KSoftware, PropertyList::string("Camera 1.0"));
  m.set(keys::KTIFFDictionary, tiff);
  ImageMetaData::updatePart(0x4004, &m, 640, 480, "Mendora");
  EXPECT_EQ(m[keys::KTIFFDictionary][keys::KSoftware].stringValue(), "Camera 1.0, Mendora");
  EXPECT_EQ(m[keys::KTIFFDictionary][keys::KCompression].intValue(), 5);
  EXPECT_TRUE(isExifDateTime(m[keys::KTIFFDictionary][keys::KDateTime].stringValue()));
  EXPECT_EQ(m[keys::KPixelWidth].intValue(), 640);
  EXPECT_EQ(m[keys::KOrientation].intValue(), 1);
  // A second update finds the name already present and does not append it again, so saving twice
  // leaves a single copy.
  ImageMetaData::updatePart(0x4004, &m, 640, 480, "Mendora");
  EXPECT_EQ(m[keys::KTIFFDictionary][keys::KSoftware].stringValue(), "Camera 1.0, Mendora");

  // 0x4008 with an EXIF dictionary: top level, EXIF and a new PNG dictionary, no TIFF one.
  PropertyList withExif = PropertyList::dictionary();
  withExif.set(keys::KExifDictionary, PropertyList::dictionary());
  ImageMetaData::updatePart(0x4008, &withExif, 300, 200, "Mendora");
  EXPECT_EQ(withExif[keys::KExifDictionary][keys::KPixelYDimension].intValue(), 200);
  EXPECT_EQ(withExif[keys::KPNGDictionary][keys::KSoftware].stringValue(), "Mendora");
  EXPECT_FALSE(withExif.contains(keys::KTIFFDictionary));

  // 0x4006 on bare metadata creates both dictionaries; an empty software text becomes the name.
  PropertyList bare = PropertyList::dictionary();
  ImageMetaData::updatePart(0x4006, &bare, 1, 1, "Mendora");
  EXPECT_TRUE(bare.contains(keys::KTIFFDictionary) && bare.contains(keys::KExifDictionary));
  EXPECT_EQ(bare[keys::KTIFFDictionary][keys::KSoftware].stringValue(), "Mendora");
  // A null metadata pointer is accepted, and the call must simply return; likewise, copying absent
  // metadata gives no dictionary.
  ImageMetaData::updatePart(0x4006, nullptr, 1, 1, "Mendora");
  EXPECT_FALSE(ImageMetaData::createDictionaryCopy(std::nullopt));
}

TEST(ImageMetaData, EmbeddedMetadataReadsBack) {
  namespace keys = ImageMetaDataKeys;
  const Picture picture = smoothPicture(16, 8);
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("plain.jpg");
  writeJpeg(path, picture);
  std::ifstream input(path, std::ios::binary);
  const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  // With no metadata to add, the JPEG bytes come back unchanged.
  EXPECT_EQ(ImageMetaData::addMetaData(std::nullopt, jpeg), jpeg);

  PropertyList m = PropertyList::dictionary();
  m.set(keys::KOrientation, PropertyList::integer(6));
  ImageMetaData::updatePart(0x4006, &m, 16, 8, "Mendora");
  // updatePart resets the orientation to 1, as the previous test shows, so 6 is set again
  // afterwards to check that a non-default value survives embedding and reading back.
  m.set(keys::KOrientation, PropertyList::integer(6));
  const std::vector<uint8_t> tagged = ImageMetaData::addMetaData(m, jpeg);
  const auto properties = ImageMetaData::loadImageMetaData(tagged.data(), tagged.size());
  ASSERT_TRUE(properties);
  EXPECT_EQ((*properties)[keys::KPixelWidth].intValue(), 16);
  EXPECT_EQ((*properties)[keys::KOrientation].intValue(), 6);
  EXPECT_EQ((*properties)[keys::KTIFFDictionary][keys::KSoftware].stringValue(), "Mendora");
  EXPECT_EQ((*properties)[keys::KExifDictionary][keys::KPixelXDimension].intValue(), 16);
  // The picture itself is untouched.
  writeFile(folder.file("tagged.jpg"), tagged);
  // Both files decode with no pixel difference, which shows that embedding changed only the
  // metadata.
  EXPECT_EQ(largestDifference(decodeWithPlatformImage(folder.file("tagged.jpg")), decodeWithPlatformImage(path)), 0);
}

}  // namespace
}  // namespace image_provider_test
