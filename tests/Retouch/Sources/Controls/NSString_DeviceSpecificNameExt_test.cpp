// Image names of the tablet variant: every ".png" turned on a tablet, nothing on a phone.
#include "Retouch/Sources/Controls/NSString_DeviceSpecificNameExt.h"

#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

namespace {

// Checks ConvertImageName under two device profiles installed with SysInfoTestApi::ScopedProfile.
// With the tablet profile, each ".png" in a name gains the tablet suffix in front of it, even when
// it is repeated, and names without ".png" stay unchanged. With the phone profile, every name,
// including the empty one, comes back as given.
struct DeviceSpecificNameCase {
  const char* name;
  const char* onTablet;
};

TEST(NSStringDeviceSpecificNameExt, TurnsEveryPngOnATabletAndNothingOnAPhone) {
  const DeviceSpecificNameCase cases[] = {
      {"icon.png", "icon~ipad.png"},
      {"a.png.png", "a~ipad.png~ipad.png"},
      {"dialog_bg_top", "dialog_bg_top"},
      {"photo.jpg", "photo.jpg"},
      {"", ""},
  };
  {
    // The tablet profile is scoped to this block, so it is gone before the phone profile is
    // installed.
    SysInfoTestApi::ScopedProfile tablet(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2));
    for (const auto& c : cases) EXPECT_EQ(ConvertImageName(c.name), c.onTablet) << c.name;
  }
  SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2));
  for (const auto& c : cases) EXPECT_EQ(ConvertImageName(c.name), c.name) << c.name;
}

}  // namespace
