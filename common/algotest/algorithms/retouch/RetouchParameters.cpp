// Registration of the removal settings as tunable parameters.
#include "algotest/algorithms/retouch/RetouchParameters.h"

namespace retouch {

// The base set registers only the four shared settings.
void RetouchParameters::registerParameters() { registerCommonParameters(); }

void RetouchParameters::registerCommonParameters() {
  // The arguments are name, lower bound, upper bound, default and description, so registration
  // sets max_downscale to 20.
  addParameter(max_downscale)->define("max_downscale", 1, 20, 20, "maximum image downscale factor");
  addParameter(max_threads)->define("max_threads", 1, 8, 4, "maximum number of threads");
  addParameter(debug)->define("debug", "debug output");
  addParameter(use_line_split)
      ->define("use_line_split", false, true, false, "Use provided line that splits retouch area into 2 semgments");
}

// The selection variant adds the selection input, with its display colour and edit behaviour,
// ahead of the shared settings.
void RetouchBySelectionParameters::registerParameters() {
  addParameter(image_selection)->define("image_selection", "image selection");
  getDescriptor(image_selection)->setColor(0x8000FF00);
  getDescriptor(image_selection)->setEditBehaviour(algotest::KParameterEditFinishOnClick);
  registerCommonParameters();
}

}  // namespace retouch
