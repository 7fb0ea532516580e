// Writes the small photo and mask the removal benchmark's check runs on, and checks its output.
//
// removal_bench_fixture write DIR    writes DIR/photo.png and DIR/mask.png
// removal_bench_fixture verify DIR   checks DIR/out.png against the photo before the object was added
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "algotest/algotest/PngImageProvider.h"

namespace {

constexpr int KWidth = 300;
constexpr int KHeight = 200;
// The object to remove, ends excluded.
constexpr int KObjectX0 = 120, KObjectY0 = 80, KObjectX1 = 160, KObjectY1 = 110;

bool inObject(int x, int y) { return x >= KObjectX0 && x < KObjectX1 && y >= KObjectY0 && y < KObjectY1; }

// Stripes repeating every 16 pixels: the texture the fill must continue.
std::vector<unsigned char> cleanPhoto() {
  std::vector<unsigned char> pixels(4 * KWidth * KHeight);
  for (int y = 0; y < KHeight; ++y) {
    for (int x = 0; x < KWidth; ++x) {
      unsigned char* p = &pixels[4 * (y * KWidth + x)];
      const int stripe = static_cast<int>(120 + 90 * std::sin(2 * M_PI * x / 16));
      p[0] = static_cast<unsigned char>(stripe);
      p[1] = static_cast<unsigned char>(80 + y % 16);
      p[2] = static_cast<unsigned char>(255 - stripe);
      p[3] = 255;
    }
  }
  return pixels;
}

int write(const std::string& dir) {
  std::vector<unsigned char> photo = cleanPhoto();
  std::vector<unsigned char> mask(4 * KWidth * KHeight, 0);
  for (int y = 0; y < KHeight; ++y) {
    for (int x = 0; x < KWidth; ++x) {
      const size_t i = 4 * static_cast<size_t>(y * KWidth + x);
      mask[i + 3] = 255;
      if (!inObject(x, y)) continue;
      photo[i] = 255, photo[i + 1] = 0, photo[i + 2] = 0;  // a red object
      mask[i] = mask[i + 1] = mask[i + 2] = 255;
    }
  }
  algotest::PngImageProvider provider;
  return provider.saveBitmapToFile(dir + "/photo.png", photo.data(), KWidth, KHeight, 100) &&
                 provider.saveBitmapToFile(dir + "/mask.png", mask.data(), KWidth, KHeight, 100)
             ? 0
             : 1;
}

// The output is opaque, the object is gone (the fill is close to the stripes), and pixels far
// from it are exactly the photo's.
int verify(const std::string& dir) {
  algotest::PngImageProvider provider;
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, decltype(&std::free)> out(
      static_cast<unsigned char*>(provider.readBitmapFromFile(dir + "/out.png", 0, &width, &height, nullptr)),
      &std::free);
  if (!out || width != KWidth || height != KHeight) {
    std::fprintf(stderr, "out.png is missing or %d x %d\n", width, height);
    return 1;
  }
  const std::vector<unsigned char> clean = cleanPhoto();
  constexpr int KFar = 40;
  long holeError = 0, holeValues = 0, farChanged = 0, notOpaque = 0;
  for (int y = 0; y < KHeight; ++y) {
    for (int x = 0; x < KWidth; ++x) {
      const size_t i = 4 * static_cast<size_t>(y * KWidth + x);
      notOpaque += out.get()[i + 3] != 255;
      const bool far = x < KObjectX0 - KFar || x >= KObjectX1 + KFar || y < KObjectY0 - KFar || y >= KObjectY1 + KFar;
      for (int k = 0; k < 3; ++k) {
        if (inObject(x, y)) holeError += std::abs(out.get()[i + k] - clean[i + k]), ++holeValues;
        if (far) farChanged += out.get()[i + k] != clean[i + k];
      }
    }
  }
  const double meanHoleError = static_cast<double>(holeError) / static_cast<double>(holeValues);
  std::printf("mean error in the hole %.2f, changed far values %ld, pixels not opaque %ld\n", meanHoleError,
              farChanged, notOpaque);
  return meanHoleError < 10 && farChanged == 0 && notOpaque == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "write") return write(argv[2]);
  if (mode == "verify") return verify(argv[2]);
  std::fprintf(stderr, "usage: %s write|verify DIR\n", argv[0]);
  return 2;
}
