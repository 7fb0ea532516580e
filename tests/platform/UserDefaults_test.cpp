// User defaults: typed values survive a new process, damaged lines fall back to defaults.
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TemporaryFolder.h"

namespace {

TEST(UserDefaults, IntegersSurviveANewStoreAndAreReplacedAtomically) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("defaults");
  {
    platform::UserDefaults defaults(path);
    EXPECT_FALSE(defaults.integerForKey("LastSessionId").has_value());
    EXPECT_TRUE(defaults.setInteger("LastSessionId", 7));
    EXPECT_TRUE(defaults.setInteger("lastOpenedMenu", -3));
    EXPECT_TRUE(defaults.setInteger("LastSessionId", 8));
  }
  platform::UserDefaults reread(path);
  EXPECT_EQ(reread.integerForKey("LastSessionId"), 8);
  EXPECT_EQ(reread.integerForKey("lastOpenedMenu"), -3);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"defaults"}) << "no temporary file is left";
}

TEST(UserDefaults, DamagedLinesAreSkipped) {
  testsupport::TemporaryFolder folder;
  std::ofstream(folder.file("defaults")) << "int good 5\nint broken\nfloat other 1.5\nint LastSessionId x\n";
  platform::UserDefaults defaults(folder.file("defaults"));
  EXPECT_EQ(defaults.integerForKey("good"), 5);
  EXPECT_FALSE(defaults.integerForKey("broken").has_value());
  EXPECT_FALSE(defaults.integerForKey("LastSessionId").has_value());
}

TEST(UserDefaults, AnUnwritableFileKeepsTheValueInMemory) {
  testsupport::TemporaryFolder folder;
  platform::UserDefaults defaults(folder.file("missing/defaults"));
  EXPECT_FALSE(defaults.setInteger("LastSessionId", 4));
  EXPECT_EQ(defaults.integerForKey("LastSessionId"), 4);
}

}  // namespace
