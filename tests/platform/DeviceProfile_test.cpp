// The device profile: the setting's form, and the profile fixed once from a setting or the first
// window (each case in a process of its own, since the profile is fixed per process).
#include "platform/DeviceProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::DeviceProfile;
using platform::UserInterfaceIdiom;

TEST(DeviceProfile, SettingsParseOrAreRefused) {
  struct Case {
    const char* setting;
    bool parses;
    UserInterfaceIdiom idiom;
    double width, height, scale;
  };
  // A default-built profile supplies the screen size and scale that a bare idiom setting keeps.
  const DeviceProfile defaults;
  // A size without "@scale" gets scale 1. The refused cases are an unknown idiom, a zero width, a
  // scale of 9, trailing words, a width without a height, and an empty setting.
  const Case cases[] = {
      {"phone", true, UserInterfaceIdiom::Phone, defaults.screenWidth, defaults.screenHeight, defaults.scale},
      {"tablet", true, UserInterfaceIdiom::Pad, defaults.screenWidth, defaults.screenHeight, defaults.scale},
      {"phone 414x736@3", true, UserInterfaceIdiom::Phone, 414, 736, 3},
      {"tablet 1366x1024", true, UserInterfaceIdiom::Pad, 1366, 1024, 1},
      {"tablet 1024x768@1.5", true, UserInterfaceIdiom::Pad, 1024, 768, 1.5},
      {"watch", false, {}, 0, 0, 0},
      {"phone 0x736@3", false, {}, 0, 0, 0},
      {"phone 414x736@9", false, {}, 0, 0, 0},
      {"phone 414x736@3 extra", false, {}, 0, 0, 0},
      {"phone 414", false, {}, 0, 0, 0},
      {"", false, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Standard error is captured around each parse so a refusal can be checked for its log line.
    testing::internal::CaptureStderr();
    const auto profile = DeviceProfile::fromSetting(c.setting);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(profile.has_value(), c.parses) << c.setting;
    if (!profile) {
      // Every refusal logs the setting verbatim, in double quotes, after "Device profile".
      EXPECT_NE(log.find(std::string("Device profile \"") + c.setting + "\""), std::string::npos);
      continue;
    }
    EXPECT_EQ(profile->idiom, c.idiom) << c.setting;
    EXPECT_EQ(profile->screenWidth, c.width) << c.setting;
    EXPECT_EQ(profile->screenHeight, c.height) << c.setting;
    EXPECT_EQ(profile->scale, c.scale) << c.setting;
    // Every setting that parses gives the same model and system version, whatever the idiom.
    EXPECT_EQ(profile->model, "x86_64");
    EXPECT_EQ(profile->systemVersion, "9.0");
  }
}

// Runs the body in a child process with the environment variable set (or unset) and its own
// settings folder; the child exits 0 when every expectation held.
template <typename Body>
void inFreshProcess(const char* setting, Body body) {
  // EXPECT_EXIT runs the block in a child process. The environment changes, the mkdtemp folder and
  // the profile fixed there stay in the child, so each call starts with nothing fixed. The child
  // removes its folder before exiting, and its code is 0 only when the body returned true.
  EXPECT_EXIT(
      {
        if (setting) setenv("MENDORA_DEVICE_PROFILE", setting, 1); else unsetenv("MENDORA_DEVICE_PROFILE");
        char folder[] = "/tmp/mendora-profile-XXXXXX";
        setenv("XDG_CONFIG_HOME", mkdtemp(folder), 1);
        const bool held = body();
        std::filesystem::remove_all(folder);
        std::exit(held ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DeviceProfileDeathTest, FixedOnceFromTheSettingOrTheFirstWindow) {
  // The threadsafe style re-executes the test binary for each death test instead of only forking
  // the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With no setting and no window size, current() falls back to a tablet at 1024x768, scale 2.
  inFreshProcess(nullptr, [] {
    const DeviceProfile& profile = DeviceProfile::current();
    return profile.isPad() && profile.screenWidth == 1024 && profile.screenHeight == 768 && profile.scale == 2;
  });
  inFreshProcess(nullptr, [] {
    // Only the first window size counts. The second call before current() and the third after it
    // change nothing, and a later current() still reports 1280 wide.
    DeviceProfile::setFirstWindowSize(1280, 800, 1);
    DeviceProfile::setFirstWindowSize(640, 480, 2);
    const DeviceProfile& profile = DeviceProfile::current();
    DeviceProfile::setFirstWindowSize(320, 200, 1);
    return profile.isPad() && profile.screenWidth == 1280 && profile.screenHeight == 800 && profile.scale == 1 &&
           DeviceProfile::current().screenWidth == 1280;
  });
  inFreshProcess("phone", [] {
    // A bare idiom setting takes its screen and scale from the first window.
    DeviceProfile::setFirstWindowSize(414, 736, 3);
    const DeviceProfile& profile = DeviceProfile::current();
    return !profile.isPad() && profile.screenWidth == 414 && profile.scale == 3;
  });
  inFreshProcess("phone 375x667@2", [] {
    // A setting with size and scale overrides the window entirely.
    DeviceProfile::setFirstWindowSize(1280, 800, 1);
    const DeviceProfile& profile = DeviceProfile::current();
    return !profile.isPad() && profile.screenWidth == 375 && profile.screenHeight == 667 && profile.scale == 2;
  });
  // A screen without a scale: the screen is the setting's, the scale the window's.
  inFreshProcess("tablet 1366x1024", [] {
    DeviceProfile::setFirstWindowSize(1280, 800, 2);
    const DeviceProfile& profile = DeviceProfile::current();
    return profile.screenWidth == 1366 && profile.screenHeight == 1024 && profile.scale == 2;
  });
}

TEST(DeviceProfileDeathTest, TheFirstWindowOpensAtTheSettingsScreenWithoutFixingTheProfile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  inFreshProcess("phone 375x667", [] {
    // firstWindowPoints reads the setting's screen without fixing the profile. The later
    // setFirstWindowSize still decides the scale: 375x667 from the setting, 3 from the window.
    const DeviceProfile::Points points = DeviceProfile::firstWindowPoints();
    DeviceProfile::setFirstWindowSize(points.width, points.height, 3);
    return points.width == 375 && points.height == 667 && DeviceProfile::current().scale == 3;
  });
  inFreshProcess("tablet", [] {
    // A bare "tablet" setting opens the first window at the default 1024x768 points.
    const DeviceProfile::Points points = DeviceProfile::firstWindowPoints();
    return points.width == 1024 && points.height == 768;
  });
}

}  // namespace
