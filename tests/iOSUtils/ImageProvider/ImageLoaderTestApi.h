// Test-only access to the streaming loader's row buffers while it runs.
#pragma once

#include <cstddef>

#include "iOSUtils/ImageProvider/ImageLoader.h"

class ImageLoaderTestApi {
 public:
  // Bytes of the band, the carried row and the source band (resizing only).
  static size_t rowBufferBytes(const ImageLoader& loader) {
    return loader.m_band.size() + loader.m_carry.size() + loader.m_sourceBand.size();
  }
};
