// A mixture of Gaussian colour models, the colour statistics of one segmentation class.
#pragma once

#include <cstdint>

namespace image_algorithm {

// Five Gaussian components over RGB colour, stored in a caller's array of kModelSize doubles:
// 5 component weights, then 5 means (red, green, blue), then 5 covariance matrices (3 x 3,
// row-major). Learning collects samples per component and turns them into new parameters.
class CGMM {
 public:
  static constexpr int kComponentsCount = 5;
  static constexpr int kModelSize = kComponentsCount * (1 + 3 + 9);
  // Where the means and the covariance matrices start in the model array.
  static constexpr int kMeansOffset = kComponentsCount;
  static constexpr int kCovariancesOffset = kMeansOffset + 3 * kComponentsCount;

  // Binds to the array *model points to; when *model is null, a zeroed array is allocated into it
  // (the caller releases it with array delete). Prepares every component of positive weight.
  explicit CGMM(double** model);

  // The density of component k at a colour, without the component's weight: 0 when the weight is
  // not positive.
  double CalcColor(int k, const unsigned char* rgb) const;
  // The weighted sum of the component densities at a colour.
  double CalcMixture(const unsigned char* rgb) const;
  // The component with the largest density at a colour; the lowest index wins ties.
  int MostLikelyComponent(const unsigned char* rgb) const;

  // Empties the learning accumulators.
  void InitLearning();
  void AddSample(int k, const unsigned char* rgb);
  // Turns the accumulated samples into weights, means and covariances; a component without
  // samples gets weight 0.
  void EndLearning();
  // Inverse and determinant of component k's covariance.
  void CalcInverseCovAndDeterm(int k);

 private:
  double* m_coefs;  // the weights, at the start of the model array
  double* m_mean;
  double* m_cov;
  double m_inverseCovs[kComponentsCount][3][3] = {};
  double m_covDeterms[kComponentsCount] = {};

  double m_sums[kComponentsCount][3] = {};
  double m_prods[kComponentsCount][3][3] = {};
  int32_t m_sampleCounts[kComponentsCount] = {};
  int32_t m_totalSampleCount = 0;
};

}  // namespace image_algorithm
