// The EXIF block: orientation, the entries an edit rewrites, and writing the block into JPEG files.
#include "libexif/ExifBlock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tests/common/libexif/ExifBlockTestApi.h"
#include "tests/common/libexif/ExifTestFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using exiftest::entryNumber;
using exiftest::ExifBuilder;
using testsupport::readFileBytes;
using testsupport::TemporaryFolder;

// The writer's own files start with the start-of-image marker and an 18-byte JFIF APP0 segment.
constexpr size_t KWriterHeaderSize = 20;

// Returns head followed by tail from index tailFrom on; head is taken by value, so the caller's
// vector is left as it was.
std::vector<unsigned char> concat(std::vector<unsigned char> head, const std::vector<unsigned char>& tail,
                                  size_t tailFrom) {
  head.insert(head.end(), tail.begin() + static_cast<long>(tailFrom), tail.end());
  return head;
}

// The block's copy as addExifToFileBuffer makes it: SOI, APP1 marker, length and encoded copy.
std::vector<unsigned char> app1Segment(ExifBlock& block) {
  // With no input buffer the call yields only the block's own segment; the test takes a copy and
  // releases the returned memory with free.
  void* segment = nullptr;
  unsigned long size = 0;
  block.addExifToFileBuffer(nullptr, 0, &segment, size);
  std::vector<unsigned char> bytes(static_cast<unsigned char*>(segment), static_cast<unsigned char*>(segment) + size);
  std::free(segment);
  return bytes;
}

// Returns the entry's raw bytes as text, or "<missing>" when the directory has no such entry.
std::string entryText(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
  return entry ? std::string(reinterpret_cast<const char*>(entry->data), entry->size) : "<missing>";
}

struct OrientationCase {
  unsigned short exifValue;
  ExifByteOrder order;
  int expected;
};

class ExifOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(ExifOrientation, ComesFromTheJpegFile) {
  TemporaryFolder folder;
  const std::string path = folder.file("photo.jpg");
  exiftest::writeJpeg(
      path, 16, 8, true,
      {ExifBuilder(GetParam().order).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, GetParam().exifValue).payload()});
  ExifBlock block;
  ASSERT_EQ(block.readFromFile(path.c_str()), 0);
  EXPECT_EQ(block.getOrientation(), GetParam().expected);
}

// The expected orientation is the EXIF value minus one, e.g. 6 gives 5, and both byte orders give
// the same result, as the two cases for 6 show.
INSTANTIATE_TEST_SUITE_P(
    EveryValue, ExifOrientation,
    testing::Values(OrientationCase{1, EXIF_BYTE_ORDER_INTEL, 0}, OrientationCase{2, EXIF_BYTE_ORDER_MOTOROLA, 1},
                    OrientationCase{3, EXIF_BYTE_ORDER_INTEL, 2}, OrientationCase{4, EXIF_BYTE_ORDER_MOTOROLA, 3},
                    OrientationCase{5, EXIF_BYTE_ORDER_INTEL, 4}, OrientationCase{6, EXIF_BYTE_ORDER_INTEL, 5},
                    OrientationCase{6, EXIF_BYTE_ORDER_MOTOROLA, 5}, OrientationCase{7, EXIF_BYTE_ORDER_MOTOROLA, 6},
                    OrientationCase{8, EXIF_BYTE_ORDER_INTEL, 7}));

TEST(ExifBlock, OrientationIsFoundInTheThumbnailDirectoryToo) {
  TemporaryFolder folder;
  const std::string path = folder.file("photo.jpg");
  // No JFIF header and the orientation only in IFD 1; the thumbnail keeps libexif from dropping
  // that directory when the block is read.
  exiftest::writeJpeg(
      path, 16, 8, false,
      {ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_1, EXIF_TAG_ORIENTATION, 8).withThumbnail().payload()});
  ExifBlock block;
  ASSERT_EQ(block.readFromFile(path.c_str()), 0);
  // Value 8 in IFD 1 gives 7, as it would in IFD 0.
  EXPECT_EQ(block.getOrientation(), 7);
}

