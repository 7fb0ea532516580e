// Device typing, image suffixes and screen tests over the device profile; memory and disk from the system.
#include "iOSUtils/SysInfo/SysInfo.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"
#include "platform/SystemMemory.h"

namespace {

// A model string with its type number and readable name; several models share one type.
struct KnownModel {
  std::string_view model;
  uint16_t type;
  std::string_view name;
};

constexpr KnownModel KKnownModels[] = {
    {"iPhone1,1", 1, "iPhone"},           {"iPhone1,2", 2, "iPhone 3G"},
    {"iPod1,1", 3, "iPod Touch 1G"},      {"iPod2,1", 4, "iPod Touch 2G"},
    {"iPhone2,1", 5, "iPhone 3GS"},       {"iPod3,1", 6, "iPod Touch 3G"},
    {"iPad1,1", 7, "iPad"},               {"iPod4,1", 8, "iPod Touch 4G"},
    {"iPhone3,1", 9, "iPhone 4"},         {"iPhone3,2", 10, "iPhone 4"},
    {"iPhone3,3", 10, "iPhone 4"},        {"iPhone4,1", 11, "iPhone 4S"},
    {"iPhone4,2", 11, "iPhone 4S"},       {"iPad2,1", 12, "iPad 2"},
    {"iPad2,2", 12, "iPad 2"},            {"iPad2,3", 12, "iPad 2"},
    {"iPhone5,1", 13, "iPhone 5"},        {"iPhone5,2", 13, "iPhone 5"},
    {"iPhone5,3", 13, "iPhone 5c"},       {"iPhone5,4", 13, "iPhone 5c"},
    {"iPad3,1", 14, "iPad 3"},            {"iPad3,2", 14, "iPad 3"},
    {"iPad3,3", 14, "iPad 3"},            {"iPod5,1", 15, "iPod Touch 5G"},
    {"iPad3,4", 16, "iPad 4"},            {"iPad3,5", 16, "iPad 4"},
    {"iPad3,6", 16, "iPad 4"},            {"iPad4,1", 16, "iPad Air"},
    {"iPad4,2", 16, "iPad Air"},          {"iPad4,3", 16, "iPad Air"},
    {"iPad4,4", 16, "iPad Mini Retina"},  {"iPad4,5", 16, "iPad Mini Retina"},
    {"iPad4,6", 16, "iPad Mini Retina"},  {"iPad4,7", 16, "iPad Mini 3"},
    {"iPad4,8", 16, "iPad Mini 3"},       {"iPad4,9", 16, "iPad Mini 3"},
    {"iPad2,5", 17, "iPad Mini"},         {"iPad2,6", 17, "iPad Mini"},
    {"iPad2,7", 17, "iPad Mini"},         {"iPhone6,1", 18, "iPhone 5s"},
    {"iPhone6,2", 18, "iPhone 5s"},       {"iPhone7,2", 19, "iPhone 6"},
    {"iPhone7,1", 20, "iPhone 6 Plus"},   {"iPad5,1", 21, "iPad Mini 4"},
    {"iPad5,2", 21, "iPad Mini 4"},       {"iPad5,3", 21, "iPad Air 2"},
    {"iPad5,4", 21, "iPad Air 2"},        {"iPhone8,1", 22, "iPhone 6S"},
    {"iPhone8,2", 23, "iPhone 6S Plus"},  {"iPad6,7", 24, "iPad Pro"},
    {"iPad6,8", 24, "iPad Pro"},          {"iPad6,3", 25, "iPad Pro Mini"},
    {"iPad6,4", 25, "iPad Pro Mini"},     {"iPhone8,4", 26, "iPhone SE"},
    {"iPhone9,1", 27, "iPhone 7"},        {"iPhone9,3", 27, "iPhone 7"},
    {"iPhone9,2", 28, "iPhone 7 Plus"},   {"iPhone9,4", 28, "iPhone 7 Plus"},
};

constexpr char KSimulatorModel[] = "x86_64";
constexpr uint16_t KUnknownType = 255;

// A linear search over the table; it returns null for a model the table does not list.
const KnownModel* knownModel(const std::string& model) {
  for (const KnownModel& known : KKnownModels) {
    if (known.model == model) return &known;
  }
  return nullptr;
}

}  // namespace

