// The device tables behind the user interface's device answers, keyed by the device type.
#include "OpenGL/Tools/DeviceTables.h"

#include <cstddef>
#include <initializer_list>

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"

namespace device_tables {
namespace {

// Linear scan of a short literal list. deviceMetricRow and isLargeTabletType use it to test a
// device type against a few types.
bool isAmong(int value, std::initializer_list<int> values) {
  for (int candidate : values)
    if (candidate == value) return true;
  return false;
}

// Codes 144, 146 and 147 cover the device types 5 to 16; code 145 covers 5 to 28.
constexpr int KFirstTableType = 5;
// Entry i belongs to device type i + 5, so each twelve-entry table covers the types 5 to 16.
constexpr double KSmallOriginalSide[] = {1023, 2045, 1023, 2045, 2045, 2045, 2045, 2045, 4089, 4089, 2045, 4089};
constexpr double KTapRetouchSize[] = {50, 400, 50, 150, 150, 150, 150, 150, 200, 200, 150, 200};
constexpr double KDropSmallOriginal[] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0};
// Twenty-four entries, so this table reaches the types 5 to 28.
constexpr double KSecondSizeLimit[] = {1024, 2048, 1024, 2048, 2048, 2048, 2048, 2048, 4096, 4096, 2048, 4096,
                                       2048, 2048, 4096, 4096, 2048, 4096, 4096, 2048, 2048, 2048, 4096, 4096};

template <std::size_t N>
double lookUp(const double (&table)[N], int deviceType, double fallback) {
  // Example: type 5 reads entry 0. Type 17 gives index 12, past a twelve-entry table, and gets the
  // fallback. Type 4 gives index -1 and the fallback too.
  const int index = deviceType - KFirstTableType;
  return index >= 0 && index < static_cast<int>(N) ? table[index] : fallback;
}

}  // namespace

// The lists are tested in order and the first match wins. Types 1 to 28 that are in no list (9,
// 10, 11, for example) reach the last row with class 1.
DeviceMetricRow deviceMetricRow(int deviceType) {
  if (deviceType < 1 || deviceType > 28) return {{19, 31, 33, 1.295, 88}, -1};
  if (isAmong(deviceType, {1, 2, 5})) return {{19, 13, 14, 0.75, 44}, 0};
  if (isAmong(deviceType, {3, 4, 6})) return {{19, 13, 14, 0.75, 44}, 2};
  if (isAmong(deviceType, {7, 12, 17})) return {{25, 31, 33, 1.295, 57}, 2};
  if (isAmong(deviceType, {8, 15})) return {{38, 22, 11, 1.5, 88}, 5};
  if (isAmong(deviceType, {14, 16, 21, 24, 25})) return {{50, 68, 72, 2.59, 114}, 3};
  return {{38, 22, 11, 1.5, 88}, 1};
}

bool isDeviceTableCode(int code) { return code >= 144 && code <= 147; }

double deviceTableValue(int code, int deviceType) {
  switch (code) {
    case 144: return lookUp(KSmallOriginalSide, deviceType, 2045);
    case 145: return lookUp(KSecondSizeLimit, deviceType, 2048);
    case 146: return lookUp(KTapRetouchSize, deviceType, 400);
    case 147: return lookUp(KDropSmallOriginal, deviceType, 0);
    default: return 0;
  }
}

int32_t packHintOffset(int x, int y) {
  // x is shifted unmasked into the high half, and the low 16 bits of y fill the rest. For example,
  // x 3 and y -2 give 196608 + 65534 = 262142. A negative x makes the result negative.
  return static_cast<int32_t>((static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) & 0xFFFFu));
}

// Only the low 16 bits are compared, so 0x10008 counts as type 8.
int isLargeTabletType(int deviceType) { return isAmong(deviceType & 0xFFFF, {8, 9, 10}) ? 1 : 0; }

double deviceCommandAnswer(int code, double x, const DeviceFacts& facts) {
  constexpr int KUIDeviceMetric = 6;
  // Table codes answer before x is looked at.
  if (isDeviceTableCode(code)) return deviceTableValue(code, facts.deviceType);
  if (code != KUIDeviceMetric) return PhotoEditorAction::KNoValue;
  // x is truncated toward zero, so 4.7 reads metrics[4] and -0.5 reads metrics[0].
  const int index = static_cast<int>(x);
  if (index >= 0 && index <= 4) return facts.metrics.metrics[index];
  switch (index) {
    case 5: return packHintOffset(facts.hintOffsetX, facts.hintOffsetY);
    case 6: return facts.retina ? 2 : 1;
    case 7: return isLargeTabletType(facts.deviceType);
    default: return PhotoEditorAction::KNoValue;
  }
}

}  // namespace device_tables
