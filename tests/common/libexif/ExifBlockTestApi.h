// Test-only access to the two EXIF data sets an ExifBlock holds.
#pragma once

#include "libexif/ExifBlock.h"

class ExifBlockTestApi {
 public:
  static ExifData* readData(const ExifBlock& block) { return block.m_exif_data; }
  static ExifData* copy(const ExifBlock& block) { return block.m_new_exif_data; }
};
