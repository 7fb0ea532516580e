// Replacing a file: the original survives every failure, and no temporary file is left behind.
#include "libexif/ReplacementFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TemporaryFolder;

// At 3 bytes against KNew's 4, a result holding the new bytes cut to the old length, or the old
// bytes with new ones added, fails the byte comparisons.
const std::vector<unsigned char> KOld = {'o', 'l', 'd'};
const std::vector<unsigned char> KNew = {'n', 'e', 'w', '!'};

TEST(ReplacementFile, CompleteReplacementTakesThePlaceAndPermissionsOfTheOriginal) {
  TemporaryFolder folder;
  const std::string path = folder.file("photo.jpg");
  testsupport::writeFileBytes(path, KOld);
  {
    // The block ends the replacement's lifetime before the checks below, so they see what remains
    // once it is destroyed.
    ReplacementFile replacement(path);
    ASSERT_TRUE(replacement.create(0604));
    ASSERT_TRUE(replacement.write(KNew.data(), KNew.size()));
    ASSERT_TRUE(replacement.finish());
    // After finish the new bytes are complete, yet the original is still untouched: only
    // replaceOriginal puts them in its place.
    EXPECT_EQ(readFileBytes(path), KOld);
    ASSERT_TRUE(replacement.replaceOriginal());
  }
  EXPECT_EQ(readFileBytes(path), KNew);
  // Only the replaced file is listed, so no temporary sibling remained after the replacement or
  // its destruction.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"photo.jpg"});
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // Masking with 0777 drops the file-type bits, leaving just the permission bits to compare with
  // the mode given to create.
  EXPECT_EQ(status.st_mode & 0777, 0604u);
}

TEST(ReplacementFile, AbandonedOrFailedReplacementLeavesTheOriginal) {
  TemporaryFolder folder;
  const std::string path = folder.file("photo.jpg");
  testsupport::writeFileBytes(path, KOld);
  {
    // Destroyed without finish or replaceOriginal: the original keeps its bytes and the folder
    // lists only it.
    ReplacementFile abandoned(path);
    ASSERT_TRUE(abandoned.create(0644));
    ASSERT_TRUE(abandoned.write(KNew.data(), KNew.size()));
  }
  EXPECT_EQ(readFileBytes(path), KOld);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"photo.jpg"});

  // A rename onto a folder that is not empty fails; the folder and its contents stay.
  const std::string occupied = folder.file("album");
  std::filesystem::create_directory(occupied);
  testsupport::writeFileBytes(occupied + "/inside.jpg", KOld);
  {
    ReplacementFile replacement(occupied);
    ASSERT_TRUE(replacement.create(0644));
    ASSERT_TRUE(replacement.write(KNew.data(), KNew.size()));
    ASSERT_TRUE(replacement.finish());
    EXPECT_FALSE(replacement.replaceOriginal());
  }
  EXPECT_EQ(readFileBytes(occupied + "/inside.jpg"), KOld);
  // The photo and the folder, and nothing more, so the failed replacement's temporary is gone.
  EXPECT_EQ(folder.entries().size(), 2u);
}

}  // namespace
