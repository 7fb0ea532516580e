// The program's name fixed once and first: a folder, a setting or the device profile asked for before it, or a second name, ends the process with a message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/AppFolders.h"
#include "platform/DeviceProfile.h"
#include "platform/ProgramName.h"
#include "platform/UserDefaults.h"
#include "tests/support/ProgramNameTestApi.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

struct ProgramNameEarlyRead {
  const char* what;
  std::function<void()> read;
};

// Each death runs in a fresh process (threadsafe style), where no folder, setting or profile has
// been made yet: what is asked for first decides which program's settings the process keeps.
TEST(ProgramNameDeathTest, AFolderASettingOrTheDeviceProfileAskedForBeforeTheNameEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // As on a person's desktop: no profile from the environment, so the settings are read for it.
  const testsupport::ScopedEnvironment noProfile("MENDORA_DEVICE_PROFILE", nullptr);
  const ProgramNameEarlyRead reads[] = {
      {"the settings folder", [] { platform::configFolder(); }},
      {"the temporary folder", [] { platform::temporaryFolder(); }},
      {"the home folder", [] { platform::applicationHomeFolder(); }},
      {"the caches", [] { platform::cachesFolder(); }},
      {"the data folder", [] { platform::dataFolder(); }},
      {"Documents", [] { platform::documentsFolder(); }},
      {"the settings", [] { platform::UserDefaults::standardUserDefaults(); }},
      {"the device profile", [] { platform::DeviceProfile::current(); }},
  };
  for (const ProgramNameEarlyRead& read : reads) {
    SCOPED_TRACE(read.what);
    const ProgramNameTestApi::ScopedName none("");
    EXPECT_DEATH(read.read(), "before the program's name was fixed");
  }
}

TEST(ProgramNameDeathTest, ASecondNameEndsTheProcessAndTheSameNameAgainChangesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ProgramNameTestApi::ScopedName sendalix("sendalix");
  platform::ProgramName::fix("sendalix");
  EXPECT_EQ(platform::ProgramName::fixed(), "sendalix");
  EXPECT_DEATH(platform::ProgramName::fix("mendora"), "fixed as \"sendalix\"; \"mendora\" cannot replace it");
}

}  // namespace
