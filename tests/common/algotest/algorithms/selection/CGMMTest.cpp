// Gaussian mixture colour models: densities and learning.
#include "algotest/algorithms/selection/CGMM.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace image_algorithm {
namespace {

// Component weights sit at the start of the flat model array, so index k holds the weight of
// component k; the means and covariances follow at the offsets CGMM exports.
constexpr int kWeights = 0;
constexpr int kMeans = CGMM::kMeansOffset;
constexpr int kCovariances = CGMM::kCovariancesOffset;

TEST(CGMMTest, AllocatesAZeroedModelWhenGivenNone) {
  // A null model pointer makes CGMM allocate a model of kModelSize zeros and write its address
  // back through the pointer; the test then owns it and frees it as an array.
  double* model = nullptr;
  CGMM gmm(&model);
  const std::unique_ptr<double[]> owner(model);
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < CGMM::kModelSize; ++i) {
    EXPECT_EQ(model[i], 0.0) << i;
  }
  const unsigned char colour[3] = {10, 20, 30};
  // With every weight zero the mixture density is 0 for any colour.
  EXPECT_EQ(gmm.CalcMixture(colour), 0.0);
}

TEST(CGMMTest, DensityOfAComponentLeavesItsWeightOut) {
  std::array<double, CGMM::kModelSize> model{};
  // Component 1: weight 0.25, mean (10, 20, 30), covariance diag(4, 1, 1) (det 4).
  model[kWeights + 1] = 0.25;
  model[kMeans + 3] = 10;
  model[kMeans + 4] = 20;
  model[kMeans + 5] = 30;
  // Each component has a row-major 3 x 3 covariance block of 9 doubles, so component 1 starts at
  // offset 9, and entries 0, 4 and 8 are its diagonal.
  double* cov = &model[kCovariances + 9];
  cov[0] = 4;
  cov[4] = 1;
  cov[8] = 1;
  double* data = model.data();
  const CGMM gmm(&data);

  const unsigned char colour[3] = {14, 21, 30};  // d = (4, 1, 0): d' inverse d = 16 / 4 + 1 = 5
  // Worked value: 1 / sqrt(det 4) = 0.5, times exp(-2.5), about 0.041; there is no (2 pi)^(3/2)
  // factor, so CalcColor is an unnormalised density.
  const double expected = 1.0 / std::sqrt(4.0) * std::exp(-0.5 * 5);
  EXPECT_DOUBLE_EQ(gmm.CalcColor(1, colour), expected);
  EXPECT_EQ(gmm.CalcColor(0, colour), 0.0);  // weight 0
  EXPECT_DOUBLE_EQ(gmm.CalcMixture(colour), 0.25 * expected);
  // Component 1 is the only one with a non-zero weight, so it wins.
  EXPECT_EQ(gmm.MostLikelyComponent(colour), 1);
}

TEST(CGMMTest, LearningGivesWeightsMeansAndCovariances) {
  std::array<double, CGMM::kModelSize> model{};
  model[kWeights + 4] = 1;  // stale weight of a component that gets no samples
  // Component 4's block starts at 9 * 4 = 36, so 36, 40 and 44 give it an identity covariance;
  // learning must still reset its weight to 0 when it gets no samples.
  model[kCovariances + 36] = model[kCovariances + 40] = model[kCovariances + 44] = 1;
  double* data = model.data();
  CGMM gmm(&data);
  // Learning runs in order: InitLearning clears the sums, AddSample accumulates per component, and
  // EndLearning writes weights, means and covariances into the model.
  gmm.InitLearning();
  const unsigned char a[3] = {0, 0, 0};
  const unsigned char b[3] = {2, 4, 0};
  const unsigned char flat[3] = {7, 7, 7};
  gmm.AddSample(0, a);
  gmm.AddSample(0, b);
  gmm.AddSample(2, flat);
  gmm.AddSample(2, flat);
  gmm.EndLearning();

  // A weight is that component's share of all samples: 2 of 4 gives 0.5 for components 0 and 2.
  EXPECT_DOUBLE_EQ(model[kWeights + 0], 0.5);
  EXPECT_DOUBLE_EQ(model[kWeights + 2], 0.5);
  EXPECT_EQ(model[kWeights + 4], 0.0);
  // The mean of (0, 0, 0) and (2, 4, 0) is (1, 2, 0).
  EXPECT_DOUBLE_EQ(model[kMeans + 0], 1);
  EXPECT_DOUBLE_EQ(model[kMeans + 1], 2);
  EXPECT_DOUBLE_EQ(model[kMeans + 2], 0);
  // Component 0: var(r) = 1, cov(r, g) = 2, var(g) = 4, blue flat: singular, so regularised.
  const double* cov0 = &model[kCovariances];
  // The sums divide by n, not n - 1: red 0 and 2 around 1 gives variance 1, and cov(r, g) =
  // ((-1)(-2) + (1)(2)) / 2 = 2. The block [[1, 2], [2, 4]] has determinant 0, so 0.01 is added to
  // each diagonal entry.
  const std::array<double, 9> expected0 = {1.01, 2, 0, 2, 4.01, 0, 0, 0, 0.01};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(cov0[i], expected0[i], 1e-12) << i;
  }
  // Component 2, one flat colour: 0.01 on the diagonal only.
  const double* cov2 = &model[kCovariances + 18];
  for (int i = 0; i < 9; ++i) {
    EXPECT_DOUBLE_EQ(cov2[i], i % 4 == 0 ? 0.01 : 0.0) << i;
  }
  EXPECT_DOUBLE_EQ(gmm.CalcColor(2, flat), 1.0 / std::sqrt(1e-6));
}

}  // namespace
}  // namespace image_algorithm
