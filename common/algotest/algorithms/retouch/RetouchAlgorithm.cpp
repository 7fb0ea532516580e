// The object-removal entry points.
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"

#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"

namespace retouch {

void RetouchAlgorithm::processImage(const algotest::ImageIndexer<unsigned char>& input,
                                    algotest::ImageIndexer<unsigned char>& output, RetouchParameters& params) {
  // The fill runs in place on the output, so the input stays untouched.
  algotest::copyPixelsFrom(output, input);
  // The output's own size is passed, so the region counts as the whole photo, with progress over
  // [0, 1].
  processAllStages(output, output.getWidth(), output.getHeight(), 0, 1, params);
}

void RetouchAlgorithm::processAllStages(algotest::ImageIndexer<unsigned char>& region, int W, int H, float from,
                                        float to, RetouchParameters& params) {
  // Debug contents from an earlier call are cleared first.
  params.debug.clear();
  // A fresh run is made per call, so no state carries between calls.
  RetouchAlgorithmImpl run(params);
  run.processAllStages(region, W, H, from, to);
}

// The caller deletes the returned algorithm.
RetouchAlgorithm* createRetouchAlgorithm() { return new RetouchAlgorithm; }

}  // namespace retouch