// A test puts its own object here, and sharedInfo prefers that object whenever it is set.
std::atomic<SysInfo*>& SysInfo::sharedSlot() {
  static std::atomic<SysInfo*> chosen{nullptr};
  return chosen;
}

SysInfo& SysInfo::sharedInfo() {
  if (SysInfo* chosen = sharedSlot().load()) return *chosen;
  // GL job threads ask as well as the main thread: the object is made once, under the guard of a
  // function-local static.
  static SysInfo* const device = new SysInfo(platform::DeviceProfile::current());
  return *device;
}

// The initialisers depend on the order in which the members are declared: the type reads
// m_profile, and the retina flag reads the type, so reordering the fields in the class breaks
// both.
SysInfo::SysInfo(const platform::DeviceProfile& profile)
    : m_profile(profile),
      m_currentDevice(platformType()),
      m_retinaDisplay(isRetinaDisplayInternal(m_currentDevice)),
      m_ipadDevice(profile.isPad()) {}

// A pad needs more than 1025 pixels across and a phone at least 640, so a phone mode 640 wide is
// retina and one 320 wide is not.
bool SysInfo::retinaByScreenWidth() const {
  const int width = m_profile.modeWidthPixels();
  return m_profile.isPad() ? width > 1025 : width >= 640;
}

bool SysInfo::isRetinaDisplayInternal(uint16_t type) const {
  // Type 17, the table's "iPad Mini" entries, is never retina, and types 14 to 254 always are.
  // Lower types and the unknown 255 fall to the width test, so a model typed 9 is retina on a
  // phone mode at least 640 pixels across.
  if (type == 17) return false;
  if (type >= 14 && type <= 254) return true;
  return retinaByScreenWidth();
}

uint16_t SysInfo::platformType() const {
  // The simulator has no model of its own, so its type comes from the mode. A non-retina pad is
  // 17, a retina pad 2732 pixels high is 24, and any other pad is 14. A phone is 5 when not
  // retina; otherwise its height decides, with 2 for heights the switch does not list.
  if (m_profile.model == KSimulatorModel) {
    const bool retina = retinaByScreenWidth();
    const int longerSide = m_profile.modeHeightPixels();
    if (m_profile.isPad()) return !retina ? 17 : longerSide == 2732 ? 24 : 14;
    if (!retina) return 5;
    switch (longerSide) {
      case 960: return 11;
      case 1136: return 18;
      case 1334: return 19;
      case 1920:
      case 2208: return 20;
      default: return 2;
    }
  }
  const KnownModel* known = knownModel(m_profile.model);
  // A model missing from the table gets 255, which leaves the retina decision to the screen width.
  return known ? known->type : KUnknownType;
}

std::string SysInfo::platformTypeString() const {
  // The simulator's names follow the same screen tests as platformType, but without the 2732 case.
  if (m_profile.model == KSimulatorModel) {
    const bool retina = retinaByScreenWidth();
    if (m_profile.isPad()) return retina ? "iPad 3" : "iPad Mini";
    if (!retina) return "iPhone 3GS";
    switch (m_profile.modeHeightPixels()) {
      case 960: return "iPhone 4";
      case 1136: return "iPhone 5s";
      case 1334: return "iPhone 6";
      case 1920:
      case 2208: return "iPhone 6 Plus";
      default: return "iPhone 3G";
    }
  }
  const KnownModel* known = knownModel(m_profile.model);
  // An unlisted model is returned bare, with no readable name in front.
  if (!known) return m_profile.model;
  return std::string(known->name) + " (" + m_profile.model + ")";
}

std::string SysInfo::appendDeviceSuffics(const std::string& name) { return sharedInfo().deviceSuffixed(name); }

