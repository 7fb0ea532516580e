// The tablet variant of image names, by the device profile's idiom.
#include "Retouch/Sources/Controls/NSString_DeviceSpecificNameExt.h"

#include "iOSUtils/SysInfo/SysInfo.h"

#include <string_view>

std::string ConvertImageName(const std::string& name) {
  if (!SysInfo::sharedInfo().deviceProfile().isPad()) return name;
  static constexpr std::string_view KPngExtension = ".png";
  static constexpr std::string_view KTabletPngExtension = "~ipad.png";
  std::string converted;
  size_t start = 0;
  // Each pass copies the text up to the found ".png", adds "~ipad.png" and searches again past it,
  // so "a.png.png" becomes "a~ipad.png~ipad.png".
  for (size_t found = name.find(KPngExtension); found != std::string::npos;
       found = name.find(KPngExtension, start)) {
    converted.append(name, start, found - start).append(KTabletPngExtension);
    start = found + KPngExtension.size();
  }
  // The rest after the last match, or the whole name when nothing matched, is appended unchanged.
  return converted.append(name, start);
}
