// Reading outside files: regular files whole; folders, links to them, FIFOs, devices and files
// beyond the bound refused with a reason, without blocking or reading without end.
#include "platform/OutsideFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TemporaryFolder.h"

namespace {

using platform::readOutsideFile;

TEST(OutsideFile, RegularFileIsReadWhole) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("photo.jpg");
  std::ofstream(path, std::ios::binary) << std::string("\xFF\xD8\xFF\0rest", 8);
  const auto file = readOutsideFile(path);
  ASSERT_TRUE(file.read()) << file.failure;
  EXPECT_EQ(file.bytes, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0, 'r', 'e', 's', 't'}));
  // A link to a regular file is the file.
  std::filesystem::create_symlink(path, folder.file("link.jpg"));
  EXPECT_EQ(readOutsideFile(folder.file("link.jpg")).bytes, file.bytes);
}

// A file of several parts, marked at their seams, is read whole while its flag stays down; with the
// flag raised the reading stops and gives no bytes.
TEST(OutsideFile, ALargeFileIsReadInPartsUntilCancelled) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("large.jpg");
  const size_t size = 2 * platform::KOutsideFileReadPartBytes + 5;
  std::vector<uint8_t> expected(size, 0);
  for (const size_t at : {size_t{0}, platform::KOutsideFileReadPartBytes - 1, platform::KOutsideFileReadPartBytes,
                          2 * platform::KOutsideFileReadPartBytes, size - 1})
    expected[at] = uint8_t(at % 251 + 1);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(expected.data()), std::streamsize(size));
  std::atomic<bool> cancelled{false};
  const auto whole = readOutsideFile(path, platform::KMaxOutsideFileBytes, &cancelled);
  ASSERT_TRUE(whole.read()) << whole.failure;
  EXPECT_TRUE(whole.bytes == expected);
  cancelled = true;
  const auto stopped = readOutsideFile(path, platform::KMaxOutsideFileBytes, &cancelled);
  EXPECT_NE(stopped.failure.find("cancelled"), std::string::npos) << stopped.failure;
  EXPECT_TRUE(stopped.bytes.empty());
}

TEST(OutsideFile, SpecialPathsAreRefusedWithAReason) {
  testsupport::TemporaryFolder folder;
  std::filesystem::create_directory(folder.file("folder"));
  std::filesystem::create_directory(folder.file("x.dng"));
  std::filesystem::create_directory_symlink(folder.file("folder"), folder.file("link"));
  ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
  std::ofstream(folder.file("big.tif"), std::ios::binary) << std::string(101, 'x');
  struct Case {
    std::string path;
    size_t maxBytes;
    const char* reason;
  };
  for (const Case& c : {Case{folder.file("folder"), 1000, "a folder"}, Case{folder.file("x.dng"), 1000, "a folder"},
                        Case{folder.file("link"), 1000, "a folder"},
                        // Without the non-blocking open the test would hang here.
                        Case{folder.file("fifo"), 1000, "not a regular file"},
                        // Without the type check this would read without end.
                        Case{"/dev/zero", 1000, "not a regular file"},
                        Case{folder.file("missing.jpg"), 1000, "No such file"},
                        Case{folder.file("big.tif"), 100, "more than the 100 bytes"}}) {
    SCOPED_TRACE(c.path);
    const auto file = readOutsideFile(c.path, c.maxBytes);
    EXPECT_FALSE(file.read());
    EXPECT_TRUE(file.bytes.empty());
    EXPECT_NE(file.failure.find(c.path), std::string::npos) << file.failure;
    EXPECT_NE(file.failure.find(c.reason), std::string::npos) << file.failure;
  }
}

}  // namespace
