// The launch removes the outbox's hand-over folders older than a day and keeps the younger ones.
#include "MendoraAppTest.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "Retouch/Sources/EditingScreen/ShareOutbox.h"

namespace application_test {
namespace {

namespace fs = std::filesystem;

// Makes a hand-over folder holding one file and dates the folder back by age.
fs::path shareOutboxLaunchFolder(const std::string& name, std::chrono::hours age) {
  const fs::path folder = fs::path(share_outbox::outboxFolder()) / name;
  fs::create_directories(folder);
  std::ofstream(folder / "insta.igo") << "photo";
  // Dated after the file is written, since writing the file would otherwise refresh the folder's
  // time.
  fs::last_write_time(folder, fs::file_time_type::clock::now() - age);
  return folder;
}

TEST_F(MendoraAppTest, TheLaunchRemovesHandOverFoldersOlderThanADay) {
  // The ages of 30 hours and 1 hour fall on either side of the one-day limit.
  const fs::path old = shareOutboxLaunchFolder("share-launch-old", std::chrono::hours(30));
  const fs::path young = shareOutboxLaunchFolder("share-launch-young", std::chrono::hours(1));
  launch();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(young / "insta.igo"));
  std::error_code ignored;
  // Clears the outbox after the test, using an error code so that a failure to remove does not
  // throw.
  fs::remove_all(share_outbox::outboxFolder(), ignored);
}

}  // namespace
}  // namespace application_test