std::string SysInfo::deviceSuffixed(const std::string& name) const {
  if (name.empty()) return name;
  std::string suffix;
  // The "@3x" test requires the phone idiom, so a tablet always gets "@2x" before "~ipad". A
  // non-retina device gets only "~ipad" or nothing.
  if (m_retinaDisplay) suffix = hasPhoneScreenOfAtLeast(1242) && !m_ipadDevice ? "@3x" : "@2x";
  if (m_ipadDevice) suffix += "~ipad";
  // The extension is that of the last path component; a leading or trailing dot makes none.
  const size_t componentStart = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
  const size_t dot = name.rfind('.');
  // On a retina tablet "ui/button.png" becomes "ui/button@2x~ipad.png", while "ui/.hidden",
  // "a.b/file" and "file." take the suffix at their end.
  if (dot == std::string::npos || dot <= componentStart || dot + 1 == name.size()) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool SysInfo::is5_5InchDisplay() { return sharedInfo().hasPhoneScreenOfAtLeast(1242); }

bool SysInfo::is4InchDisplay() { return sharedInfo().hasPhoneScreenOfAtLeast(1136); }

bool SysInfo::hasPhoneScreenOfAtLeast(int heightPixels) const {
  // The height in points is multiplied by the scale: 568 points at scale 2 gives 1136, which
  // passes the 4-inch test. A tablet fails both tests whatever its size.
  return m_profile.idiom == platform::UserInterfaceIdiom::Phone &&
         m_profile.screenHeight * m_profile.scale >= heightPixels;
}

double SysInfo::getAvailableMemory() const { return availableMemoryMiB(platform::MemorySources()); }

double SysInfo::availableMemoryMiB(const platform::MemorySources& sources) {
  // The byte count is divided by 1048576, the number of bytes in a MiB.
  if (const auto bytes = platform::availableMemoryBytes(sources)) return static_cast<double>(*bytes) / 1048576.0;
  ALGOTEST_LOG_ERROR("Cannot read MemAvailable from %s; assuming %.0f MiB free", sources.meminfo.c_str(),
                     KAssumedAvailableMemoryMiB);
  return KAssumedAvailableMemoryMiB;
}

uint64_t SysInfo::getFreeDiskspace() const {
  return freeDiskspace(platform::temporaryFolder(), UndoDataManager::totalBytesInBuffer());
}

uint64_t SysInfo::freeDiskspace(const std::string& folder, uint64_t bytesWaiting) {
  struct statvfs volume {};
  uint64_t freeBytes = 0;
  if (::statvfs(folder.c_str(), &volume) == 0) {
    // f_bavail counts the blocks open to unprivileged users and is multiplied by the fragment
    // size. On failure freeBytes stays 0, so the result is 0.
    freeBytes = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
  } else {
    algotest::logError(__FILE__, __LINE__, __func__,
                       algotest::PlatformString{"Error Obtaining System Memory Info: Domain = %@, Code = %ld"}, "POSIX",
                       static_cast<long>(errno));
  }
  return remainingDiskspace(freeBytes, bytesWaiting);
}

uint64_t SysInfo::remainingDiskspace(uint64_t freeBytes, uint64_t bytesWaiting) {
  // The result saturates instead of wrapping: 500 bytes free and 800 waiting gives 0.
  return freeBytes > bytesWaiting ? freeBytes - bytesWaiting : 0;
}

double SysInfo::getTotalDiskSpace() const {
  struct statvfs volume {};
  if (::statvfs(platform::temporaryFolder().c_str(), &volume) == 0) {
    // All blocks of the volume, free or not, converted to MiB.
    return static_cast<double>(volume.f_blocks) * static_cast<double>(volume.f_frsize) / 1048576.0;
  }
  algotest::logError(__FILE__, __LINE__, __func__,
                     algotest::PlatformString{"Error Obtaining File System Info: Domain = %@, Code = %ld"}, "POSIX",
                     static_cast<long>(errno));
  return 1048576.0;
}

std::pair<double, double> SysInfo::getIphone6ScreenCoefs() const {
  // Tablets always get (1, 1). For types 19, 22 and 27, a shorter side of 375 points gets the
  // first pair and any other side gets (1, 1). For types 20, 23 and 28, a shorter side of 414 gets
  // the larger pair and any other side gets the first one.
  if (m_ipadDevice) return {1, 1};
  const double shorterSide = std::min(m_profile.screenWidth, m_profile.screenHeight);
  switch (m_currentDevice) {
    case 19:
    case 22:
    case 27:
      if (shorterSide == 375) return {1.232985, 1.235532};
      return {1, 1};
    case 20:
    case 23:
    case 28:
      if (shorterSide == 414) return {1.392924, 1.395104};
      return {1.232985, 1.235532};
    default: return {1, 1};
  }
}
