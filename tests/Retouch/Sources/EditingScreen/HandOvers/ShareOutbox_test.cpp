// The outbox of handed-over files: a folder of its own per file, plain names only, and the removal
// of folders old enough that no program still reads them.
#include "Retouch/Sources/EditingScreen/ShareOutbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AppFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

class ShareOutboxTest : public testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a missing outbox from throwing, for example after the
    // refused-name test wrote nothing.
    fs::remove_all(share_outbox::outboxFolder(), ignored);
  }

  // A folder of the outbox last changed age ago.
  static fs::path folderChangedAgo(const std::string& name, std::chrono::hours age) {
    const fs::path folder = fs::path(share_outbox::outboxFolder()) / name;
    fs::create_directories(folder);
    std::ofstream(folder / "share.jpg") << "photo";
    // The folder's time is set after the file inside it is written, because writing that file
    // updates the folder's own modification time; removal judges the folder, not the file.
    fs::last_write_time(folder, fs::file_time_type::clock::now() - age);
    return folder;
  }
};

TEST_F(ShareOutboxTest, EachFileGetsAFolderOfItsOwnUnderDocumentsOutbox) {
  const std::vector<uint8_t> first{1, 2, 3}, second{4, 5};
  const std::optional<std::string> a = share_outbox::writeFile(first, "share.jpg");
  const std::optional<std::string> b = share_outbox::writeFile(second, "share.jpg");
  ASSERT_TRUE(a && b);
  // The outbox sits in a folder named "Outbox" under the platform's documents folder.
  EXPECT_EQ(share_outbox::outboxFolder(), (fs::path(platform::documentsFolder()) / "Outbox").string());
  for (const std::string* path : {&*a, &*b}) {
    EXPECT_EQ(fs::path(*path).filename(), "share.jpg");
    EXPECT_EQ(fs::path(*path).parent_path().parent_path(), fs::path(share_outbox::outboxFolder()));
    // rfind with position 0 only matches at the start, so this checks that each per-file folder's
    // name begins with "share-".
    EXPECT_EQ(fs::path(*path).parent_path().filename().string().rfind("share-", 0), 0u) << *path;
  }
  // Both files share the name "share.jpg", so only separate folders keep the first file from being
  // overwritten.
  EXPECT_NE(fs::path(*a).parent_path(), fs::path(*b).parent_path()) << "a later hand-over never replaces a file";
  EXPECT_EQ(testsupport::readFileBytes(*a), std::vector<unsigned char>(first.begin(), first.end()));
  EXPECT_EQ(testsupport::readFileBytes(*b), std::vector<unsigned char>(second.begin(), second.end()));
}

TEST_F(ShareOutboxTest, ANameWithFoldersOrNoNameIsRefusedAndWritesNothing) {
  // Every name here is empty, is a dot entry, or carries a folder part, whether relative or
  // absolute.
  for (const char* name : {"", ".", "..", "../share.jpg", "sub/share.jpg", "/tmp/share.jpg"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(share_outbox::writeFile({1}, name)) << name;
    // Each refusal must print a message containing "plain name" to standard error.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("plain name"), std::string::npos) << name;
  }
  // This passes if the outbox was never made or was left empty.
  EXPECT_FALSE(fs::exists(share_outbox::outboxFolder()) && !fs::is_empty(share_outbox::outboxFolder()));
}

TEST_F(ShareOutboxTest, FoldersOlderThanADayGoAndYoungerOnesAndLooseFilesStay) {
  // This runs before any outbox exists and must neither fail nor create anything.
  share_outbox::removeFoldersOlderThan(share_outbox::KKeptFor);  // no outbox yet: nothing to do
  // 25 and 23 hours fall on either side of the one-day limit that the test's name gives for
  // KKeptFor.
  const fs::path old = folderChangedAgo("share-old", std::chrono::hours(25));
  const fs::path young = folderChangedAgo("share-young", std::chrono::hours(23));
  const fs::path loose = fs::path(share_outbox::outboxFolder()) / "notes.txt";
  std::ofstream(loose) << "not a hand-over";
  // This loose file is 48 hours old yet must stay, since only folders are removed.
  fs::last_write_time(loose, fs::file_time_type::clock::now() - std::chrono::hours(48));

  share_outbox::removeFoldersOlderThan(share_outbox::KKeptFor);

  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(young / "share.jpg"));
  EXPECT_TRUE(fs::exists(loose));
}

}  // namespace
