// Chooses the bitmap-file provider for a file extension.
#pragma once

#include <string>

#include "algotest/algotest/ImageProvider.h"

namespace algotest {

class ImageProviderManager {
 public:
  // A new provider for the extension ("jpg", "jpeg" or "png", any letter case) that the caller
  // deletes; null (logged) for any other extension.
  ImageProvider* createImageProvider(const std::string& extension) const;
};

}  // namespace algotest
