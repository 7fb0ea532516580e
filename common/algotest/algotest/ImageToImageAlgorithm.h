// The typed base of an image-to-image algorithm.
#pragma once

#include "algotest/algotest/GenericImageToImageAlgorithm.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

// An algorithm from ImageIndexer<In> to ImageIndexer<Out> with parameters of class P; it
// implements only the typed processImage.
template <class In, class Out, class P>
class ImageToImageAlgorithm : public GenericImageToImageAlgorithm {
 public:
  virtual void processImage(const ImageIndexer<In>& input, ImageIndexer<Out>& output, P& parameters) = 0;

  // Runs the typed entry on counted copies of the indexers, which share their tables with the
  // caller's and keep them alive until the run returns, also when it throws. The parameter set
  // must be a P.
  void processImage(const GenericImageIndexer& input, GenericImageIndexer& output,
                    AlgoParameters& parameters) override {
    const ref_ptr<ImageIndexer<In>> inputCopy(new ImageIndexer<In>(input.get<In>()));
    const ref_ptr<ImageIndexer<Out>> outputCopy(new ImageIndexer<Out>(output.getWritable<Out>()));
    processImage(*inputCopy, *outputCopy, static_cast<P&>(parameters));
  }
};

}  // namespace algotest
