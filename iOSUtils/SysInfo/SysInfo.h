// What the screens need to know about the machine they run on.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/DeviceProfile.h"
#include "platform/SystemMemory.h"

// Device information: the device type number that keys every per-device table, the retina and
// tablet flags, the file-name suffix of interface images, screen-size tests, free memory and
// free disk. The type and flags are fixed when the object is made from a device profile.
class SysInfo {
 public:
  // The process-wide object over platform::DeviceProfile::current(), made by whichever thread
  // asks first; never destroyed.
  static SysInfo& sharedInfo();

  explicit SysInfo(const platform::DeviceProfile& profile);

  uint16_t getDeviceType() const { return m_currentDevice; }
  bool getIsRetinaDisplay() const { return m_retinaDisplay; }
  bool getIsiPadDevice() const { return m_ipadDevice; }

  // The hardware model string.
  const std::string& platform() const { return m_profile.model; }
  // The profile the object describes: the screen in points, its scale and idiom.
  const platform::DeviceProfile& deviceProfile() const { return m_profile; }
  // The device type by the model table; a simulator is typed by its screen.
  uint16_t platformType() const;
  // The readable name for support messages, e.g. "iPhone 4S (iPhone4,1)".
  std::string platformTypeString() const;

  // The name with this device's image suffix before its extension: "@3x" on a retina 5.5-inch
  // phone, "@2x" on other retina devices, then "~ipad" on a tablet.
  static std::string appendDeviceSuffics(const std::string& name);
  std::string deviceSuffixed(const std::string& name) const;
  // Phones whose screen height in pixels reaches 1242 (5.5 inches) or 1136 (4 inches).
  static bool is5_5InchDisplay();
  static bool is4InchDisplay();
  bool hasPhoneScreenOfAtLeast(int heightPixels) const;

  // Memory the process may still take, in MiB; a conservative figure (logged) when the system
  // does not say.
  double getAvailableMemory() const;
  // The same from the given system files.
  static double availableMemoryMiB(const platform::MemorySources& sources);
  static constexpr double KAssumedAvailableMemoryMiB = 256.0;

  // Bytes free for this user on the volume of the application's temporary folder, less the bytes
  // the undo store still holds in memory (0 when those are more); 0 when the volume cannot be read.
  uint64_t getFreeDiskspace() const;
  // The same for the volume of any folder and any number of bytes waiting to be written.
  static uint64_t freeDiskspace(const std::string& folder, uint64_t bytesWaiting);
  // Free bytes less the bytes waiting, 0 when those are more.
  static uint64_t remainingDiskspace(uint64_t freeBytes, uint64_t bytesWaiting);
  // The volume of the temporary folder in MiB; 1048576 (logged) when it cannot be read.
  double getTotalDiskSpace() const;

  // Layout factors of the larger phones relative to the 4-inch one; (1, 1) elsewhere.
  std::pair<double, double> getIphone6ScreenCoefs() const;

 private:
  friend class SysInfoTestApi;
  // The object a test chose in place of the device's; null for the device's own.
  static std::atomic<SysInfo*>& sharedSlot();

  // The retina decision for types the table does not settle, by the mode's width in pixels.
  bool retinaByScreenWidth() const;
  bool isRetinaDisplayInternal(uint16_t type) const;

  platform::DeviceProfile m_profile;
  uint16_t m_currentDevice;
  bool m_retinaDisplay;
  bool m_ipadDevice;
};
