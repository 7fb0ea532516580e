// The engine's own reader and writer of 8-bit RGBA bitmap files, one class per file format.
#pragma once

#include <cstdint>
#include <string>

namespace algotest {

// Reads and writes bitmaps of width x height pixels of 4 bytes R, G, B, A, rows top to bottom
// and packed. Used to dump intermediate images for inspection; the user's photos go through the
// screens' image sources instead.
class ImageProvider {
 public:
  // The pixel format of a bitmap that was read; 0 is 8-bit RGBA, the only one the readers give.
  struct IPFormat {
    int32_t format = 0;
  };

  virtual ~ImageProvider() = default;

  // Reads the file, scaled down by nearest sampling so that neither side exceeds maxSide (no
  // scaling when maxSide <= 0). Returns a malloc'ed bitmap the caller frees, or null (logged).
  // width, height and format, each optional, receive what was read.
  virtual void* readBitmapFromFile(const std::string& file_path, int maxSide, int* width, int* height,
                                   IPFormat* format) = 0;
  // Writes the bitmap; quality (0 to 100) where the format has one. False (logged) on failure.
  virtual bool saveBitmapToFile(const std::string& file_path, const void* bitmap, int width, int height,
                                int quality) = 0;
};

}  // namespace algotest
