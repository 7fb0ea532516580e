// An RGBA image whose alpha channel carries a selection.
#pragma once

#include <cstdint>
#include <memory>

#include "algotest/algorithms/selection/IImageInfoProvider.h"

namespace image {

// The image the selection algorithms work on: 4 bytes per pixel (red, green, blue, alpha), rows
// top to bottom without padding. A pixel is selected when its alpha is 230 or less; results are
// written back as 128 (selected) and 255 (not selected).
class CImage : public IImageInfoProvider {
 public:
  static constexpr uint8_t kSelectedAlphaLimit = 230;
  static constexpr uint8_t kSelectedAlpha = 128;
  static constexpr uint8_t kUnselectedAlpha = 255;

  // Allocates width * height pixels, not initialised.
  CImage(int width, int height);
  // Wraps the caller's pixels; with owns the image frees them with array delete.
  CImage(unsigned char* data, int width, int height, bool owns);
  ~CImage() override;
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  int getWidth() const override { return m_width; }
  int getHeight() const override { return m_height; }
  unsigned char* getData() { return m_data; }
  const unsigned char* getData() const { return m_data; }
  unsigned char* pixel(int x, int y) { return m_data + (static_cast<size_t>(y) * m_width + x) * 4; }
  const unsigned char* pixel(int x, int y) const { return m_data + (static_cast<size_t>(y) * m_width + x) * 4; }
  bool isSelected(int x, int y) const { return pixel(x, y)[3] <= kSelectedAlphaLimit; }

  // A reduced copy, one pixel per factor x factor block (blocks clipped at the right and bottom).
  // With nearest each block gives its first pixel; otherwise the truncated mean colour and the
  // smallest alpha, so that a block with any selected pixel stays selected.
  std::unique_ptr<CImage> resampleImage(int factor, bool nearest) const;

  // The smallest box holding every selected pixel. Without one: false, with left and top left at
  // 1,000,000 and right and bottom at 0.
  bool FindTransparentZone(int& left, int& top, int& right, int& bottom) const;

  bool hasRectTransparents(int x, int y, int width, int height) const override;
  bool isRectOpaqueSafe(int x, int y, int width, int height) const override;
  bool isRectColored(int x, int y, int width, int height) const override;

 private:
  // Whether the rectangle passes the bounds rule of the opaque and coloured queries.
  bool isRectWithin(int x, int y, int width, int height) const;
  // Whether some pixel of an in-bounds rectangle has alpha at most limit.
  bool anyAlphaAtMost(int x, int y, int width, int height, uint8_t limit) const;

  unsigned char* m_data;
  int m_width;
  int m_height;
  bool m_owns;
};

}  // namespace image
