// Nearest-sample scaling of bitmap rows.
#include "algotest/algotest/NearestSampling.h"

#include <algorithm>
#include <cstring>

namespace algotest {

NearestSampling::NearestSampling(int width, int height, int maxSide) : m_scale(1.0f) {
  if (maxSide > 0) {
    const float side = static_cast<float>(maxSide);
    m_scale = std::min({side / static_cast<float>(height), side / static_cast<float>(width), 1.0f});
  }
  // A side far thinner than the other would truncate to nothing: keep at least one pixel.
  m_output_width = std::max(1, static_cast<int>(m_scale * static_cast<float>(width)));
  m_output_height = std::max(1, static_cast<int>(m_scale * static_cast<float>(height)));
  m_source_offsets.resize(static_cast<size_t>(m_output_width));
  for (int k = 0; k < m_output_width; ++k) {
    m_source_offsets[k] = static_cast<int>(static_cast<float>(k) / m_scale) * KBytesPerPixel;
  }
}

void NearestSampling::sampleRow(const unsigned char* sourceRow, unsigned char* outputRow) const {
  for (int offset : m_source_offsets) {
    std::memcpy(outputRow, sourceRow + offset, KBytesPerPixel);
    outputRow += KBytesPerPixel;
  }
}

}  // namespace algotest
