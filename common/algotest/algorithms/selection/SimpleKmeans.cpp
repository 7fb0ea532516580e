// k-means on integer RGB colours with k-means++ seeding.
#include "algotest/algorithms/selection/SimpleKmeans.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "algotest/algotest/algotest_assert.h"
#include "algotest/sysutils/Random.h"

namespace image_algorithm {

namespace {

using Centre = std::array<int, 3>;

// k-means++ tries this many candidates for each further centre and keeps the best.
constexpr int kSeedingTrials = 3;

// One sample's term is at most 3 · 255² and fits in an int; int64 keeps sums over many samples
// from overflowing.
int64_t sqrDistance(const unsigned char* sample, const Centre& centre) {
  int64_t sum = 0;
  for (int c = 0; c < 3; ++c) {
    const int64_t d = sample[c] - centre[c];
    sum += d * d;
  }
  return sum;
}

Centre centreAt(const unsigned char* sample) { return {sample[0], sample[1], sample[2]}; }

class KmeansRun {
 public:
  // The per-channel colour box is measured once here and used to reseed empty clusters in every
  // attempt.
  KmeansRun(const unsigned char** samples, int count, int k) : m_samples(samples), m_count(count), m_centres(k) {
    for (int c = 0; c < 3; ++c) {
      m_low[c] = 255;
      m_high[c] = 0;
    }
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < 3; ++c) {
        m_low[c] = std::min<int>(m_low[c], samples[i][c]);
        m_high[c] = std::max<int>(m_high[c], samples[i][c]);
      }
    }
  }

