// Free disk space: the volume's free bytes less what the undo store still holds in memory.
#include "iOSUtils/SysInfo/SysInfo.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <limits>

#include "tests/support/TemporaryFolder.h"

namespace {

TEST(SysInfo, FreeDiskspaceSubtractsTheBytesWaitingAndStopsAtZero) {
  testsupport::TemporaryFolder folder;
  struct statvfs volume {};
  ASSERT_EQ(statvfs(folder.path().c_str(), &volume), 0);
  const uint64_t available = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
  ASSERT_GT(available, 1000000u);

  // The volume may change a little between the two reads; a megabyte covers it.
  const uint64_t free = SysInfo::freeDiskspace(folder.path().string(), 0);
  EXPECT_NEAR(static_cast<double>(free), static_cast<double>(available), 1e6);
  const uint64_t lessWaiting = SysInfo::freeDiskspace(folder.path().string(), 500000);
  EXPECT_NEAR(static_cast<double>(lessWaiting), static_cast<double>(available - 500000), 1e6);
  EXPECT_EQ(SysInfo::freeDiskspace(folder.path().string(), std::numeric_limits<uint64_t>::max()), 0u);
}

TEST(SysInfo, AnUnreadableVolumeCountsAsFull) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(SysInfo::freeDiskspace("/nonexistent/folder", 0), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error Obtaining System Memory Info: Domain = POSIX, Code = 2"),
            std::string::npos);
}

}  // namespace
