// The device tables behind the user interface's device answers.
#include "OpenGL/Tools/DeviceTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace device_tables;

// Each row gives a device type, the five metrics expected in order and the expected class. Types
// 0, 29 and -5 all expect one shared row with class -1. Types 15, 9 and 28 share their metrics but
// expect classes 5, 1 and 1, so the class cannot be read off the metrics.
TEST(DeviceTables, MetricRowsAndClassesByDeviceType) {
  struct Row {
    int type;
    double m0, m1, m2, m3, m4;
    int deviceClass;
  };
  const std::vector<Row> rows = {
      {0, 19, 31, 33, 1.295, 88, -1},  {29, 19, 31, 33, 1.295, 88, -1}, {-5, 19, 31, 33, 1.295, 88, -1},
      {1, 19, 13, 14, 0.75, 44, 0},    {6, 19, 13, 14, 0.75, 44, 2},    {12, 25, 31, 33, 1.295, 57, 2},
      {15, 38, 22, 11, 1.5, 88, 5},    {25, 50, 68, 72, 2.59, 114, 3},  {9, 38, 22, 11, 1.5, 88, 1},
      {28, 38, 22, 11, 1.5, 88, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    // The metrics are compared as exact doubles, so a value such as 1.295 must come back as the
    // very same literal.
    const DeviceMetricRow answer = deviceMetricRow(row.type);
    EXPECT_EQ(answer.metrics[0], row.m0);
    EXPECT_EQ(answer.metrics[1], row.m1);
    EXPECT_EQ(answer.metrics[2], row.m2);
    EXPECT_EQ(answer.metrics[3], row.m3);
    EXPECT_EQ(answer.metrics[4], row.m4);
    EXPECT_EQ(answer.deviceClass, row.deviceClass);
  }
}

TEST(DeviceTables, ValueTablesWithTheirDefaults) {
  struct Case {
    int type;
    double side, limit, tap, drop;
  };
  // Type 28 has the usual side of 2045 but a limit of 4096, so side and limit are checked as
  // separate values. Type 5 is the only case with its own tap value and a drop of 1.
  const std::vector<Case> cases = {
      {0, 2045, 2048, 400, 0},  {4, 2045, 2048, 400, 0},   {5, 1023, 1024, 50, 1},  {6, 2045, 2048, 400, 0},
      {13, 4089, 4096, 200, 0}, {16, 4089, 4096, 200, 0},  {17, 2045, 2048, 400, 0}, {28, 2045, 4096, 400, 0},
      {29, 2045, 2048, 400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(deviceTableValue(144, c.type), c.side);
    EXPECT_EQ(deviceTableValue(145, c.type), c.limit);
    EXPECT_EQ(deviceTableValue(146, c.type), c.tap);
    EXPECT_EQ(deviceTableValue(147, c.type), c.drop);
  }
  // The codes just below and just above the four looked up here, 144 to 147, are not table codes.
  EXPECT_FALSE(isDeviceTableCode(143));
  EXPECT_FALSE(isDeviceTableCode(148));
}

TEST(DeviceTables, PackedHintOffsetAndLargeTablets) {
  // Here y is masked to its low 16 bits before the OR: -200 << 16 is -13107200, -100 masked is
  // 65436 (0xFF9C), and their sum is -13041764. Without the mask, the sign bits of -100 would turn
  // the whole result into -100.
  EXPECT_EQ(packHintOffset(-200, -100), -13041764);
  // A positive y already fits in 16 bits, so the plain shift-and-OR gives the same value.
  EXPECT_EQ(packHintOffset(-100, 120), (-100 << 16) | 120);
  EXPECT_EQ(isLargeTabletType(8), 1);
  EXPECT_EQ(isLargeTabletType(10 | 0x30000), 1) << "only the low 16 bits name the type";
  EXPECT_EQ(isLargeTabletType(11), 0);
}

}  // namespace