TEST(ExifBlock, WithoutOrientationOrDataTheOrientationIsZeroWithoutAMessage) {
  TemporaryFolder folder;
  const std::string withExif = folder.file("exif.jpg");
  exiftest::writeJpeg(
      withExif, 16, 8, true,
      {ExifBuilder(EXIF_BYTE_ORDER_INTEL).setLong(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 16).payload()});
  ExifBlock block;
  ASSERT_EQ(block.readFromFile(withExif.c_str()), 0);
  // getOrientation must stay silent on stderr when the orientation entry is absent.
  testing::internal::CaptureStderr();
  EXPECT_EQ(block.getOrientation(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  const std::string plain = folder.file("plain.jpg");
  exiftest::writeJpeg(plain, 16, 8, true);
  ExifBlock empty;
  testing::internal::CaptureStderr();
  // A JPEG without EXIF data makes readFromFile fail with -1 and log why; getOrientation on that
  // block still gives 0.
  EXPECT_EQ(empty.readFromFile(plain.c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "prepareNewExifData: int ExifBlock::prepareNewExifData(): m_exif_data == NULL"),
            std::string::npos);
  EXPECT_EQ(empty.getOrientation(), 0);
}

TEST(ExifBlock, SetExifTagsRewritesTheCopyBigEndianAndLeavesTheDataRead) {
  ExifBuilder builder(EXIF_BYTE_ORDER_INTEL);
  builder.setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6)
      .setShort(EXIF_IFD_1, EXIF_TAG_ORIENTATION, 6)
      .setLong(EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH, 10)
      .setLong(EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH, 20)
      .setShort(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 10)
      .setShort(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, 20)
      .withThumbnail();
  std::vector<unsigned char> payload = builder.payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);

  // before and after bracket the call, so the stamp it writes can be checked to fall between them.
  const std::time_t before = std::time(nullptr);
  block.setExifTags(4000, 3000);
  const std::time_t after = std::time(nullptr);

  ExifData* copy = ExifBlockTestApi::copy(block);
  // The edited copy is written big-endian whatever order the read data had; here Intel became
  // Motorola.
  EXPECT_EQ(exif_data_get_byte_order(copy), EXIF_BYTE_ORDER_MOTOROLA);
  // Both orientation entries are reset to 1, and the image and pixel sizes take the new
  // dimensions.
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_1, EXIF_TAG_ORIENTATION), 1);
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH), 4000);
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH), 3000);
  ExifEntry* pixelX = exif_content_get_entry(copy->ifd[EXIF_IFD_EXIF], EXIF_TAG_PIXEL_X_DIMENSION);
  ASSERT_NE(pixelX, nullptr);
  // The pixel X entry keeps its SHORT format: 4000 is 0x0FA0, so the big-endian bytes are 0x0F
  // then 0xA0.
  EXPECT_EQ(pixelX->format, EXIF_FORMAT_SHORT);
  EXPECT_EQ(pixelX->data[0], 0x0F);  // 4000, high byte first
  EXPECT_EQ(pixelX->data[1], 0xA0);
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 3000);
  EXPECT_EQ(entryText(copy, EXIF_IFD_0, EXIF_TAG_SOFTWARE), "Retouch");

  // The modification time is the local time of the call, in the EXIF date form.
  std::tm stamp = {};
  const std::string dateTime = entryText(copy, EXIF_IFD_0, EXIF_TAG_DATE_TIME);
  ASSERT_NE(strptime(dateTime.c_str(), "%Y:%m:%d %H:%M:%S", &stamp), nullptr) << dateTime;
  // Lets mktime decide whether daylight saving time applies, since the parsed stamp carries no
  // such flag.
  stamp.tm_isdst = -1;
  const std::time_t written = std::mktime(&stamp);
  // One second of slack on each side covers the whole-second resolution of the stamp.
  EXPECT_GE(written, before - 1);
  EXPECT_LE(written, after + 1);

  // The data as read stays unchanged: still Intel order, pixel X still 10, and orientation 6 still
  // reported as 5.
  ExifData* read = ExifBlockTestApi::readData(block);
  EXPECT_EQ(exif_data_get_byte_order(read), EXIF_BYTE_ORDER_INTEL);
  EXPECT_EQ(entryNumber(read, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 10);
  EXPECT_EQ(block.getOrientation(), 5);
}

