// Finds where a tapped wire passes, which way it runs and how wide it is.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// Traces twelve directions from the tap with a short dynamic programme, keeps the best-scoring
// one, then tries widths and sideways offsets to centre the point on the wire. The beam search
// reuses the width step each time it re-aligns.
class WireDirectionAndWidthFinder {
 public:
  explicit WireDirectionAndWidthFinder(FindWireParameters* parameters) : m_parameters(parameters) {}

  // In: point (the tap). Out: point on the wire's centre, direction (not normalised), width.
  // debug, when given, switches debug markers on. Always true.
  bool findStartPointAndDirection(const algotest::ImageIndexer<unsigned char>& gray, vect2<float>& point,
                                  vect2<float>& direction, float& width, algotest::ImageIndexer<unsigned char>* debug);
  // Traces from point at angle degrees; true when the trace beat the best score so far, which it
  // then records with its start and direction.
  bool testDirection(const algotest::ImageIndexer<unsigned char>& gray, vect2<float> point, float angle,
                     algotest::ImageIndexer<unsigned char>* debug);
  // Moves point across the wire onto its centre and measures the width (at least 1.5).
  void findWireWidthAndAdjustStartPoint(const algotest::ImageIndexer<unsigned char>& gray,
                                        const vect2<float>& direction, vect2<float>& point, float& width);

 private:
  vect2<int> m_best_start{0, 0};
  vect2<int> m_best_direction{0, 0};
  FindWireParameters* m_parameters;
  float m_best_score = 0;
};

}  // namespace FindWires
