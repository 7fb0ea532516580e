// The program's device scale: a profile setting that names no scale takes the window's, so the
// editing view's engine draws exactly the window's pixels.
#include "MendoraAppTest.h"

#include <unistd.h>

#include <cstdlib>

#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/DeviceProfile.h"

namespace application_test {
namespace {

// Each case in a process of its own: the profile is fixed once per process, and the fixture's
// own setting would fix it otherwise.
TEST_F(MendoraAppTest, ASettingWithoutAScaleTakesTheWindowsScaleForTheEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* setting : {"tablet", "tablet 1024x768"}) {
    EXPECT_EXIT(
        {
          setenv("MENDORA_DEVICE_PROFILE", setting, 1);
          launchAndStart();
          const double windowScale = application->window()->scale();
          const bool held = platform::DeviceProfile::current().scale == windowScale &&
                            screen().retouchView()->getDisplayScale() == windowScale;
          if (!held) {
            std::fprintf(stderr, "profile scale %g, engine scale %d, window scale %g\n",
                         platform::DeviceProfile::current().scale, screen().retouchView()->getDisplayScale(), windowScale);
          }
          // Straight out: the window, its GL jobs and the engine are not taken down in this child.
          _exit(held ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << setting;
  }
}

}  // namespace
}  // namespace application_test
