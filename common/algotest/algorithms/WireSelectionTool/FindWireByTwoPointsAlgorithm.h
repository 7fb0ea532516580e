// The wire between two given points, optionally continued past either end.
#pragma once

#include <string>
#include <vector>

#include "algotest/algorithms/WireSelectionTool/FilterCache.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsParameters.h"
#include "algotest/algotest/ImageToImageAlgorithm.h"

namespace FindWires {

// Traces the wire over slices across the segment end point -> start point with the hypothesis-slice
// programme (slices widest in the middle, where the user's points say least), measures its width
// at the ends, and either follows it on with the beam search or forbids the removal to copy from
// its continuation.
class FindWireByTwoPointsAlgorithm
    : public algotest::ImageToImageAlgorithm<unsigned char, unsigned char, FindWireByTwoPointsParameters> {
 public:
  // Along-step position and half-width of one slice of the trace.
  struct SliceLayout {
    int along;
    int kDev;
  };

  FindWireByTwoPointsAlgorithm() : m_cache(1) {}

  std::string getName() const override { return "Wire Selection By Two Points Algorithm"; }
  std::string getDescription() const override { return "Algorithm for selecting wires by click on one point"; }
  algotest::AlgoParameters* createParameters() override { return new FindWireByTwoPointsParameters; }
  using ImageToImageAlgorithm::processImage;
  // Finds the wire; a search that fails (filter-cache time-out, thread not started) leaves no
  // curve, width 0 and a logged error.
  void processImage(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                    FindWireByTwoPointsParameters& parameters) override;
  // The search itself (it clears the curve, the debug output and the width, and appends to the
  // prohibited points): a filter-cache time-out or a thread that cannot start is thrown to the
  // caller, which then owns the clean-up (the path algorithm gives up on all its pieces).
  void findWire(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                FindWireByTwoPointsParameters& parameters);

  // The slices over a segment of `steps` along-steps: steps / 10 + 1 of them, evenly spread, each
  // finger_radius wide plus up to m more in the middle, m = min(finger_radius x multiplier, steps / 10).
  static std::vector<SliceLayout> sliceLayout(int steps, int fingerRadius, float maxAreaMultiplier);

 private:
  FilterCache m_cache;
};

}  // namespace FindWires
