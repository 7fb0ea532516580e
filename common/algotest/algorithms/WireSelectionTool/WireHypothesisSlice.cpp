// Building hypothesis slices and tracing the best path back through a chain of them.
#include "algotest/algorithms/WireSelectionTool/WireHypothesisSlice.h"

#include <algorithm>
#include <cmath>

#include "algotest/algotest/algotest_assert.h"

namespace FindWires {

namespace {
// Scores more than this below a continuation slice's best are raised to it, so the new segment
// may still turn to any lateral position.
constexpr float KContinuationScoreRange = 20.0f;
}  // namespace

// Cells are laid out shift-fastest, (2S+1)(2K+1) of them; every score starts at KNoScore and every
// back-pointer at (0, 0), and the third constructor leaves the back-pointers as they are.
void WireHypothesisSlice::allocate(int kDev, int sDev) {
  m_k_dev = kDev;
  m_s_dev = sDev;
  m_s_count = 2 * sDev + 1;
  const size_t cells = static_cast<size_t>(m_s_count) * static_cast<size_t>(2 * kDev + 1);
  m_scores.assign(cells, KNoScore);
  m_back_pointers.assign(cells, vect2<int>{0, 0});
}

WireHypothesisSlice::WireHypothesisSlice(int shiftDev, const ResponseSlice& responses) {
  allocate(responses.getKDev(), shiftDev);
  for (int k = -m_k_dev; k <= m_k_dev; ++k) {
    for (int s = -m_s_dev; s <= m_s_dev; ++s) m_scores[index(k, s)] = responses.logResponse(k);
  }
}

WireHypothesisSlice::WireHypothesisSlice(const ref_ptr<WireHypothesisSlice>& previous,
                                         const ResponseSlice& responses, float penalty)
    : m_previous(previous) {
  allocate(responses.getKDev(), previous->m_s_dev);
  ALGOTEST_ASSERT(responses.getKDev()==m_k_dev);
  const WireHypothesisSlice& prev = *previous;
  for (int s = -m_s_dev; s <= m_s_dev; ++s) {
    for (int k = -m_k_dev; k <= m_k_dev; ++k) {
      // q is the previous lateral index that a wire at k with shift s leaves from: with k = 2 and
      // s = 1, the free move comes from cell (1, 1).
      const int q = k - s;
      // (previous k, previous s, penalty applies); going on straight with the same shift is free.
      const int moves[7][3] = {{q - 1, s + 1, 1}, {q - 1, s, 1}, {q, s - 1, 1}, {q, s, 0},
                               {q, s + 1, 1},     {q + 1, s, 1}, {q + 1, s - 1, 1}};
      float best = KNoScore;
      vect2<int> from{0, 0};
      // value() gets whole numbers here, so each candidate is an exact cell, or KNoScore outside
      // the previous slice; if no candidate beats KNoScore, best stays KNoScore and the
      // back-pointer stays (0, 0).
      for (const auto& move : moves) {
        const float candidate = prev.value(static_cast<float>(move[0]), static_cast<float>(move[1])) -
                                (move[2] ? penalty : 0.0f);
        if (candidate > best) {
          best = candidate;
          from = {move[0], move[1]};
        }
      }
      m_scores[index(k, s)] = best + responses.logResponse(k);
      m_back_pointers[index(k, s)] = from;
    }
  }
}

WireHypothesisSlice::WireHypothesisSlice(const ref_ptr<WireHypothesisSlice>& previous, int kt, int st) {
  allocate(previous->m_k_dev, previous->m_s_dev);
  float largest = KNoScore;
  for (int k = -m_k_dev; k <= m_k_dev; ++k) {
    for (int s = -m_s_dev; s <= m_s_dev; ++s) {
      float v = previous->value(static_cast<float>(kt + k), static_cast<float>(st + s));
      // Subtracting 1e10 sinks every lateral index but 0 to about KNoScore; when an index-0 cell
      // holds a real score, the floor below lifts all of them to exactly largest minus 20.
      if (k != 0) v -= 1e10f;
      m_scores[index(k, s)] = v;
      largest = std::max(largest, v);
    }
  }
  // Example: a largest score of 5 floors every cell at -15, so the new segment can begin at any
  // lateral index and shift for a loss of at most 20.
  const float lowest = largest - KContinuationScoreRange;
  for (float& v : m_scores) v = std::max(v, lowest);
}

float WireHypothesisSlice::value(float p, float r) const {
  const float kp = std::floor(p);
  const float kr = std::floor(r);
  if (kp < static_cast<float>(-m_k_dev) || kp > static_cast<float>(m_k_dev - 1) ||
      kr < static_cast<float>(-m_s_dev) || kr > static_cast<float>(m_s_dev - 1)) {
    return KNoScore;
  }
  const int k = static_cast<int>(kp);
  const int s = static_cast<int>(kr);
  const float fk = p - kp;
  const float fs = r - kr;
  // Whole-number arguments select cell (k, s) exactly: the other weights are 0.
  if (fk == 0.0f && fs == 0.0f) return score(k, s);
  // Example: p = 0.5, r = 0 blends score(0, 0) and score(1, 0) half and half; the s + 1 terms are
  // read with weight 0.
  return (1.0f - fk) * ((1.0f - fs) * score(k, s) + fs * score(k, s + 1)) +
         fk * ((1.0f - fs) * score(k + 1, s) + fs * score(k + 1, s + 1));
}

vect2<int> WireHypothesisSlice::bestCell() const {
  vect2<int> best{-m_k_dev, -m_s_dev};
  // best starts at (-K, -S), index 0, so that cell is returned when no later cell scores strictly
  // higher.
  float bestScore = m_scores[0] - 1.0f;
  for (int s = -m_s_dev; s <= m_s_dev; ++s) {
    for (int k = -m_k_dev; k <= m_k_dev; ++k) {
      if (score(k, s) > bestScore) {
        bestScore = score(k, s);
        best = {k, s};
      }
    }
  }
  return best;
}

void traceHypothesisPath(const ref_ptr<WireHypothesisSlice>& last, std::vector<vect2<int>>& path, int k, int s) {
  const WireHypothesisSlice* slice = last.get();
  while (slice) {
    // Clamping keeps the cell read below inside this slice's ranges, whatever (k, s) arrives from
    // the caller or from a back-pointer.
    k = std::clamp(k, -slice->getKDev(), slice->getKDev());
    s = std::clamp(s, -slice->getShiftDev(), slice->getShiftDev());
    path.push_back({k, s});
    // The slice without a predecessor is recorded before stopping, so the path holds one entry for
    // each slice walked.
    if (!slice->previous()) break;
    const vect2<int> from = slice->backPointer(k, s);
    k = from.x;
    s = from.y;
    slice = slice->previous().get();
  }
}

}  // namespace FindWires
