// The golden-image comparison and its failure pictures.
#include "GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace uitest {
std::string testOutputFolder() {
  const char* folder = std::getenv("MENDORA_TEST_OUTPUT");
  std::string path = folder && *folder ? folder : (std::filesystem::temp_directory_path() / "mendora-test-output").string();
  std::filesystem::create_directories(path);
  return path;
}

::testing::AssertionResult matchesGoldenImage(const ui::PixelImage& actual, const std::string& name, int tolerance) {
  const std::string reference = std::string(MENDORA_GOLDEN_DIR) + "/" + name + ".png";
  if (const char* regenerate = std::getenv("MENDORA_REGENERATE_GOLDEN"); regenerate && std::string(regenerate) == "1") {
    if (!ui::writePng(actual, reference)) return ::testing::AssertionFailure() << "cannot write " << reference;
    return ::testing::AssertionSuccess() << "regenerated " << reference;
  }
  const ui::PixelImage expected = ui::readPng(reference);
  const std::string output = testOutputFolder() + "/" + name;
  if (expected.width != actual.width || expected.height != actual.height) {
    ui::writePng(actual, output + ".actual.png");
    return ::testing::AssertionFailure() << name << ": reference is " << expected.width << "x" << expected.height
                                         << ", picture is " << actual.width << "x" << actual.height << " (actual written to "
                                         << output << ".actual.png)";
  }
  ui::PixelImage diff{actual.width, actual.height, std::vector<uint8_t>(actual.rgba.size())};
  int badPixels = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const uint8_t* a = actual.pixel(x, y);
      const uint8_t* e = expected.pixel(x, y);
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
      uint8_t* d = &diff.rgba[(size_t(y) * actual.width + x) * 4];
      // Bad pixels red, near misses grey, matching ones a faint copy of the picture.
      if (worst > tolerance) {
        d[0] = 255, d[1] = 0, d[2] = 0;
        if (badPixels++ == 0) {
          first << "first at " << x << "," << y << ": rgba " << int(a[0]) << " " << int(a[1]) << " " << int(a[2]) << " "
                << int(a[3]) << ", expected " << int(e[0]) << " " << int(e[1]) << " " << int(e[2]) << " " << int(e[3]);
        }
      } else {
        d[0] = d[1] = d[2] = static_cast<uint8_t>(worst > 0 ? 128 : 200 + (a[0] + a[1] + a[2]) / 3 * 55 / 255);
      }
      d[3] = 255;
    }
  }
  if (badPixels == 0) return ::testing::AssertionSuccess();
  ui::writePng(actual, output + ".actual.png");
  ui::writePng(expected, output + ".expected.png");
  ui::writePng(diff, output + ".diff.png");
  return ::testing::AssertionFailure() << name << ": " << badPixels << " pixels differ by more than " << tolerance << "; "
                                       << first.str() << " (pictures in " << output << ".*.png)";
}

}  // namespace uitest
