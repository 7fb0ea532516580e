// Gaussian mixture colour models: densities and learning from samples.
#include "algotest/algorithms/selection/CGMM.h"

#include <cmath>
#include <limits>

#include "algotest/algotest/algotest_assert.h"

namespace image_algorithm {

namespace {

// Added to the diagonal of a covariance that is (nearly) singular, as a flat-coloured component's is.
constexpr double kCovarianceRegularization = 0.01;

// Cofactor expansion along the first row of a row-major 3 x 3 matrix; the identity gives 1 and the
// all-zero matrix gives 0.
double determinant3(const double* m) {
  return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

}  // namespace

// A freshly allocated array holds kModelSize = 65 zeroed doubles: weights at 0, means from 5,
// covariances from 20.
CGMM::CGMM(double** model) {
  if (*model == nullptr) {
    *model = new double[kModelSize]();
  }
  m_coefs = *model;
  m_mean = m_coefs + kMeansOffset;
  m_cov = m_coefs + kCovariancesOffset;
  for (int k = 0; k < kComponentsCount; ++k) {
    // Zero-weight components are skipped because a zeroed covariance has determinant 0 and would
    // fail the assertion in CalcInverseCovAndDeterm; their cached inverse and determinant stay
    // zero.
    if (m_coefs[k] > 0) {
      CalcInverseCovAndDeterm(k);
    }
  }
}

// Returns 1 / sqrt(det) * exp(-0.5 * d^T inverse d) without the (2 pi)^(-3/2) factor, which is the
// same for every component and so does not change comparisons.
double CGMM::CalcColor(int k, const unsigned char* rgb) const {
  if (m_coefs[k] <= 0) {
    return 0;
  }
  const double* mean = m_mean + 3 * k;
  const double d[3] = {rgb[0] - mean[0], rgb[1] - mean[1], rgb[2] - mean[2]};
  double mahalanobis = 0;
  for (int i = 0; i < 3; ++i) {
    // Sums d[i] * (column i of the inverse dotted with d), which is the quadratic form d^T inverse
    // d.
    mahalanobis += d[i] * (d[0] * m_inverseCovs[k][0][i] + d[1] * m_inverseCovs[k][1][i] + d[2] * m_inverseCovs[k][2][i]);
  }
  // With an identity covariance and rgb equal to the mean, det is 1 and the distance is 0, so the
  // result is 1.
  return 1.0 / std::sqrt(m_covDeterms[k]) * std::exp(-0.5 * mahalanobis);
}

double CGMM::CalcMixture(const unsigned char* rgb) const {
  double density = 0;
  for (int k = 0; k < kComponentsCount; ++k) {
    density += m_coefs[k] * CalcColor(k, rgb);
  }
  return density;
}

int CGMM::MostLikelyComponent(const unsigned char* rgb) const {
  int best = 0;
  // Starting at 0 with strict comparison means component 0 is returned when every density is 0,
  // for example when all weights are 0.
  double bestDensity = 0;
  for (int k = 0; k < kComponentsCount; ++k) {
    const double density = CalcColor(k, rgb);
    if (density > bestDensity) {
      best = k;
      bestDensity = density;
    }
  }
  return best;
}

// Must run before AddSample; the model array itself is not touched until EndLearning.
void CGMM::InitLearning() {
  for (int k = 0; k < kComponentsCount; ++k) {
    for (int i = 0; i < 3; ++i) {
      m_sums[k][i] = 0;
      for (int j = 0; j < 3; ++j) {
        m_prods[k][i][j] = 0;
      }
    }
    m_sampleCounts[k] = 0;
  }
  m_totalSampleCount = 0;
}

void CGMM::AddSample(int k, const unsigned char* rgb) {
  ALGOTEST_ASSERT(k >= 0 && k < kComponentsCount);
  for (int i = 0; i < 3; ++i) {
    // Sums and outer products (up to 255 * 255 = 65025 per entry and sample) are what EndLearning
    // needs for the mean and E[x x^T].
    m_sums[k][i] += rgb[i];
    for (int j = 0; j < 3; ++j) {
      m_prods[k][i][j] += static_cast<double>(rgb[i]) * rgb[j];
    }
  }
  ++m_sampleCounts[k];
  ++m_totalSampleCount;
}

void CGMM::EndLearning() {
  for (int k = 0; k < kComponentsCount; ++k) {
    // Example: counts 30, 10, 0, 0, 0 give a total of 40 and weights 0.75, 0.25, 0, 0, 0.
    const int n = m_sampleCounts[k];
    // An empty component keeps its old mean and covariance, but CalcColor ignores it because its
    // weight is 0.
    if (n == 0) {
      m_coefs[k] = 0;
      continue;
    }
    m_coefs[k] = static_cast<double>(n) / m_totalSampleCount;
    double* mean = m_mean + 3 * k;
    double* cov = m_cov + 9 * k;
    for (int i = 0; i < 3; ++i) {
      mean[i] = m_sums[k][i] / n;
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // Covariance is E[x_i x_j] - mean_i mean_j; a component whose samples all share one colour
        // gets the zero matrix.
        cov[3 * i + j] = m_prods[k][i][j] / n - mean[i] * mean[j];
      }
    }
    // The zero matrix becomes 0.01 * I, with determinant 1e-6 and inverse diagonal 100.
    if (determinant3(cov) <= std::numeric_limits<double>::epsilon()) {
      cov[0] += kCovarianceRegularization;
      cov[4] += kCovarianceRegularization;
      cov[8] += kCovarianceRegularization;
    }
    // Runs after regularization so the cached inverse matches the stored covariance.
    CalcInverseCovAndDeterm(k);
  }
}

void CGMM::CalcInverseCovAndDeterm(int k) {
  const double* c = m_cov + 9 * k;
  const double determinant = determinant3(c);
  // Learning keeps every covariance positive definite; a model array handed in must be one it made.
  ALGOTEST_ASSERT(determinant > 0);
  m_covDeterms[k] = determinant;
  double (&inverse)[3][3] = m_inverseCovs[k];
  // Each inverse[i][j] is the cofactor of c at (j, i) divided by the determinant, the adjugate
  // formula.
  inverse[0][0] = (c[4] * c[8] - c[5] * c[7]) / determinant;
  inverse[1][0] = -(c[3] * c[8] - c[5] * c[6]) / determinant;
  inverse[2][0] = (c[3] * c[7] - c[4] * c[6]) / determinant;
  inverse[0][1] = -(c[1] * c[8] - c[2] * c[7]) / determinant;
  inverse[1][1] = (c[0] * c[8] - c[2] * c[6]) / determinant;
  inverse[2][1] = -(c[0] * c[7] - c[1] * c[6]) / determinant;
  inverse[0][2] = (c[1] * c[5] - c[2] * c[4]) / determinant;
  inverse[1][2] = -(c[0] * c[5] - c[2] * c[3]) / determinant;
  inverse[2][2] = (c[0] * c[4] - c[1] * c[3]) / determinant;
}

}  // namespace image_algorithm
