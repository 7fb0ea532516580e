// Bundle PNG files read with the engine's PNG reader and uploaded into power-of-two textures.
#include "tests/support/BundleTextureLoader.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "algotest/algotest/PngImageProvider.h"
#include "platform/AppFolders.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace mendora_test {

namespace {

// The smallest power of two not below side: 300 gives 512, 512 stays 512, and 0 or less gives 1.
int powerOfTwoNotBelow(int side) {
  int power = 1;
  while (power < side) power *= 2;
  return power;
}

}  // namespace

unsigned loadBundleTexture(const std::string& name, int* width, int* height) {
  int imageWidth = 0;
  int imageHeight = 0;
  algotest::ImageProvider::IPFormat format;
  algotest::PngImageProvider reader;
  auto* pixels = static_cast<unsigned char*>(
      reader.readBitmapFromFile(platform::bundleFolder() + "/" + name, 0, &imageWidth, &imageHeight, &format));
  // The sizes are written before the failure check, so a failed read leaves 0 by 0.
  if (width) *width = pixels ? imageWidth : 0;
  if (height) *height = pixels ? imageHeight : 0;
  if (!pixels) return 0;

  const int textureWidth = powerOfTwoNotBelow(imageWidth);
  const int textureHeight = powerOfTwoNotBelow(imageHeight);
  // Zero-filled, so the padding to the right of and below the image is transparent black; a 300 by
  // 200 image goes into a 512 by 256 texture.
  std::vector<unsigned char> padded(static_cast<size_t>(textureWidth) * textureHeight * 4, 0);
  // Each image row is copied at the texture's row stride, four bytes a pixel.
  for (int y = 0; y < imageHeight; ++y)
    std::memcpy(&padded[static_cast<size_t>(y) * textureWidth * 4], pixels + static_cast<size_t>(y) * imageWidth * 4,
                static_cast<size_t>(imageWidth) * 4);
  // The reader's buffer is released once copied; only the padded copy is uploaded.
  std::free(pixels);
  return MyGL::createRGBATexture(textureWidth, textureHeight, padded.data());
}

}  // namespace mendora_test
