// The byte-per-pixel trimap of the segmentation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image_algorithm {

// One label per pixel, row-major: 0 sure background, 1 sure foreground, 2 probable background,
// 3 probable foreground.
class GCMask {
 public:
  static constexpr uint8_t kSureBackground = 0;
  static constexpr uint8_t kSureForeground = 1;
  static constexpr uint8_t kProbableBackground = 2;
  static constexpr uint8_t kProbableForeground = 3;

  // A mask of sure background.
  GCMask(int width, int height) : m_labels(static_cast<size_t>(width) * height, kSureBackground), m_width(width), m_height(height) {}

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  uint8_t* getData() { return m_labels.data(); }
  const uint8_t* getData() const { return m_labels.data(); }
  uint8_t& at(int x, int y) { return m_labels[static_cast<size_t>(y) * m_width + x]; }
  uint8_t at(int x, int y) const { return m_labels[static_cast<size_t>(y) * m_width + x]; }

  static bool isForeground(uint8_t label) { return label == kSureForeground || label == kProbableForeground; }

 private:
  std::vector<uint8_t> m_labels;
  int m_width;
  int m_height;
};

}  // namespace image_algorithm
