// The red/blue exchange between the camera's BGRA and the RGBA that textures and photos want.
#include "Retouch/ImagePicker/Camera/SwapRedBlue.h"

#include <cstddef>
#include <cstdint>
#include <utility>

void swapRedBlue(void* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return;
  auto* bytes = static_cast<uint8_t*>(pixels);
  const size_t count = size_t(width) * size_t(height);
  for (size_t i = 0; i < count; ++i) std::swap(bytes[i * 4], bytes[i * 4 + 2]);
}