  // One attempt; fills labels and returns its compactness.
  double attempt(std::vector<int>& labels, int maxIterations) {
    // With maxIterations of zero or less, no iteration runs: every label stays 0 and the
    // compactness is 0.
    labels.assign(m_count, 0);
    double compactness = 0;
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
      int64_t movement = 0;
      // Iteration 0 seeds the centres; each later one moves them to their means and reassigns. The
      // loop stops after an assignment in which no centre moved, so the labels match the final
      // centres.
      if (iteration == 0) {
        seedCentres();
      } else {
        movement = updateCentres(labels);
      }
      compactness = assign(labels);
      if (iteration > 0 && movement == 0) {
        break;
      }
    }
    return compactness;
  }

 private:
  void seedCentres() {
    // The first centre is a sample picked by a random index.
    m_centres[0] = centreAt(m_samples[sysutils::random() % m_count]);
    // distances holds each sample's squared distance to its nearest centre so far, and sum holds
    // their total.
    std::vector<int64_t> distances(m_count);
    int64_t sum = 0;
    for (int i = 0; i < m_count; ++i) {
      distances[i] = sqrDistance(m_samples[i], m_centres[0]);
      sum += distances[i];
    }
    for (size_t centre = 1; centre < m_centres.size(); ++centre) {
      int best = 0;
      int64_t bestPotential = std::numeric_limits<int64_t>::max();
      for (int trial = 0; trial < kSeedingTrials; ++trial) {
        // Picks a sample with probability proportional to its distance. For example, with
        // distances {0, 4, 6} and r = 5, subtracting leaves 5, then 1, then −5, so sample 2 is
        // chosen. If every sample has the same colour, sum is 0 and sample 0 is chosen.
        double r = static_cast<double>(sum) * sysutils::random() / sysutils::KRandomMax;
        int candidate = m_count - 1;
        for (int i = 0; i < m_count; ++i) {
          r -= static_cast<double>(distances[i]);
          if (r <= 0) {
            candidate = i;
            break;
          }
        }
        const Centre candidateCentre = centreAt(m_samples[candidate]);
        // A candidate's potential is the total distance that would remain if it became a centre;
        // the trial with the lowest potential wins.
        int64_t potential = 0;
        for (int i = 0; i < m_count; ++i) {
          potential += std::min(distances[i], sqrDistance(m_samples[i], candidateCentre));
        }
        if (potential < bestPotential) {
          bestPotential = potential;
          best = candidate;
        }
      }
      m_centres[centre] = centreAt(m_samples[best]);
      for (int i = 0; i < m_count; ++i) {
        distances[i] = std::min(distances[i], sqrDistance(m_samples[i], m_centres[centre]));
      }
      // The updated distances are the same minima that produced bestPotential, so it already
      // equals their new total.
      sum = bestPotential;
    }
  }

  // Moves every centre to its cluster's truncated mean colour; a cluster without samples gets a
  // random corner of the samples' colour box. Returns the largest squared movement.
  int64_t updateCentres(const std::vector<int>& labels) {
    const size_t k = m_centres.size();
    std::vector<std::array<int64_t, 3>> sums(k, {0, 0, 0});
    std::vector<int64_t> counts(k, 0);
    for (int i = 0; i < m_count; ++i) {
      for (int c = 0; c < 3; ++c) {
        sums[labels[i]][c] += m_samples[i][c];
      }
      ++counts[labels[i]];
    }
    int64_t movement = 0;
    for (size_t j = 0; j < k; ++j) {
      Centre updated;
      for (int c = 0; c < 3; ++c) {
        if (counts[j] > 0) {
          // Integer division truncates the mean channel by channel.
          updated[c] = static_cast<int>(sums[j][c] / counts[j]);
        } else {
          const double u = sysutils::random() * (1.0 / 2147483648.0);
          const int corner = static_cast<int>(u * 1.6666667 - 0.33333334);  // 0 below u = 0.8, else 1
          updated[c] = m_low[c] + (m_high[c] - m_low[c]) * corner;
        }
      }
      int64_t moved = 0;
      for (int c = 0; c < 3; ++c) {
        const int64_t d = updated[c] - m_centres[j][c];
        moved += d * d;
      }
      // Keeps the largest squared movement across all centres; it is 0 only when no centre moved.
      movement = std::max(movement, moved);
      m_centres[j] = updated;
    }
    return movement;
  }

  // Labels every sample with its nearest centre (the lowest index on ties); returns the compactness.
  double assign(std::vector<int>& labels) const {
    double compactness = 0;
    for (int i = 0; i < m_count; ++i) {
      int nearest = 0;
      int64_t nearestDistance = sqrDistance(m_samples[i], m_centres[0]);
      for (size_t j = 1; j < m_centres.size(); ++j) {
        const int64_t distance = sqrDistance(m_samples[i], m_centres[j]);
        // Strict less-than keeps the lowest index on ties.
        if (distance < nearestDistance) {
          nearest = static_cast<int>(j);
          nearestDistance = distance;
        }
      }
      labels[i] = nearest;
      compactness += static_cast<double>(nearestDistance);
    }
    return compactness;
  }

  const unsigned char** m_samples;
  int m_count;
  std::vector<Centre> m_centres;
  int m_low[3];
  int m_high[3];
};

}  // namespace

double simple_kmeans(const unsigned char** samples, int count, int k, int*& labels, int maxIterations, int attempts) {
  ALGOTEST_ASSERT(count >= 0 && k >= 1);
  // The array is allocated before the empty check, so the caller always has one to release.
  labels = new int[count];
  if (count == 0) {
    return 0;
  }
  attempts = std::max(attempts, 1);
  // With one cluster, iteration 0 seeds and iteration 1 moves the centre to the mean, so two
  // iterations suffice.
  if (k == 1) {
    attempts = 1;
    maxIterations = 2;
  }
  // A single run object serves every attempt; each attempt reseeds its centres.
  KmeansRun run(samples, count, k);
  std::vector<int> best;
  double bestCompactness = 0;
  std::vector<int> current;
  for (int a = 0; a < attempts; ++a) {
    const double compactness = run.attempt(current, maxIterations);
    // The first attempt is always taken; on a tie the earlier attempt is kept. The swap hands the
    // old best's storage to current, which the next attempt overwrites.
    if (a == 0 || compactness < bestCompactness) {
      bestCompactness = compactness;
      best.swap(current);
    }
  }
  std::copy(best.begin(), best.end(), labels);
  return bestCompactness;
}

}  // namespace image_algorithm
