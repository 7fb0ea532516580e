// The wire along a path the user drew roughly over it.
#pragma once

#include <string>

#include "algotest/algorithms/WireSelectionTool/FindWireByPathParameters.h"
#include "algotest/algotest/ImageToImageAlgorithm.h"

namespace FindWires {

// Simplifies the path to a few corners and traces each piece between them with a two-points
// algorithm of its own (with its own filters), continuing past the path's ends when asked; the
// width is the pieces' mean.
class FindWireByPathAlgorithm
    : public algotest::ImageToImageAlgorithm<unsigned char, unsigned char, FindWireByPathParameters> {
 public:
  std::string getName() const override { return "Wire Selection By User Path"; }
  std::string getDescription() const override { return "Algorithm for selecting wires by click on one point"; }
  algotest::AlgoParameters* createParameters() override { return new FindWireByPathParameters; }
  using ImageToImageAlgorithm::processImage;
  // Appends the pieces' curves and prohibited points to the outputs. A finger_radius below 1 (the
  // simplification's tolerance) or a failed piece (filter-cache time-out, thread not started) adds
  // nothing, sets the width to 0 and logs an error.
  void processImage(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                    FindWireByPathParameters& parameters) override;

 private:
  void tracePieces(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                   FindWireByPathParameters& parameters);
};

// A new path algorithm, owned by the caller; null when it cannot be allocated.
FindWireByPathAlgorithm* createFindWireByPathAlgorithm();

}  // namespace FindWires
