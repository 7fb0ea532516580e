// Object removal: the engine's content-aware fill of the marked pixels of an RGBA region.
#pragma once

#include <string>

#include "algotest/algorithms/retouch/RetouchParameters.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/ImageToImageAlgorithm.h"

namespace retouch {

// Fills the marked pixels (alpha below 250, or the selection runs) with pixels copied from the rest
// of the region so that the result continues the surrounding texture. The work runs on a copy
// downscaled by an integer factor: a patch search solves the fill there and the solved patches are
// rendered back onto the full-size region.
class RetouchAlgorithm : public algotest::ImageToImageAlgorithm<unsigned char, unsigned char, RetouchParameters> {
 public:
  std::string getName() const override { return "Retouch Algorithm"; }
  std::string getDescription() const override { return "Algorithm for content-aware fill of transparent areas"; }
  // A parameter set with the constructed values (descriptors not registered); the caller deletes it.
  algotest::AlgoParameters* createParameters() override { return new RetouchParameters; }

  using algotest::ImageToImageAlgorithm<unsigned char, unsigned char, RetouchParameters>::processImage;
  // Copies the input into the output and fills the output in place, judged as a whole photo.
  void processImage(const algotest::ImageIndexer<unsigned char>& input, algotest::ImageIndexer<unsigned char>& output,
                    RetouchParameters& params) override;

  // Fills a region of a W x H photo in place (W and H only steer the downscale factor), reporting
  // progress within [from, to]. The region must be a scanline-sequential RGBA indexer.
  void processAllStages(algotest::ImageIndexer<unsigned char>& region, int W, int H, float from, float to,
                        RetouchParameters& params);
};

// A new object-removal algorithm; the caller deletes it.
RetouchAlgorithm* createRetouchAlgorithm();

}  // namespace retouch
