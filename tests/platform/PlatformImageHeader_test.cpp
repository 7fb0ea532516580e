// A picture file's header read from the file: the sides and orientation, reading only the head of a
// file however large it is.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace {

using platform::PlatformImage;

// Bytes this process has read from files so far (all threads).
uint64_t headerTestBytesRead() {
  // Reads the kernel's per-process I/O counters. rchar counts every byte handed back by read
  // calls, page-cache hits included, so it measures what a reader asked for rather than what came
  // off the disk.
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  // Each line is a key with its colon followed by a number, so key and value pairs are read until
  // "rchar:" turns up or the stream fails.
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return 0;
}

// Writes an 8-bit RGB TIFF of the given sides, one scanline at a time, with every sample set to
// 90. It is false only when libtiff cannot open the path.
bool writeHeaderTestTiff(const std::string& path, int width, int height) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 90);
  for (int y = 0; y < height; ++y) TIFFWriteScanline(tiff, row.data(), y, 0);
  TIFFClose(tiff);
  return true;
}

bool writeHeaderTestPng(const std::string& path, int width, int height) {
  // Every sample is 200, alpha included, so the picture is opaque.
  const std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
  const auto picture = PlatformImage::fromRGBA(rgba.data(), width, height, 0, platform::ImageOrientation::Up);
  return picture && picture->writePNG(path);
}

// A picture followed by a large tail (sparse, so it costs no disk) that no header reader needs: a
// handed-over file padded to hundreds of megabytes.
TEST(PlatformImageHeader, AFileHeaderIsReadFromTheHeadOfALargeFile) {
  testsupport::TemporaryFolder folder;
  // 256 shifted left by 20 is 256 MiB.
  constexpr uintmax_t KPaddedBytes = uintmax_t{256} << 20;
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> write;
    int width, height, orientation;
  };
  const std::vector<Case> cases = {
      {"turned.jpg",
       [](const std::string& path) {
         return testsupport::writeSmoothJpegWithApp1(path, 64, 48, 128, 90, testsupport::exifPayload(6, {}));
       },
       64, 48, 6},
      {"plain.jpg", [](const std::string& path) { return testsupport::writeSmoothJpeg(path, 40, 30); }, 40, 30, 1},
      {"picture.png", [](const std::string& path) { return writeHeaderTestPng(path, 33, 21); }, 33, 21, 1},
      {"picture.tif", [](const std::string& path) { return writeHeaderTestTiff(path, 17, 9); }, 17, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(c.name);
    ASSERT_TRUE(c.write(path));
    // Growing the file leaves zeros past the picture's own bytes, and most filesystems keep that
    // growth as a hole.
    std::filesystem::resize_file(path, KPaddedBytes);
    const uint64_t before = headerTestBytesRead();
    const auto header = PlatformImage::readHeader(path);
    // Only the header call falls between the two counter reads, apart from the few bytes the
    // second read of /proc/self/io adds itself.
    const uint64_t read = headerTestBytesRead() - before;
    ASSERT_TRUE(header);
    EXPECT_EQ(header->pixelWidth, c.width);
    EXPECT_EQ(header->pixelHeight, c.height);
    EXPECT_EQ(header->exifOrientation, c.orientation);
    // The bound is 1 MiB, 1/256 of the padded size, so reading the whole file, or even a large
    // share of it, fails.
    EXPECT_LT(read, uint64_t{1} << 20) << "bytes read for the header of a " << KPaddedBytes << "-byte file";
    // Each case is padded to 256 MiB, so removing it keeps the folder from holding all four at
    // once.
    std::filesystem::remove(path);
  }
}

TEST(PlatformImageHeader, FilesWithoutAPictureHeaderGiveNone) {
  testsupport::TemporaryFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"empty.jpg", ""}, Case{"text.jpg", "not a picture at all"},
                        Case{"cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
                        Case{"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
                        Case{"cut.tif", std::string("II*\0\x08\0\0\0", 8)}}) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of the statement, which flushes the bytes before
    // readHeader opens the file.
    std::ofstream(folder.file(c.name), std::ios::binary) << c.bytes;
    EXPECT_FALSE(PlatformImage::readHeader(folder.file(c.name)));
  }
  // A path that does not exist and a path to a folder both give no header as well.
  EXPECT_FALSE(PlatformImage::readHeader(folder.file("missing.jpg")));
  EXPECT_FALSE(PlatformImage::readHeader(folder.path().string()));
}

}  // namespace