struct PixelDimensionCase {
  const char* name;
  bool hasX;
  bool hasY;
  long expectedX;
  long expectedY;
};

class ExifPixelDimensions : public testing::TestWithParam<PixelDimensionCase> {};

TEST_P(ExifPixelDimensions, AreRewrittenOnlyWhenBothExist) {
  ExifBuilder builder(EXIF_BYTE_ORDER_MOTOROLA);
  builder.setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1);
  if (GetParam().hasX) builder.setLong(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 640);
  if (GetParam().hasY) builder.setLong(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, 480);
  std::vector<unsigned char> payload = builder.payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);
  // The new sizes replace the pixel dimensions only when both entries exist; otherwise each keeps
  // its old value or stays absent.
  block.setExifTags(100000, 70000);
  ExifData* copy = ExifBlockTestApi::copy(block);
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), GetParam().expectedX);
  EXPECT_EQ(entryNumber(copy, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), GetParam().expectedY);
  // An image width entry is not created when the source block had none.
  EXPECT_EQ(exif_content_get_entry(copy->ifd[EXIF_IFD_0], EXIF_TAG_IMAGE_WIDTH), nullptr);
}

// Both present: both replaced. Only X: X keeps 640 and no Y is made, so -1. None: neither is made,
// so -1 twice.
INSTANTIATE_TEST_SUITE_P(Presence, ExifPixelDimensions,
                         testing::Values(PixelDimensionCase{"Both", true, true, 100000, 70000},
                                         PixelDimensionCase{"OnlyX", true, false, 640, -1},
                                         PixelDimensionCase{"None", false, false, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExifBlock, BufferHoldsTheCopyAsAnApp1SegmentThatReadsBack) {
  std::vector<unsigned char> payload =
      ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 3).payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);

  std::vector<unsigned char> segment = app1Segment(block);
  // Checks the framing: the start-of-image and APP1 marker bytes, then a big-endian length
  // counting everything after the marker, that is size minus the 4 bytes of SOI and marker, then
  // the Exif identifier opening the payload.
  ASSERT_GT(segment.size(), 6u);
  const std::vector<unsigned char> header(segment.begin(), segment.begin() + 4);
  EXPECT_EQ(header, (std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xE1}));
  EXPECT_EQ((segment[4] << 8) | segment[5], static_cast<int>(segment.size()) - 4);
  EXPECT_EQ(std::memcmp(segment.data() + 6, "Exif\0\0", 6), 0);

  ExifBlock again;
  // The segment reads back whole, SOI included; the orientation 3 written gives 2.
  ASSERT_EQ(again.readFromBuffer(segment.data(), segment.size()), 0);
  EXPECT_EQ(again.getOrientation(), 2);
}

TEST(ExifBlock, WithoutDataNothingIsWritten) {
  TemporaryFolder folder;
  const std::string path = folder.file("plain.jpg");
  exiftest::writeJpeg(path, 16, 8, true);
  const std::vector<unsigned char> before = readFileBytes(path);

  ExifBlock block;
  // With no EXIF data the call reports success and leaves the file byte for byte as it was.
  EXPECT_EQ(block.addExifToFile(path.c_str()), 0);
  EXPECT_EQ(readFileBytes(path), before);

  // Sentinel values: out and outSize must come back untouched when the block has no data.
  void* out = &folder;
  unsigned long outSize = 7;
  EXPECT_EQ(block.addExifToFileBuffer(nullptr, 0, &out, outSize), 0);
  EXPECT_EQ(out, &folder);
  EXPECT_EQ(outSize, 7u);
}

