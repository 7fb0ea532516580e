// Parsing the device setting and fixing the profile once per process.
#include "platform/DeviceProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "algotest/algotest/algotest_log.h"
#include "platform/UserDefaults.h"

namespace platform {
namespace {

constexpr char KProfileVariable[] = "MENDORA_DEVICE_PROFILE";
constexpr char KProfileDefaultsKey[] = "DeviceProfile";

// fixed is set by the first current() call and never changes after that; window holds the first
// valid size from setFirstWindowSize, which current() starts from.
struct ProfileState {
  std::mutex mutex;
  std::optional<DeviceProfile> fixed;
  std::optional<DeviceProfile> window;
};

ProfileState& state() {
  // Allocated once and never deleted, so the state stays usable even from code that runs during
  // static destruction.
  static auto* const profileState = new ProfileState();
  return *profileState;
}

// The setting's idiom alone, for a setting without a screen.
std::optional<DeviceProfile> idiomOnly(const std::string& setting) {
  DeviceProfile profile;
  // The match is case-sensitive: "tablet" keeps the default Pad idiom, "phone" switches to Phone,
  // and any other word answers nothing.
  if (setting == "phone") {
    profile.idiom = UserInterfaceIdiom::Phone;
  } else if (setting != "tablet") {
    return std::nullopt;
  }
  return profile;
}

std::string configuredSetting() {
  // A variable that is set but empty falls through to the user default.
  if (const char* variable = std::getenv(KProfileVariable); variable && variable[0]) return variable;
  return UserDefaults::standardUserDefaults().stringForKey(KProfileDefaultsKey);
}

}  // namespace

int DeviceProfile::modeWidthPixels() const {
  // The shorter side times the scale, rounded: 1024 x 768 points at scale 2 gives 1536 here and
  // 2048 for the height.
  return static_cast<int>(std::lround(std::min(screenWidth, screenHeight) * scale));
}

int DeviceProfile::modeHeightPixels() const {
  return static_cast<int>(std::lround(std::max(screenWidth, screenHeight) * scale));
}

std::optional<DeviceProfile> DeviceProfile::fromSetting(const std::string& setting) {
  char idiom[16] = {};
  double width = 0, height = 0, scale = 1;
  int consumed = 0;
  std::optional<DeviceProfile> profile;
  // No space means the setting names only the idiom; with a space, the screen must follow.
  if (const size_t space = setting.find(' '); space == std::string::npos) {
    profile = idiomOnly(setting);
  } else if ((std::sscanf(setting.c_str(), "%15s %lfx%lf@%lf%n", idiom, &width, &height, &scale, &consumed) == 4 ||
              std::sscanf(setting.c_str(), "%15s %lfx%lf%n", idiom, &width, &height, &consumed) == 3) &&
             static_cast<size_t>(consumed) == setting.size() && width >= 1 && height >= 1 && scale >= 1 &&
             scale <= 4 && width <= 100000 && height <= 100000) {
    // Reached only when one of the two scans matched completely, as %n must have consumed the
    // whole setting: "phone 390x844@3" passes with scale 3, but a trailing space fails; "tablet
    // 1024x768" fails the first scan at '@' and passes the second with scale 1.
    profile = idiomOnly(idiom);
    if (profile) {
      profile->screenWidth = width;
      profile->screenHeight = height;
      profile->scale = scale;
      profile->scaleNamed = setting.find('@') != std::string::npos;
    }
  }
  if (!profile) {
    ALGOTEST_LOG_ERROR("Device profile \"%s\" is not \"phone\" or \"tablet\", optionally followed by "
                       "<width>x<height>[@<scale>]; using the default",
                       setting.c_str());
  }
  return profile;
}

const DeviceProfile& DeviceProfile::current() {
  ProfileState& profileState = state();
  std::lock_guard lock(profileState.mutex);
  if (profileState.fixed) return *profileState.fixed;

  DeviceProfile profile = profileState.window.value_or(DeviceProfile());
  const std::string setting = configuredSetting();
  // An empty setting is not parsed, so it logs nothing; an unparsable one is logged and leaves the
  // window's profile or the default in place.
  if (const auto configured = setting.empty() ? std::nullopt : fromSetting(setting)) {
    const bool screenGiven = setting.find(' ') != std::string::npos;
    if (screenGiven) {
      const double windowScale = profile.scale;
      profile = *configured;
      // A setting that gives a screen replaces the profile, but without '@' the window's scale is
      // kept: "phone 390x844" with a window at scale 1.5 gives 1.5, and with no window it gives 1.
      if (!profile.scaleNamed && profileState.window) profile.scale = windowScale;
    } else {
      // A setting that names only the idiom keeps the window's screen or the default one.
      profile.idiom = configured->idiom;
    }
  }
  // From here on setFirstWindowSize is ignored, and every call returns this same object.
  profileState.fixed = profile;
  return *profileState.fixed;
}

DeviceProfile::Points DeviceProfile::firstWindowPoints() {
  DeviceProfile profile;
  const std::string setting = configuredSetting();
  // Only a setting with a screen counts; this reads without the lock and fixes nothing, and a
  // failed parse keeps 1024 x 768.
  if (setting.find(' ') != std::string::npos) {
    if (const auto configured = fromSetting(setting)) profile = *configured;
  }
  return {profile.screenWidth, profile.screenHeight};
}

void DeviceProfile::setFirstWindowSize(double width, double height, double scale) {
  ProfileState& profileState = state();
  std::lock_guard lock(profileState.mutex);
  // The first valid call wins; sizes or scales below 1 are ignored, as is any call after current()
  // has fixed the profile.
  if (profileState.fixed || profileState.window || width < 1 || height < 1 || scale < 1) return;
  DeviceProfile window;
  window.screenWidth = width;
  window.screenHeight = height;
  window.scale = scale;
  profileState.window = window;
}

}  // namespace platform
