// Small JPEGs a test or a benchmark writes for itself: smooth colours, optionally with a dark square,
// or with an EXIF block of the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes a JPEG of width x height smooth colours (red grows to the right, green downwards, blue
// 128 throughout), with a dark square of the side at (left, top) when the side is above 0. False
// when the file cannot be written.
bool writeSmoothJpeg(const std::string& path, int width, int height, int left = 0, int top = 0, int side = 0);

// The same smooth colours as a progressive JPEG: small on disk, yet its decoder holds every
// coefficient of the picture at once. False when the file cannot be written.
bool writeProgressiveSmoothJpeg(const std::string& path, int width, int height);

// The same smooth colours with blue at the given value throughout, at the quality, carrying app1 as
// its APP1 (EXIF) segment when not empty. False when the file cannot be written.
bool writeSmoothJpegWithApp1(const std::string& path, int width, int height, int blue, int quality,
                             const std::vector<uint8_t>& app1);

// An EXIF (APP1) payload with the orientation (none when 0) and, when given, a JPEG thumbnail.
std::vector<uint8_t> exifPayload(int orientation, const std::vector<uint8_t>& jpegThumbnail);

}  // namespace testsupport
