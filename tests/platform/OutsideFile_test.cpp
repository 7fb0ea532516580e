// Reading outside files: regular files whole; folders, links to them, FIFOs, devices and files
// beyond the bound refused with a reason, without blocking or reading without end.
#include "platform/OutsideFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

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
  platform::ReadCancel cancel;
  const auto whole = readOutsideFile(path, platform::KMaxOutsideFileBytes, &cancel);
  ASSERT_TRUE(whole.read()) << whole.failure;
  EXPECT_TRUE(whole.bytes == expected);
  cancel.raise();
  const auto stopped = readOutsideFile(path, platform::KMaxOutsideFileBytes, &cancel);
  EXPECT_NE(stopped.failure.find("cancelled"), std::string::npos) << stopped.failure;
  EXPECT_TRUE(stopped.bytes.empty());
}

// A cancel as the reader sees it: each look recorded with the bytes read by then, and at one of
// them the reader held at the part's seam while the test acts, as a Cancel pressed mid-read comes.
class HeldReadCancel : public platform::ReadCancel {
 public:
  HeldReadCancel(size_t holdAt, std::function<void()> whileHeld)
      : m_holdAt(holdAt), m_whileHeld(std::move(whileHeld)) {}
  bool stopsReadAt(size_t bytesRead) const override {
    m_looks.push_back(bytesRead);
    if (bytesRead == m_holdAt) m_whileHeld();
    return ReadCancel::stopsReadAt(bytesRead);
  }
  const std::vector<size_t>& looks() const { return m_looks; }

 private:
  size_t m_holdAt;
  std::function<void()> m_whileHeld;
  mutable std::vector<size_t> m_looks;
};

// A Cancel raised from another thread while the reader is two parts into a file of four stops it at
// that seam: no part is read after it (so the time and memory it takes end there) and the bytes read
// go. Were the cancel not heard, the whole (sparse, so quickly read) file would come back.
TEST(OutsideFile, ACancelRaisedMidReadStopsAtTheNextPartAndGivesNoBytes) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("large.jpg");
  constexpr size_t KPart = platform::KOutsideFileReadPartBytes;
  std::ofstream(path, std::ios::binary) << "\xFF\xD8\xFF";
  std::filesystem::resize_file(path, 4 * KPart + 5);
  HeldReadCancel cancel(2 * KPart, [&cancel] { std::thread([&cancel] { cancel.raise(); }).join(); });
  const auto stopped = readOutsideFile(path, platform::KMaxOutsideFileBytes, &cancel);
  EXPECT_EQ(cancel.looks(), (std::vector<size_t>{0, KPart, 2 * KPart}))
      << "the reader did not look before each part, or read on after the cancel";
  EXPECT_NE(stopped.failure.find("the reading was cancelled"), std::string::npos) << stopped.failure;
  EXPECT_TRUE(stopped.bytes.empty()) << stopped.bytes.size() << " bytes came back";
  EXPECT_EQ(stopped.bytes.capacity(), 0u);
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
