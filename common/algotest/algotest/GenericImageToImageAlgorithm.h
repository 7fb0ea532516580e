// The interface shared by the engine's image-to-image algorithms.
#pragma once

#include <string>

#include "algotest/algotest/AlgoParameters.h"
#include "algotest/algotest/GenericImageIndexer.h"

namespace algotest {

// An algorithm that turns one image region into another under a parameter set of its own class;
// callers that do not know the algorithm's types use this interface.
class GenericImageToImageAlgorithm {
 public:
  virtual ~GenericImageToImageAlgorithm() = default;

  virtual std::string getName() const = 0;
  // One line of description.
  virtual std::string getDescription() const = 0;
  // Runs the algorithm on indexers of its own pixel types with a parameter set of its own class.
  virtual void processImage(const GenericImageIndexer& input, GenericImageIndexer& output,
                            AlgoParameters& parameters) = 0;
  // A new parameter set of the algorithm's class, members as constructed; the caller deletes it.
  virtual AlgoParameters* createParameters() = 0;
};

}  // namespace algotest
