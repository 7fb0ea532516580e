// Test-only access to the file bytes a provider holds.
#pragma once

#include <cstddef>

#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/JPGImageProviderPrivate.h"

class ImageProviderTestApi {
 public:
  // The memory the provider's copies of its file take, kept or handed to its decoder.
  static size_t heldSourceBytes(const ImageProvider& provider) {
    size_t held = provider.m_rawData.capacity();
    if (const auto* jpeg = dynamic_cast<const JPGImageProvider*>(&provider)) held += jpeg->m_data->sourceBytes.capacity();
    return held;
  }
};
