// Large sample files the opening benchmark writes for itself, row by row.
#pragma once

#include <string>

namespace open_image_samples {

// A width x height picture of smooth colours written as a baseline JPEG, a progressive JPEG, a
// baseline JPEG carrying a "Display P3" ICC profile (the system-image path), or a TIFF of one
// LZW strip. False when the file cannot be written.
enum class Kind { BaselineJpeg, ProgressiveJpeg, WideGamutJpeg, SingleStripTiff };
bool writeSample(const std::string& path, Kind kind, int width, int height);

}  // namespace open_image_samples
