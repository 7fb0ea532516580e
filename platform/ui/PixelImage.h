// An RGBA picture read back from the screen or drawn offscreen, and its PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// Straight RGBA bytes, top row first, no padding.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes the image as a PNG file; false, logged, when the file cannot be written.
bool writePng(const PixelImage& image, const std::string& path);
// Reads a PNG file; an empty image, logged, when it cannot be read.
PixelImage readPng(const std::string& path);

}  // namespace ui
