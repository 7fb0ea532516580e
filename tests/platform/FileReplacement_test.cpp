// Files replaced together: each written beside its place first, put in place only when committed, the replaced file's mode kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "tests/support/FileModes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(FileReplacement, APreparedReplacementChangesNothingUntilCommittedAndLeavesNothingWhenDropped) {
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg"), record = folder.file("photo.plist");
  testsupport::writeFileBytes(photo, {'o', 'l', 'd'});
  testsupport::writeFileBytes(record, {'o', 'l', 'd'});
  // A mode other than the usual default makes the later check show that the new content took the
  // replaced file's mode.
  ASSERT_EQ(::chmod(photo.c_str(), 0600), 0);
  const std::string next = "new";
  {
    // Held in an optional so it can be destroyed mid-scope with reset while the other replacement
    // lives on.
    std::optional<platform::FileReplacement> dropped(std::in_place, record, next.data(), next.size());
    platform::FileReplacement kept(photo, next.data(), next.size());
    ASSERT_TRUE(dropped->prepared() && kept.prepared());
    // Four entries: the two originals plus one temporary beside each.
    EXPECT_EQ(folder.entries().size(), 4u) << "both wait beside their places";
    EXPECT_EQ(testsupport::readFileText(photo), "old");
    dropped.reset();
    EXPECT_EQ(folder.entries().size(), 3u) << "a dropped replacement takes its temporary away";
    ASSERT_TRUE(kept.commit());
    // After one successful commit, a second returns false.
    EXPECT_FALSE(kept.commit()) << "once only";
  }
  EXPECT_EQ(testsupport::readFileText(photo), "new");
  EXPECT_EQ(testsupport::fileMode(photo), 0600u) << "the replaced file's mode";
  EXPECT_EQ(testsupport::readFileText(record), "old");
  // Only the two originals remain: kept's temporary became photo.jpg, and dropped's was removed.
  EXPECT_EQ(folder.entries().size(), 2u);
}

TEST(FileReplacement, AReplacementThatCannotBeMadeOrPutInPlaceSaysWhyAndLeavesNothing) {
  testsupport::TemporaryFolder folder;
  const std::string bytes = "new";
  platform::FileReplacement noFolder(folder.file("missing/photo.jpg"), bytes.data(), bytes.size());
  // A missing parent folder makes preparation fail with errno ENOENT, and commit on an unprepared
  // replacement returns false.
  EXPECT_FALSE(noFolder.prepared());
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(noFolder.commit());

  // A new file that may not take another's place finds the path taken by the time it commits.
  const std::string taken = folder.file("IMG_0001.jpg");
  platform::FileReplacement exclusive(taken, bytes.data(), bytes.size(), {false, std::nullopt});
  ASSERT_TRUE(exclusive.prepared());
  testsupport::writeFileBytes(taken, {'t', 'h', 'e', 'i', 'r', 's'});
  // The path is taken only after preparation, so the refusal comes at commit, with EEXIST. The
  // other file keeps its content, and the temporary is removed, leaving one entry.
  EXPECT_FALSE(exclusive.commit());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(testsupport::readFileText(taken), "theirs");
  EXPECT_EQ(folder.entries().size(), 1u);
}

}  // namespace
