// One step of the dynamic programme that follows a wire: every lateral position and slope alive.
#pragma once

#include <vector>

#include "algotest/algorithms/WireSelectionTool/ResponseSlice.h"
#include "algotest/mathutils/vect.h"
#include "algotest/sysutils/ref_ptr.h"

namespace FindWires {

// Cell (k, s) holds the best score of a wire that reaches lateral index k of this slice while
// moving s lateral steps per slice, and the cell of the previous slice it came from. Slices are
// chained through counted pointers; releasing the last slice releases the chain.
class WireHypothesisSlice {
 public:
  static constexpr float KNoScore = -1e10f;

  // The first slice of a chain: every shift of lateral index k scores the log response at k.
  WireHypothesisSlice(int shiftDev, const ResponseSlice& responses);
  // The successor of previous: the best of the seven neighbouring moves (all but going on straight
  // cost the penalty; the earliest of equal candidates wins) plus the log response at k.
  WireHypothesisSlice(const ref_ptr<WireHypothesisSlice>& previous, const ResponseSlice& responses, float penalty);
  // The first slice of a re-aligned segment: only lateral index 0 keeps a score, previous's score at
  // (kt + 0, st + s); every score is then raised to at least the largest minus 20. It keeps no
  // previous slice, so a trace stops at it.
  WireHypothesisSlice(const ref_ptr<WireHypothesisSlice>& previous, int kt, int st);

  int getKDev() const { return m_k_dev; }
  int getShiftDev() const { return m_s_dev; }
  const ref_ptr<WireHypothesisSlice>& previous() const { return m_previous; }
  float score(int k, int s) const { return m_scores[index(k, s)]; }
  const vect2<int>& backPointer(int k, int s) const { return m_back_pointers[index(k, s)]; }

  // The score at lateral position p and shift r, blended bilinearly between cells; KNoScore when
  // floor(p) is outside -K..K-1 or floor(r) outside -S..S-1.
  float value(float p, float r) const;
  // The cell with the highest score, visiting shifts -S..S and within each lateral indices -K..K;
  // a later cell wins only when strictly higher.
  vect2<int> bestCell() const;

 private:
  friend class WireHypothesisSliceTestApi;

  int index(int k, int s) const { return (s + m_s_dev) + m_s_count * (k + m_k_dev); }
  void allocate(int kDev, int sDev);

  ref_ptr<WireHypothesisSlice> m_previous;
  std::vector<float> m_scores;
  std::vector<vect2<int>> m_back_pointers;  // (previous k, previous s)
  int m_s_dev = 0;
  int m_s_count = 1;
  int m_k_dev = 0;
};

// Appends (k, s) of every slice on the best path ending at cell (k, s) of last, the last slice
// first, following the back-pointers until a slice without predecessor.
void traceHypothesisPath(const ref_ptr<WireHypothesisSlice>& last, std::vector<vect2<int>>& path, int k, int s);

}  // namespace FindWires
