// Saving the editor's picture through the JPEG and PNG providers: progress, the library file,
// memory saves and encoder errors.
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "platform/PhotoLibrary.h"
#include "platform/PlatformImage.h"

namespace image_provider_test {
namespace {

class Saving : public LibraryProviderTest {
 protected:
  // Each test starts with the editor holding a 300 x 1000 picture opened from a PNG, checked to be
  // exact here before any save. The savers below are built without a file, so what they write is
  // the editor's picture.
  void SetUp() override {
    LibraryProviderTest::SetUp();
    if (HasFatalFailure()) return;
    m_picture = smoothPicture(300, 1000);
    writePicturePng(file("source.png"), m_picture);
    PNGImageProvider source(FileInfo::forFile(file("source.png")));
    ASSERT_EQ(source.splitImage(), 0);
    ASSERT_EQ(openInEditor(*source.imageSplit()).rgba, m_picture.rgba);
  }
  Picture m_picture;
  // Collects each progress value and completion text a save reports; an empty completion text
  // marks success and a non-empty one marks failure.
  RecordingSavingDelegate m_delegate;
};

TEST_F(Saving, JpegLibrarySaveReportsProgressWritesOneFileWithMetadata) {
  JPGImageProvider saver;
  saver.setSavingDelegate(&m_delegate);
  // The metadata the opened picture came with (here: none of its own parts yet).
  saver.setInputMetaData(platform::PropertyList::dictionary());
  saver.saveImageWithWidth(-1, 7);
  // The JPEG save reports 100 twice, and exactly one completion with an empty text marks success.
  EXPECT_EQ(m_delegate.progressValues, (std::vector<int>{12, 50, 62, 100, 100}));
  EXPECT_EQ(m_delegate.completions, std::vector<std::string>{""});
  const auto files = libraryFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "IMG_0001.jpg");
  // JPEG is lossy, so a largest difference of up to 8 is allowed.
  EXPECT_LE(largestDifference(decodeWithPlatformImage(files[0].string()), m_picture), 8);
  const auto properties = ImageMetaData::loadImageMetaDataUsingURL(files[0].string());
  ASSERT_TRUE(properties);
  // The EXIF width of 300 shows that the metadata was filled in for the saved picture even though
  // the input metadata was empty.
  EXPECT_EQ((*properties)[ImageMetaDataKeys::KExifDictionary][ImageMetaDataKeys::KPixelXDimension].intValue(), 300);
  EXPECT_EQ((*properties)[ImageMetaDataKeys::KTIFFDictionary][ImageMetaDataKeys::KSoftware].stringValue(), "Mendora");
}

TEST_F(Saving, PngLibrarySaveIsExactEightBitRgb) {
  PNGImageProvider saver;
  saver.setSavingDelegate(&m_delegate);
  saver.saveImageWithWidth(-1, -1);
  EXPECT_EQ(m_delegate.progressValues, (std::vector<int>{12, 17, 50, 62, 67, 100, 100}));
  EXPECT_EQ(m_delegate.completions, std::vector<std::string>{""});
  const auto files = libraryFiles();
  ASSERT_EQ(files.size(), 1u);
  std::ifstream input(files[0], std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  // The offsets follow the PNG layout: 8 signature bytes, then the first chunk's 4-byte length and
  // 4-byte type, then IHDR's 4-byte width and height. That puts bit depth at 24, colour type at 25
  // and the interlace method at 28.
  ASSERT_GT(bytes.size(), 29u);
  EXPECT_EQ(bytes[24], 8);  // bit depth
  EXPECT_EQ(bytes[25], 2);  // RGB
  EXPECT_EQ(bytes[28], 0);  // not interlaced
  // A lossless save must give the picture back byte for byte.
  EXPECT_EQ(decodeWithPlatformImage(files[0].string()).rgba, m_picture.rgba);
}

TEST_F(Saving, TiffSaveHasItsTagsProgressPerRowAndReopensExactly) {
  for (const bool lowMemory : {false, true}) {
    SCOPED_TRACE(lowMemory ? "through the save file" : "in memory");
    // Below one and a half raw pictures of free memory the encoded file goes through save.dat.
    m_environment.memoryMiB = lowMemory ? 0.5 : 4096;
    // The loop saves twice, so the first pass's file is removed to leave exactly one file per
    // pass.
    for (const auto& old : libraryFiles()) std::filesystem::remove(old);
    RecordingSavingDelegate delegate;
    TIFFImageProvider saver;
    saver.setSavingDelegate(&delegate);
    // Only the low-memory pass sets a DPI, so the resolution tags read 300 x 150 there and the
    // default 72 otherwise.
    if (lowMemory) saver.setDPIsize({300, 150});
    saver.saveImageWithWidth(-1, -1);
    std::vector<int> rows;
    // One progress report per row, as the integer percentage of rows done before it: rows 0 to 9
    // all report 0 and the last row reports 99, so 100 is never reported.
    for (int y = 0; y < 1000; ++y) rows.push_back(y * 100 / 1000);
    EXPECT_EQ(delegate.progressValues, rows);
    EXPECT_EQ(delegate.completions, std::vector<std::string>{""});
    const auto files = libraryFiles();
    ASSERT_EQ(files.size(), 1u);
    TIFF* tiff = TIFFOpen(files[0].c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    uint32_t rowsPerStrip = 0;
    uint16_t compression = 0, samples = 0, bits = 0, orientation = 0, unit = 0, extraCount = 0;
    uint16_t* extra = nullptr;
    float xResolution = 0, yResolution = 0;
    char *software = nullptr, *date = nullptr;
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution);
    TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    TIFFGetField(tiff, TIFFTAG_SOFTWARE, &software);
    TIFFGetField(tiff, TIFFTAG_DATETIME, &date);
    EXPECT_EQ(TIFFNumberOfStrips(tiff), 2u);
    // 512 rows per strip puts the 1000 rows into two strips, the second holding 488.
    EXPECT_EQ(rowsPerStrip, 512u);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(orientation, ORIENTATION_TOPLEFT);
    EXPECT_EQ(unit, RESUNIT_INCH);
    EXPECT_EQ(xResolution, lowMemory ? 300.0f : 72.0f);
    EXPECT_EQ(yResolution, lowMemory ? 150.0f : 72.0f);
    ASSERT_EQ(extraCount, 1);
    EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);
    EXPECT_STREQ(software, "Mendora");
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(isExifDateTime(date)) << date;
    TIFFClose(tiff);
    EXPECT_EQ(decodeWithPlatformImage(files[0].string()).rgba, m_picture.rgba);
  }
}

TEST_F(Saving, MemorySaveAtAnotherSize) {
  JPGImageProvider saver;
  saver.setSavingDelegate(&m_delegate);
  // Saving to memory at 150 x 500 halves the 300 x 1000 picture; the bytes are returned, the
  // delegate gets progress but no completion, and nothing reaches the library.
  const auto bytes = saver.saveToMemoryWithWidth(150, 500);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(m_delegate.progressValues, (std::vector<int>{25, 100}));
  EXPECT_TRUE(m_delegate.completions.empty());
  const auto header = platform::PlatformImage::readHeader(bytes->data(), bytes->size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 150);
  EXPECT_EQ(header->pixelHeight, 500);
  EXPECT_TRUE(libraryFiles().empty());
}

TEST_F(Saving, EncoderErrorEndsWithOneFailedCompletion) {
  JPGImageProvider jpeg;
  PNGImageProvider png;
  for (ImageProvider* saver : std::initializer_list<ImageProvider*>{&jpeg, &png}) {
    RecordingSavingDelegate delegate;
    saver->setSavingDelegate(&delegate);
    // An empty picture: both libraries refuse a zero width when the header is written.
    saver->saveImageWithWidth(0, 10);
    ASSERT_EQ(delegate.completions.size(), 1u) << saver->saveExtension();
    EXPECT_FALSE(delegate.completions[0].empty());
    // The memory save reports the same failure by returning nothing.
    EXPECT_FALSE(saver->saveToMemoryWithWidth(0, 10));
  }
  EXPECT_TRUE(libraryFiles().empty());
}

TEST_F(Saving, ShareFilesCarryTheUpdatedExifBlock) {
  // The open picture's EXIF block says "turned"; the share file's pixels are upright.
  const std::string source = file("turned.jpg");
  writeJpeg(source, smoothPicture(40, 30), 6);
  JPGImageProvider opened(FileInfo::forFile(source));
  JPGImageProvider saver;
  saver.setSavingDelegate(&m_delegate);
  // copyExif takes over the opened file's EXIF block; the share file carries it with the
  // orientation rewritten to 1.
  saver.copyExif(&opened);
  const auto path = saver.saveToTempFileWithWidth(150, 500);
  ASSERT_TRUE(path);
  // The share file lands at a fixed name under the test's state folder.
  EXPECT_EQ(*path, file("state") + "/mendora/tmp/share.jpg");
  EXPECT_EQ(m_delegate.progressValues, (std::vector<int>{25, 100}));
  const auto header = platform::PlatformImage::readHeader(*path);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 150);
  EXPECT_EQ(header->exifOrientation, 1);

  m_delegate.progressValues.clear();
  // saveToFile is static and reports to no delegate, so clearing the progress first shows that it
  // reports none.
  const auto own = JPGImageProvider::saveToFile();
  ASSERT_TRUE(own);
  EXPECT_LE(largestDifference(decodeWithPlatformImage(*own), m_picture), 8);
  EXPECT_TRUE(m_delegate.progressValues.empty());

  PNGImageProvider pngSaver;
  // The PNG temporary file is lossless, so its pixels match exactly.
  const auto png = pngSaver.saveToTempFile();
  ASSERT_TRUE(png);
  EXPECT_EQ(decodeWithPlatformImage(*png).rgba, m_picture.rgba);
}

}  // namespace
}  // namespace image_provider_test
