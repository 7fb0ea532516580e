// The device tables behind the user interface's device answers, keyed by the device type.
#pragma once

#include <climits>
#include <cstdint>

// What the engine learns about the device comes only through the user interface; its
// implementation answers from these tables with the device type of the device profile.
namespace device_tables {

// Code 6 indexes 0 to 4 (index 3 a scale factor, index 4 the finger size in pixels, which touch
// handling uses as the double-tap window) and the device class.
struct DeviceMetricRow {
  double metrics[5];
  int deviceClass;
};

// The row chosen once for a device type; types below 1 or above 28 get 19, 31, 33, 1.295, 88
// and class -1.
DeviceMetricRow deviceMetricRow(int deviceType);

// Codes 144 (small-original largest side), 145 (a second size limit), 146 (tap-retouch size) and
// 147 (1 when small-original textures are dropped after use) for a device type; a type outside a
// table gives its default. Other codes are not table codes: 0.
double deviceTableValue(int code, int deviceType);
bool isDeviceTableCode(int code);

// Code 6 index 5: the magnifier offset packed as (x << 16) | (y & 0xFFFF), read as signed.
int32_t packHintOffset(int x, int y);
// Code 6 index 7: 1 for the device types 8, 9 and 10 (low 16 bits), else 0.
int isLargeTabletType(int deviceType);

// What the device answers of the user interface depend on besides the tables.
struct DeviceFacts {
  DeviceMetricRow metrics;
  int deviceType = 0;
  int hintOffsetX = 0;
  int hintOffsetY = 0;
  bool retina = false;
};

// The user interface's answer to a device code: code 6 (x the index: the row's metrics 0 to 4,
// the packed hint offset 5, the display scale 6 as 2 on a retina display else 1, the large-tablet
// flag 7) and the table codes; no value (the largest double) for other indexes and codes.
double deviceCommandAnswer(int code, double x, const DeviceFacts& facts);

// The constant answers of the user interface in both programs.
constexpr unsigned KSelectionColor = 0x00C78C73u;
constexpr unsigned KBackgroundColor = 0x1A1E29FFu;
constexpr int KAvailableMemory = INT_MAX;
constexpr bool KScrollBarRequired = false;
constexpr bool KRestoreScreenAfterProcessing = true;
constexpr bool KMemoryAvailable = true;
// Code 156: whether history states get thumbnails from the tools' applyChanges.
constexpr double KHistoryThumbnails = 0;

}  // namespace device_tables
