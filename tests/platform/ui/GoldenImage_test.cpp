// The golden-image helper: tolerance, the first bad pixel named, and the three failure pictures.
#include "GoldenImage.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

TEST(GoldenImage, SmallDifferencesPassAndLargerOnesWriteActualExpectedAndDiff) {
  // The test compares against the committed reference itself, so the reference must be at least 21
  // by 11 pixels for pixel (20, 10) to exist.
  const auto reference = platform::PlatformImage::fromFile(std::string(MENDORA_GOLDEN_DIR) + "/screen.png");
  ASSERT_TRUE(reference);
  const int width = reference->pixelWidth(), height = reference->pixelHeight();
  // The reference with one channel of pixel (20, 10) changed by delta.
  auto withChange = [&](int channel, int delta) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    reference->copyRGBA(rgba.data(), 0);
    // Bytes are RGBA in rows, so pixel (20, 10) starts at byte (10 * width + 20) * 4.
    uint8_t& value = rgba[(10 * width + 20) * 4 + channel];
    value = static_cast<uint8_t>(value + delta);
    return platform::PlatformImage::fromRGBA(rgba.data(), width, height, 0, platform::ImageOrientation::Up);
  };
  testsupport::TemporaryFolder output;
  const char* previous = std::getenv("MENDORA_TEST_OUTPUT");
  const std::string saved = previous ? previous : "";
  // The failure pictures go to the temporary folder so the test can look for them. The previous
  // value is restored at the end.
  setenv("MENDORA_TEST_OUTPUT", output.path().c_str(), 1);

  // The sign of delta moves the value away from the nearer end of 0..255, so the byte never wraps.
  // A change of 5 is within the default tolerance of 8, so this passes.
  EXPECT_TRUE(uitest::matchesGoldenImage(*withChange(0, reference->pixel(20, 10)[0] < 128 ? 5 : -5), "screen"));

  const ::testing::AssertionResult result =
      uitest::matchesGoldenImage(*withChange(1, reference->pixel(20, 10)[1] < 128 ? 40 : -40), "screen");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("first at 20,10"), std::string::npos) << result.message();
  for (const char* suffix : {".actual.png", ".expected.png", ".diff.png"}) {
    EXPECT_TRUE(std::filesystem::exists(output.file(std::string("screen") + suffix))) << suffix;
  }
  const auto diff = platform::PlatformImage::fromFile(output.file("screen.diff.png"));
  ASSERT_TRUE(diff);
  // A bad pixel is painted pure red in the diff picture.
  EXPECT_EQ(diff->pixel(20, 10)[0], 255);

  if (previous) {
    setenv("MENDORA_TEST_OUTPUT", saved.c_str(), 1);
  } else {
    unsetenv("MENDORA_TEST_OUTPUT");
  }
}

}  // namespace
