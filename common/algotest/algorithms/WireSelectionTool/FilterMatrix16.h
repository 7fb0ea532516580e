// A 16 x 16 oriented template and its normalised correlation with a grey image.
#pragma once

#include <array>
#include <cmath>

#include "algotest/algorithms/WireSelectionTool/Filter.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// Coefficients in row-major order: element (i, j) weighs the pixel at column x - 7 + j and row
// y - 7 + i when the filter is applied at (x, y), so the template's centre is (x + 0.5, y + 0.5).
// The derived kinds fill the raw values in their constructors and normalise them to zero mean and
// unit norm; afterwards a filter is never changed, so any number of threads may share it.
class FilterMatrix16 : public Filter {
 public:
  static constexpr int KSize = 16;
  static constexpr int KCount = KSize * KSize;
  // The window reaches this far before and after the point it is applied at.
  static constexpr int KReachBefore = 7;
  static constexpr int KReachAfter = 8;

  // The absolute normalised cross-correlation with the patch at point, in 0..1. A patch whose
  // deviation norm is below 64 * noise is divided by that floor instead, so faint texture answers
  // weakly. No bounds check: the indexer's clamped border must cover the window.
  float getResponse(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point, float noise) const;

  // The same correlation, signed and unclamped; draws the coefficients into rows 0..15 and the
  // normalised patch into rows 17..32 of out (at least 16 x 33 pixels, 3 channels).
  float dumpResponse(algotest::ImageIndexer<unsigned char>& out, const algotest::ImageIndexer<unsigned char>& image,
                     const vect2<int>& point, float noise) const;

  // Whether the window at point stays inside the image and its clamped border.
  static bool fitsIndexer(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point);

  float coefficient(int row, int column) const { return m_coefficients[row * KSize + column]; }

 protected:
  FilterMatrix16() { m_coefficients.fill(0.0f); }

  // Across-wire coordinate P and along-wire coordinate A of every element for the angle in degrees;
  // raw(P, A) gives the element's value before normalisation.
  template <class Raw>
  void fill(int angle, Raw raw);

 private:
  // Sums of one patch taken in four lanes: the dot product with the coefficients, the sum and the
  // sum of squares.
  struct PatchSums {
    float dot;
    float sum;
    float squares;
  };
  PatchSums correlate(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point) const;
  static float divisor(const PatchSums& sums, float noise);

  alignas(16) std::array<float, KCount> m_coefficients;
};

// Subtracts the mean and divides by the deviation norm (at least 0.001).
void normaliseFilterValues(std::array<float, FilterMatrix16::KCount>& values);

template <class Raw>
void FilterMatrix16::fill(int angle, Raw raw) {
  const float radians = static_cast<float>(angle * 3.14159265358979323846 / 180.0);
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  for (int i = 0; i < KSize; ++i) {
    for (int j = 0; j < KSize; ++j) {
      const float x = 7.5f - static_cast<float>(j);
      const float y = 7.5f - static_cast<float>(i);
      m_coefficients[i * KSize + j] = raw(c * x - s * y, s * x + c * y);
    }
  }
  normaliseFilterValues(m_coefficients);
}

}  // namespace FindWires
