// Nearest-sample scaling of bitmap rows, shared by the bitmap readers.
#pragma once

#include <vector>

namespace algotest {

// The bitmap readers' rows hold 4 bytes (RGBA) a pixel.
constexpr int KBytesPerPixel = 4;

// The scale s that fits width x height into maxSide (1 when maxSide <= 0 or the image is small
// enough), the output size (int)(s * side) but at least 1, and which source row and column each
// output row and column takes: (int)(i / s). Width and height are positive.
class NearestSampling {
 public:
  NearestSampling(int width, int height, int maxSide);

  float scale() const { return m_scale; }
  int outputWidth() const { return m_output_width; }
  int outputHeight() const { return m_output_height; }
  int sourceRow(int outputRow) const { return static_cast<int>(static_cast<float>(outputRow) / m_scale); }
  // Copies the sampled pixels (KBytesPerPixel each) of one source row into one output row.
  void sampleRow(const unsigned char* sourceRow, unsigned char* outputRow) const;

 private:
  float m_scale;
  int m_output_width;
  int m_output_height;
  // Byte offset in the source row of each output pixel.
  std::vector<int> m_source_offsets;
};

}  // namespace algotest
