// Damaged and inconsistent JPEG and PNG files: the readers log what is wrong and return nothing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "algotest/algotest/JpgImageProvider.h"
#include "algotest/algotest/PngImageProvider.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;
using testsupport::readFileBytes;
using testsupport::TemporaryFolder;

// A valid 16 x 16 file of the format, written by its provider.
Bytes validFile(algotest::ImageProvider& provider, const std::string& extension) {
  // Writes a valid image with the provider into a temporary folder and returns the file's bytes.
  // These are then damaged.
  TemporaryFolder folder;
  const std::string path = folder.file("valid." + extension);
  std::vector<unsigned char> pixels(16 * 16 * 4);
  // 16 × 16 pixels of 4 bytes each. i * 37 wraps modulo 256, giving a varied pattern.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37);
  EXPECT_TRUE(provider.saveBitmapToFile(path, pixels.data(), 16, 16, 90));
  return readFileBytes(path);
}

// Returns the offset of the first occurrence. When there is none, the expectation fails and the
// result equals bytes.size().
size_t find(const Bytes& bytes, const Bytes& what) {
  const auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
  EXPECT_NE(at, bytes.end());
  return static_cast<size_t>(at - bytes.begin());
}

// Writes the low size bytes of value, most significant first: 0x1234 with size 2 gives 0x12, 0x34.
void putBigEndian(Bytes& bytes, size_t offset, unsigned value, int size) {
  for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
}

// Takes the bytes by value and returns a truncated copy.
Bytes cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// The start-of-frame segment holds the height, then the width, after its length and precision.
Bytes withJpegSize(Bytes jpeg, unsigned width, unsigned height) {
  // After the two marker bytes come a 2-byte length and a 1-byte precision, so the height sits at
  // +5 and the width at +7.
  const size_t frame = find(jpeg, {0xFF, 0xC0});
  putBigEndian(jpeg, frame + 5, height, 2);
  putBigEndian(jpeg, frame + 7, width, 2);
  return jpeg;
}

// Rewrites the IHDR chunk's width and height and gives it a correct checksum again.
Bytes withPngSize(Bytes png, unsigned width, unsigned height) {
  // The width and height follow the chunk type at +4 and +8. The CRC covers the 4 type bytes and
  // the 13 data bytes (17 in all) and is stored right after them, at +17.
  const size_t type = find(png, {'I', 'H', 'D', 'R'});
  putBigEndian(png, type + 4, width, 4);
  putBigEndian(png, type + 8, height, 4);
  putBigEndian(png, type + 17, static_cast<unsigned>(crc32(0, png.data() + type, 17)), 4);
  return png;
}

// One damaged file: the format, how to damage the valid bytes, and a piece of text the error log
// must contain.
struct DamagedCase {
  const char* name;
  bool jpeg;
  std::function<Bytes(const Bytes& valid)> damage;
  const char* expectedMessage;
};

class DamagedBitmap : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedBitmap, IsRefusedWithASpecificMessage) {
  algotest::JpgImageProvider jpg;
  algotest::PngImageProvider png;
  // The cast gives both branches of the conditional the same base type.
  algotest::ImageProvider& provider = GetParam().jpeg ? static_cast<algotest::ImageProvider&>(jpg) : png;
  const std::string extension = GetParam().jpeg ? "jpg" : "png";
  TemporaryFolder folder;
  const std::string path = folder.file("damaged." + extension);
  testsupport::writeFileBytes(path, GetParam().damage(validFile(provider, extension)));

  // -1 sentinels show that a failed read leaves the output sizes untouched.
  int width = -1;
  int height = -1;
  // The log must name both the specific problem and the file path.
  testing::internal::CaptureStderr();
  void* bitmap = provider.readBitmapFromFile(path, 0, &width, &height, nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bitmap, nullptr);
  // Frees any bitmap a failing reader still returned.
  std::free(bitmap);
  EXPECT_NE(log.find(GetParam().expectedMessage), std::string::npos) << log;
  EXPECT_NE(log.find(path), std::string::npos) << log;
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBitmap,
    testing::Values(
        DamagedCase{"EmptyJpeg", true, [](const Bytes&) { return Bytes{}; }, "jpeg read fail"},
        DamagedCase{"TextNamedJpeg", true,
                    [](const Bytes&) {
                      return Bytes{'h', 'e', 'l', 'l', 'o'};
                    },
                    "jpeg read fail"},
        DamagedCase{"JpegCutInHeader", true, [](const Bytes& valid) { return cut(valid, 120); }, "ends early"},
        DamagedCase{"JpegCutInScan", true, [](const Bytes& valid) { return cut(valid, valid.size() * 3 / 4); },
                    "ends early"},
        DamagedCase{"JpegHugerThanItsData", true,
                    [](const Bytes& valid) {
                      // The header claims 10000 × 10000, but the file ends 20 bytes past the
                      // start-of-scan marker, so no row is decoded.
                      const Bytes huge = withJpegSize(valid, 10000, 10000);
                      return cut(huge, find(huge, {0xFF, 0xDA}) + 20);
                    },
                    "ends early: 0 of 10000 rows decoded"},
        // A header alone must not make the reader ask for gigabytes.
        DamagedCase{"JpegLargerThanTheLargestImage", true,
                    [](const Bytes& valid) { return withJpegSize(valid, 60000, 60000); },
                    "60000 x 60000 pixels, larger than the largest image"},
        DamagedCase{"JpegZeroWidth", true, [](const Bytes& valid) { return withJpegSize(valid, 0, 16); },
                    "jpeg read fail"},
        DamagedCase{"PngSignatureOnly", false, [](const Bytes& valid) { return cut(valid, 8); },
                    "Error during init_io"},
        DamagedCase{"PngBadHeaderChecksum", false,
                    [](const Bytes& valid) {
                      // Flipping a byte of the stored IHDR checksum makes it disagree with the
                      // chunk.
                      Bytes bad = valid;
                      bad[find(bad, {'I', 'H', 'D', 'R'}) + 17] ^= 0xFF;
                      return bad;
                    },
                    "Error during init_io"},
        DamagedCase{"PngZeroWidth", false, [](const Bytes& valid) { return withPngSize(valid, 0, 16); },
                    "Error during init_io"},
        DamagedCase{"PngLargerThanTheLargestImage", false,
                    [](const Bytes& valid) { return withPngSize(valid, 1000000, 1000000); },
                    "1000000 x 1000000 pixels, larger than the largest image"},
        DamagedCase{"PngWiderThanTheLargestImage", false,
                    [](const Bytes& valid) { return withPngSize(valid, 300000, 1); },
                    "300000 x 1 pixels, larger than the largest image"},
        DamagedCase{"PngCutInData", false,
                    [](const Bytes& valid) {
                      // The file ends 20 bytes past the IDAT chunk type, inside the compressed
                      // pixel data.
                      return cut(valid, find(valid, {'I', 'D', 'A', 'T'}) + 20);
                    },
                    "Error during read_image"},
        DamagedCase{"PngTallerThanItsData", false, [](const Bytes& valid) { return withPngSize(valid, 16, 64); },
                    "Error during read_image"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