TEST(ExifBlock, WritersOwnFileGetsTheSegmentInPlaceOfItsJfifHeader) {
  TemporaryFolder folder;
  const std::string path = folder.file("saved.jpg");
  exiftest::writeJpeg(path, 40, 30, true);
  const std::vector<unsigned char> original = readFileBytes(path);
  // A chosen mode, so the check below shows the rewritten file keeps the original permissions.
  chmod(path.c_str(), 0640);

  std::vector<unsigned char> payload =
      ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6).payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);
  // setExifTags fills the copy that addExifToFile writes; orientation 6 as read becomes 1 there.
  block.setExifTags(40, 30);
  ASSERT_EQ(block.addExifToFile(path.c_str()), 0);

  // The new file is the segment, which brings its own start-of-image marker, then the original
  // from byte 20, past its 2-byte SOI and 18-byte JFIF APP0 segment.
  EXPECT_EQ(readFileBytes(path), concat(app1Segment(block), original, KWriterHeaderSize));
  // Only the photo remains in the folder, so no temporary file is left beside it.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.jpg"});
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  ExifBlock saved;
  ASSERT_EQ(saved.readFromFile(path.c_str()), 0);
  // Reading the result gives orientation 0, since the written copy holds 1, and the software entry
  // that setExifTags set.
  EXPECT_EQ(saved.getOrientation(), 0);
  EXPECT_EQ(entryText(ExifBlockTestApi::readData(saved), EXIF_IFD_0, EXIF_TAG_SOFTWARE), "Retouch");
}

// Files from other writers: the old EXIF block is replaced, other segments before the scan stay.
TEST(ExifBlock, ReplacesAnExistingExifSegmentAndKeepsTheOtherSegments) {
  TemporaryFolder folder;
  const std::vector<unsigned char> oldExif =
      ExifBuilder(EXIF_BYTE_ORDER_MOTOROLA).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 8).payload();
  const std::vector<unsigned char> xmp = {'h', 't', 't', 'p', ':', '/', '/', 'x', 'm', 'p', '\0', 'x'};

  // Runs with and without the JFIF header, both times rewriting the same path.
  for (bool jfif : {true, false}) {
    SCOPED_TRACE(jfif ? "after a JFIF header" : "without a JFIF header");
    const std::string path = folder.file("camera.jpg");
    exiftest::writeJpeg(path, 24, 16, jfif, {oldExif, xmp});
    const std::vector<unsigned char> original = readFileBytes(path);

    ExifBlock block;
    ASSERT_EQ(block.readFromFile(path.c_str()), 0);
    // Orientation 8 from the Motorola-order block gives 7.
    EXPECT_EQ(block.getOrientation(), 7);
    block.setExifTags(24, 16);
    ASSERT_EQ(block.addExifToFile(path.c_str()), 0);

    // SOI, [JFIF APP0], old EXIF APP1, then the XMP APP1 and the rest of the file.
    const size_t oldHeader = 2 + (jfif ? 18 : 0) + 4 + oldExif.size();
    // With JFIF oldHeader is 2 + 18 + 4 + oldExif.size(), without it 2 + 4 + oldExif.size(); the
    // new segment replaces exactly those bytes and the XMP segment follows unchanged.
    EXPECT_EQ(readFileBytes(path), concat(app1Segment(block), original, oldHeader));
    ExifBlock saved;
    ASSERT_EQ(saved.readFromFile(path.c_str()), 0);
    EXPECT_EQ(saved.getOrientation(), 0);
  }
}

struct DamagedJpegCase {
  const char* name;
  std::vector<unsigned char> bytes;
};

class ExifIntoDamagedJpeg : public testing::TestWithParam<DamagedJpegCase> {};

