// A 512 x 512 RGBA tile shaded smoothly from corner to corner: what the undo store's tests keep,
// as it compresses well.
#pragma once

#include <vector>

namespace mendora_test {

inline std::vector<unsigned char> smoothTile() {
  std::vector<unsigned char> bytes(512 * 512 * 4);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      unsigned char* pixel = &bytes[(y * 512 + x) * 4];
      pixel[0] = static_cast<unsigned char>(x / 2);
      pixel[1] = static_cast<unsigned char>(y / 2);
      pixel[2] = static_cast<unsigned char>((x + y) / 4);
      pixel[3] = 255;
    }
  }
  return bytes;
}

}  // namespace mendora_test
