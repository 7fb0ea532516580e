// PNG bitmap files over libpng.
#pragma once

#include "algotest/algotest/ImageProvider.h"

namespace algotest {

// Reads any PNG as 8-bit RGBA (palettes, grey, 16-bit channels and transparency chunks converted)
// and writes 8-bit RGBA PNG files; the quality is ignored.
class PngImageProvider : public ImageProvider {
 public:
  void* readBitmapFromFile(const std::string& file_path, int maxSide, int* width, int* height,
                           IPFormat* format) override;
  bool saveBitmapToFile(const std::string& file_path, const void* bitmap, int width, int height, int quality) override;
};

}  // namespace algotest
