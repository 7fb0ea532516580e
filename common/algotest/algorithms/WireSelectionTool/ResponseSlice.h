// The filter responses across a supposed wire at one step along it.
#pragma once

#include <vector>

#include "algotest/algorithms/WireSelectionTool/FilterMatrix16.h"
#include "algotest/algorithms/WireSelectionTool/WireCoordinateSpace.h"

namespace FindWires {

// Responses at lateral indices -K..K (position k + K), their logarithms (the scores the hypothesis
// slices add up), and the statistics that decide whether the wire is visible in this slice.
class ResponseSlice {
 public:
  ResponseSlice(int kDev, float noise)
      : m_responses(2 * kDev + 1, 0.0f), m_log_responses(2 * kDev + 1, 0.0f), m_noise(noise), m_k_dev(kDev) {}

  int getKDev() const { return m_k_dev; }
  float getNoise() const { return m_noise; }
  float response(int k) const { return m_responses[k + m_k_dev]; }
  float logResponse(int k) const { return m_log_responses[k + m_k_dev]; }
  float largestResponse() const { return m_largest_response; }
  float lowerQuartileResponse() const { return m_lower_quartile_response; }

  // Fades the scores away from the centre: response times exp(-fade |k| / K), score minus
  // fade |k| / K. Nothing for K = 0.
  void fadeFromCentre(float fade);

 private:
  friend class ResponseSliceTestApi;
  friend void computeSliceResponses(ResponseSlice&, const FilterMatrix16&, const WireCoordinateSpace&, int,
                                    algotest::ImageIndexer<unsigned char>*);

  std::vector<float> m_responses;
  std::vector<float> m_log_responses;
  float m_largest_response = 0.0f;
  float m_lower_quartile_response = 0.0f;
  float m_noise;
  int m_k_dev;
};

// Fills the slice at slice index i of the frame: samples outside the image answer 0; a response
// below a tenth of the slice's best is raised to that tenth before its logarithm is taken. With a
// debug image, each response times 255 is written as grey at its sample.
void computeSliceResponses(ResponseSlice& slice, const FilterMatrix16& filter, const WireCoordinateSpace& space, int i,
                           algotest::ImageIndexer<unsigned char>* debug);
// Writes each response of the slice, filled at slice index i of the frame, times 255 as grey into
// the first three channels of its sample's pixel (samples outside the image are skipped).
void paintSliceResponses(const ResponseSlice& slice, const WireCoordinateSpace& space, int i,
                         algotest::ImageIndexer<unsigned char>& image);

}  // namespace FindWires
