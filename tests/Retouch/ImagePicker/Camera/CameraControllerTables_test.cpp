// The controller's numbering tables and the red/blue exchange.
#include "Retouch/ImagePicker/Camera/CameraController.h"
#include "Retouch/ImagePicker/Camera/SwapRedBlue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(CameraControllerTables, QualityNamesAndNumbersGoBothWays) {
  // Every preset 0 to 8 has a name, and that name maps back to the same number.
  for (int quality = 0; quality <= 8; ++quality) {
    const std::optional<std::string> name = CameraController::getCapturingDeviceQualityString(quality);
    ASSERT_TRUE(name) << quality;
    EXPECT_EQ(CameraController::getCapturingDeviceQualityByString(*name), quality) << *name;
  }
  EXPECT_EQ(CameraController::getCapturingDeviceQualityString(0), "photo");
  EXPECT_EQ(CameraController::getCapturingDeviceQualityString(8), "352x288");
  // Numbers outside 0 to 8 have no name.
  for (int outside : {-1, 9, 1000}) EXPECT_FALSE(CameraController::getCapturingDeviceQualityString(outside)) << outside;
  // Names match exactly: case matters, "Photo" is not "photo", and the empty string, an unknown
  // name or a near miss all give -1.
  for (const char* unknown : {"", "Photo", "4k", "352x2880"})
    EXPECT_EQ(CameraController::getCapturingDeviceQualityByString(unknown), -1) << unknown;
}

TEST(CameraControllerTables, DeviceOrientationsTurnIntoVideoOrientations) {
  const struct {
    int device;
    int video;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 3}, {0, 1}, {5, 1}, {6, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(CameraController::deviceToCameraOrientation(c.device), c.video) << c.device;
}

TEST(CameraControllerTables, SwapRedBlueExchangesTheFirstAndThirdByteOfEachPixel) {
  // Three by two pixels at 4 bytes each make 24 bytes.
  std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  // In every 4-byte pixel bytes 0 and 2 trade places, while bytes 1 and 3 stay.
  swapRedBlue(pixels.data(), 3, 2);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16, 19, 18, 17, 20, 23,
                                          22, 21, 24}));
}

TEST(CameraControllerTables, SwapRedBlueLeavesBuffersWithoutAWholePixelAlone) {
  // Two negative sides multiply to a positive count: they must not be taken for a picture.
  const struct {
    int width;
    int height;
  } sizes[] = {{0, 0}, {0, 5}, {5, 0}, {-1, 1}, {1, -1}, {-2, -3}};
  // A zero or negative side leaves the 4 bytes as they were.
  for (const auto& size : sizes) {
    std::vector<uint8_t> pixels = {1, 2, 3, 4};
    swapRedBlue(pixels.data(), size.width, size.height);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 3, 4})) << size.width << "x" << size.height;
  }
  // A null buffer with a real size is passed as well; the test passes only if the call returns.
  swapRedBlue(nullptr, 4, 4);
}
