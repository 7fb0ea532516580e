// Lets a test choose the device that SysInfo's process-wide object describes.
#pragma once

#include "iOSUtils/SysInfo/SysInfo.h"

class SysInfoTestApi {
 public:
  // The shared object describes the profile until the scope ends; the earlier one returns then.
  class ScopedProfile {
   public:
    explicit ScopedProfile(const platform::DeviceProfile& profile)
        : m_earlier(SysInfo::sharedSlot()), m_info(profile) {
      SysInfo::sharedSlot() = &m_info;
    }
    ~ScopedProfile() { SysInfo::sharedSlot() = m_earlier; }
    ScopedProfile(const ScopedProfile&) = delete;
    ScopedProfile& operator=(const ScopedProfile&) = delete;

   private:
    SysInfo* m_earlier;
    SysInfo m_info;
  };

  // A profile of the given idiom and screen (points) with the simulator's model string.
  static platform::DeviceProfile profile(platform::UserInterfaceIdiom idiom, double width, double height, double scale,
                                         const char* model = "x86_64") {
    platform::DeviceProfile profile;
    profile.model = model;
    profile.idiom = idiom;
    profile.screenWidth = width;
    profile.screenHeight = height;
    profile.scale = scale;
    return profile;
  }
};
