// The wire through one tapped point.
#pragma once

#include <string>

#include "algotest/algorithms/WireSelectionTool/FilterCache.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapParameters.h"
#include "algotest/algotest/ImageToImageAlgorithm.h"

namespace FindWires {

// Finds the direction and width at the tap, follows the wire both ways with the beam search, and
// lists the pixels of parallel wires beside it as prohibited sources for the removal.
class FindWireByTapAlgorithm
    : public algotest::ImageToImageAlgorithm<unsigned char, unsigned char, FindWireByTapParameters> {
 public:
  FindWireByTapAlgorithm() : m_cache(1) {}

  std::string getName() const override { return "Find Wire By Tap"; }
  std::string getDescription() const override { return "Algorithm for selecting wires by click on one point"; }
  algotest::AlgoParameters* createParameters() override { return new FindWireByTapParameters; }
  using ImageToImageAlgorithm::processImage;
  // The input must have 4 channels. Draws responses and markers of parallel wires into output and
  // marks the wire's band in its alpha; with start_retouch the band is then filled there in place.
  // A search that fails (filter-cache time-out, thread not started) leaves no curve, no prohibited
  // points, width 0 and a logged error, and removes nothing.
  void processImage(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                    FindWireByTapParameters& parameters) override;

  // Hits and misses of the filter lookups so far, for measuring how well the filters are reused.
  const FilterCache& filterCache() const { return m_cache; }

 private:
  friend class FindWireByTapAlgorithmTestApi;

  void findWire(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                FindWireByTapParameters& parameters);
  void findParallelWires(const algotest::ImageIndexer<unsigned char>& gray, algotest::ImageIndexer<unsigned char>& output,
                         FindWireByTapParameters& parameters);

  FilterCache m_cache;
};

// A new tap algorithm, owned by the caller; null when it cannot be allocated.
FindWireByTapAlgorithm* createFindWireByTapAlgorithm();

}  // namespace FindWires
