// The golden-image helper: tolerance, the first bad pixel named, and the three failure pictures.
#include "GoldenImage.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(GoldenImage, SmallDifferencesPassAndLargerOnesWriteActualExpectedAndDiff) {
  const ui::PixelImage reference = ui::readPng(std::string(MENDORA_GOLDEN_DIR) + "/screen.png");
  ASSERT_GT(reference.width, 0);
  testsupport::TemporaryFolder output;
  const char* previous = std::getenv("MENDORA_TEST_OUTPUT");
  const std::string saved = previous ? previous : "";
  setenv("MENDORA_TEST_OUTPUT", output.path().c_str(), 1);

  ui::PixelImage nearly = reference;
  nearly.rgba[(10 * reference.width + 20) * 4] ^= 5;
  EXPECT_TRUE(uitest::matchesGoldenImage(nearly, "screen"));

  ui::PixelImage changed = reference;
  changed.rgba[(10 * reference.width + 20) * 4 + 1] = static_cast<uint8_t>(reference.pixel(20, 10)[1] + 40);
  const ::testing::AssertionResult result = uitest::matchesGoldenImage(changed, "screen");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("first at 20,10"), std::string::npos) << result.message();
  for (const char* suffix : {".actual.png", ".expected.png", ".diff.png"}) {
    EXPECT_TRUE(std::filesystem::exists(output.file(std::string("screen") + suffix))) << suffix;
  }
  EXPECT_EQ(ui::readPng(output.file("screen.diff.png")).pixel(20, 10)[0], 255);

  if (previous) {
    setenv("MENDORA_TEST_OUTPUT", saved.c_str(), 1);
  } else {
    unsetenv("MENDORA_TEST_OUTPUT");
  }
}

}  // namespace
