// JPEG bitmap files over libjpeg-turbo.
#pragma once

#include "algotest/algotest/ImageProvider.h"

namespace algotest {

// Reads any JPEG as RGBA (alpha 255) and writes RGB JPEG files, dropping the alpha bytes.
class JpgImageProvider : public ImageProvider {
 public:
  void* readBitmapFromFile(const std::string& file_path, int maxSide, int* width, int* height,
                           IPFormat* format) override;
  bool saveBitmapToFile(const std::string& file_path, const void* bitmap, int width, int height, int quality) override;
};

}  // namespace algotest
