// Filling a response slice and fading its scores.
#include "algotest/algorithms/WireSelectionTool/ResponseSlice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace FindWires {

namespace {
// Keeps the logarithm finite when every response of a slice is 0 (all samples outside the image,
// or a perfectly flat patch); any real response is far above it.
constexpr float KSmallestScoredResponse = 1e-6f;
}  // namespace

// Since log(r·exp(−d)) = log r − d, the score falls by exactly the decay the response is scaled
// by; scores raised to the floor in computeSliceResponses are lowered the same way. Example: fade
// 2, K 4, k ±2 gives decay 1, response × 0.37, score − 1.
void ResponseSlice::fadeFromCentre(float fade) {
  // K = 0 would divide by zero in the decay.
  if (m_k_dev == 0) return;
  for (int k = -m_k_dev; k <= m_k_dev; ++k) {
    const double decay = static_cast<double>(fade) * std::abs(k) / m_k_dev;
    m_responses[k + m_k_dev] = static_cast<float>(m_responses[k + m_k_dev] * std::exp(-decay));
    m_log_responses[k + m_k_dev] = static_cast<float>(m_log_responses[k + m_k_dev] - decay);
  }
}

void computeSliceResponses(ResponseSlice& slice, const FilterMatrix16& filter, const WireCoordinateSpace& space, int i,
                           algotest::ImageIndexer<unsigned char>* debug) {
  const int kDev = slice.m_k_dev;
  // Reset so that a refilled slice does not keep an earlier maximum; samples outside the image
  // never raise it.
  slice.m_largest_response = 0.0f;
  for (int k = -kDev; k <= kDev; ++k) {
    const vect2<int> p = space.at(i, k);
    float response = 0.0f;
    if (space.contains(p)) {
      response = filter.getResponse(*space.gray, p, slice.m_noise);
      if (response > slice.m_largest_response) slice.m_largest_response = response;
    }
    slice.m_responses[k + kDev] = response;
  }

  // A copy is sorted so the responses keep their lateral order. Example: K 4 gives 9 values and
  // index 2, the third smallest; samples outside the image count there as 0.
  std::vector<float> sorted = slice.m_responses;
  std::sort(sorted.begin(), sorted.end());
  slice.m_lower_quartile_response = sorted[sorted.size() / 4];

  // Example: a best response of 0.5 gives a floor of 0.05, so no sample scores below log 0.05 ≈
  // −3.0, and one dark sample cannot sink a path.
  const float floor = std::max(slice.m_largest_response / 10.0f, KSmallestScoredResponse);
  for (size_t n = 0; n < slice.m_responses.size(); ++n) {
    slice.m_log_responses[n] = static_cast<float>(std::log(static_cast<double>(std::max(slice.m_responses[n], floor))));
  }
  if (debug) paintSliceResponses(slice, space, i, *debug);
}

void paintSliceResponses(const ResponseSlice& slice, const WireCoordinateSpace& space, int i,
                         algotest::ImageIndexer<unsigned char>& image) {
  const int kDev = slice.getKDev();
  for (int k = -kDev; k <= kDev; ++k) {
    const vect2<int> p = space.at(i, k);
    if (!space.contains(p)) continue;
    unsigned char* pixel = image(p.x, p.y);
    // A response of 1 paints white (255).
    pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(static_cast<int>(slice.response(k) * 255.0f));
  }
}

}  // namespace FindWires
