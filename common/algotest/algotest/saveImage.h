// Writing bitmaps and CPU images to JPEG or PNG files chosen by the file's extension.
#pragma once

#include <string>

#include "algotest/algotest/ImageIndexer.h"

namespace algotest {

// Writes width x height packed RGBA pixels with the provider for the path's extension; false
// when there is none or the provider fails.
bool saveBitmapToFile(const std::string& path, const void* bitmap, int width, int height, int quality);

// Writes an RGBA or grey image (grey becomes opaque RGBA); other channel counts stop the process.
bool saveImage(const ImageIndexer<unsigned char>& image, const std::string& path, int quality);

}  // namespace algotest