TEST_P(ExifIntoDamagedJpeg, IsRefusedAndTheFileLeftAlone) {
  TemporaryFolder folder;
  const std::string path = folder.file("damaged.jpg");
  testsupport::writeFileBytes(path, GetParam().bytes);
  std::vector<unsigned char> payload =
      ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1).payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);

  testing::internal::CaptureStderr();
  // Each damaged file is refused with KNotAJpeg and a message, and the bytes and folder contents
  // are then checked unchanged.
  EXPECT_EQ(block.addExifToFile(path.c_str()), ExifBlock::KNotAJpeg);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a JPEG file the EXIF block can go into"),
            std::string::npos);
  EXPECT_EQ(readFileBytes(path), GetParam().bytes);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"damaged.jpg"});
}

// Cases: an empty file, one with other leading bytes, an APP0 declaring 16 bytes when only 7
// follow its marker, and a header that ends without a scan.
INSTANTIATE_TEST_SUITE_P(
    Table, ExifIntoDamagedJpeg,
    testing::Values(DamagedJpegCase{"Empty", {}}, DamagedJpegCase{"Png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
                    DamagedJpegCase{"SegmentPastTheEnd", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}},
                    DamagedJpegCase{"HeaderWithoutScan", {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x03, 'c', 0xFF, 0xD9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExifBlock, CopyTooLargeForOneSegmentIsRefused) {
  TemporaryFolder folder;
  const std::string path = folder.file("saved.jpg");
  exiftest::writeJpeg(path, 16, 8, true);
  const std::vector<unsigned char> original = readFileBytes(path);

  std::vector<unsigned char> payload =
      ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1).payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);
  // A 65534-byte comment alone exceeds the 65533 bytes the message names as the most one APP1
  // segment can carry.
  std::vector<unsigned char> comment(65534, 'c');
  ASSERT_EQ(block.addEntry(EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT, EXIF_FORMAT_UNDEFINED, comment.size(), comment.data()),
            0);

  testing::internal::CaptureStderr();
  // The file writer reports KExifTooLarge, while the buffer writer returns 0 with out still null
  // and size 0; the log is checked for the size message.
  EXPECT_EQ(block.addExifToFile(path.c_str()), ExifBlock::KExifTooLarge);
  void* out = nullptr;
  unsigned long outSize = 0;
  EXPECT_EQ(block.addExifToFileBuffer(nullptr, 0, &out, outSize), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("does not fit in an APP1 segment (at most 65533)"), std::string::npos) << log;
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(outSize, 0u);
  EXPECT_EQ(readFileBytes(path), original);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.jpg"});
}

// The temporary file is made, then the disk refuses the rest: the photo stays as it was and the
// temporary file goes.
TEST(ExifBlock, AWriteFailingAfterTheTemporaryFileExistsLeavesTheOriginalAndNoTemporary) {
  TemporaryFolder folder;
  const std::string path = folder.file("saved.jpg");
  exiftest::writeJpeg(path, 64, 64, true);
  const std::vector<unsigned char> original = readFileBytes(path);
  ASSERT_GT(original.size(), 256u);
  std::vector<unsigned char> payload =
      ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6).payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);

  int result = 0;
  testing::internal::CaptureStderr();
  {
    // The limit holds only inside this scope; the original is over 256 bytes, so a rewritten copy
    // cannot reach full size under 128 bytes.
    const testsupport::FileSizeLimit limit(128);
    result = block.addExifToFile(path.c_str());
  }
  // The captured output is discarded; only the result and the files are checked.
  testing::internal::GetCapturedStderr();
  EXPECT_NE(result, 0);
  EXPECT_EQ(readFileBytes(path), original);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.jpg"});
}

TEST(ExifBlock, MissingFileIsReported) {
  TemporaryFolder folder;
  std::vector<unsigned char> payload =
      ExifBuilder(EXIF_BYTE_ORDER_INTEL).setShort(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1).payload();
  ExifBlock block;
  ASSERT_EQ(block.readFromBuffer(payload.data(), payload.size()), 0);
  testing::internal::CaptureStderr();
  // A path that does not exist gives KCannotOpenImage and leaves no file behind.
  EXPECT_EQ(block.addExifToFile(folder.file("missing.jpg").c_str()), ExifBlock::KCannotOpenImage);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
