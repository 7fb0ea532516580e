// The golden-image comparison and its failure pictures.
#include "GoldenImage.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace uitest {
std::string testOutputFolder() {
  const char* folder = std::getenv("MENDORA_TEST_OUTPUT");
  // An empty MENDORA_TEST_OUTPUT is treated as unset, so the folder falls back to
  // mendora-test-output inside the system's temporary directory.
  std::string path = folder && *folder ? folder : (std::filesystem::temp_directory_path() / "mendora-test-output").string();
  // create_directories does nothing when the folder already exists and throws
  // std::filesystem::filesystem_error when it cannot be made, so a caller gets either an existing
  // folder or an exception.
  std::filesystem::create_directories(path);
  return path;
}

::testing::AssertionResult matchesGoldenImage(const platform::PlatformImage& actual, const std::string& name, int tolerance) {
  const std::string reference = std::string(MENDORA_GOLDEN_DIR) + "/" + name + ".png";
  // Regeneration happens only when the variable is exactly "1"; any other value compares as usual.
  // In this mode the picture becomes the reference and the assertion passes without comparing
  // anything.
  if (const char* regenerate = std::getenv("MENDORA_REGENERATE_GOLDEN"); regenerate && std::string(regenerate) == "1") {
    if (!actual.writePNG(reference)) return ::testing::AssertionFailure() << "cannot write " << reference;
    return ::testing::AssertionSuccess() << "regenerated " << reference;
  }
  const std::shared_ptr<platform::PlatformImage> expectedPicture = platform::PlatformImage::fromFile(reference);
  if (!expectedPicture) return ::testing::AssertionFailure() << "cannot read " << reference;
  const platform::PlatformImage& expected = *expectedPicture;
  // Failure pictures are named <output folder>/<name> plus a suffix. Calling testOutputFolder here
  // creates the folder even when the comparison later passes.
  const std::string output = testOutputFolder() + "/" + name;
  const int width = actual.pixelWidth(), height = actual.pixelHeight();
  // The per-pixel loop reads both pictures at the same coordinates, so the sizes must match first.
  // Without a common size there can be no diff picture, so only the actual picture is written.
  if (expected.pixelWidth() != width || expected.pixelHeight() != height) {
    actual.writePNG(output + ".actual.png");
    return ::testing::AssertionFailure() << name << ": reference is " << expected.pixelWidth() << "x" << expected.pixelHeight()
                                         << ", picture is " << width << "x" << height << " (actual written to " << output
                                         << ".actual.png)";
  }
  // The diff holds 4 bytes (RGBA) per pixel in rows, top row first. The product is taken in
  // size_t, not int.
  std::vector<uint8_t> diff(static_cast<size_t>(width) * height * 4);
  int badPixels = 0;
  std::ostringstream first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::array<uint8_t, 4> a = actual.pixel(x, y);
      const std::array<uint8_t, 4> e = expected.pixel(x, y);
      int worst = 0;
      // worst is the largest difference over all four channels, alpha included. For example,
      // actual 100 50 0 255 against expected 95 58 0 255 gives 8. That pixel passes at the default
      // tolerance of 8, because only a difference strictly greater than tolerance counts as bad.
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
      uint8_t* d = &diff[(size_t(y) * width + x) * 4];
      // Bad pixels red, near misses grey, matching ones a faint copy of the picture.
      if (worst > tolerance) {
        d[0] = 255, d[1] = 0, d[2] = 0;
        // The post-increment means only the first bad pixel is described. Rows are scanned top to
        // bottom and left to right, so "first" means the lowest y, then the lowest x.
        if (badPixels++ == 0) {
          first << "first at " << x << "," << y << ": rgba " << int(a[0]) << " " << int(a[1]) << " " << int(a[2]) << " "
                << int(a[3]) << ", expected " << int(e[0]) << " " << int(e[1]) << " " << int(e[2]) << " " << int(e[3]);
        }
      } else {
        // A difference within tolerance gives grey 128. An exact match gives 200 plus the mean of
        // red, green and blue scaled to 0..55, using integer steps. For example, a mean of 100
        // gives 200 + 100*55/255 = 221, black gives 200 and white gives 255.
        d[0] = d[1] = d[2] = static_cast<uint8_t>(worst > 0 ? 128 : 200 + (a[0] + a[1] + a[2]) / 3 * 55 / 255);
      }
      d[3] = 255;
    }
  }
  // A pass writes no files.
  if (badPixels == 0) return ::testing::AssertionSuccess();
  actual.writePNG(output + ".actual.png");
  expected.writePNG(output + ".expected.png");
  platform::PlatformImage::fromRGBA(diff.data(), width, height, 0, platform::ImageOrientation::Up)->writePNG(output + ".diff.png");
  return ::testing::AssertionFailure() << name << ": " << badPixels << " pixels differ by more than " << tolerance << "; "
                                       << first.str() << " (pictures in " << output << ".*.png)";
}

}  // namespace uitest
