// Registration of the shared wire-finding settings.
#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"

namespace FindWires {

// These registrations also carry the values setDefaults gives the members, so changing one alters
// every search, including the default set the two-points search uses at its ends.
void FindWireParameters::registerParameters() {
  addParameter(finger_radius)->define("finger_radius", 0, 100, 10, "point search radius");
  addParameter(signal_to_noise)
      ->define("signal_to_noise", 1.0f, 10.0f, 3.0f, "minimal signal to noise ratio when algorithm thinks it is a gap");
  getDescriptor(signal_to_noise)->setUserFlag(true);
  addParameter(minimal_filter_response)
      ->define("minimal_filter_response", 0.0f, 1.0f, 0.25f, "minimal response of the filter to be a wire");
  // The beam search stops a direction for good once its last visible slice lies more than this
  // many slices behind the current one.
  addParameter(max_allowed_gap)->define("max_allowed_gap", 1, 15, 5, "maximum gap allowed when wire is not visible");
  addParameter(m_stop_at_first_gap)
      ->define("m_stop_at_first_gap", false, true, false, "if true stops as soon as first unsure place found");
  addParameter(shift_dev)->define("shift_dev", 0, 5, 3, "deviation of k shift in adjacent slices");
  // Slices after the first in a chain take this penalty; the first slice is seeded with shift_dev
  // instead.
  addParameter(non_straight_penalty)->define("non_straight_penalty", 0.0f, 10.0f, 2.0f, "m_non_straight_penalty");
  // Registered under a key with spaces, unlike the member's name.
  addParameter(start_point_fade)
      ->define("start point fade", 0.0f, 5.0f, 1.0f, "fade of start probability as exp(-|dist*fade/r|)");
  addParameter(noise_threshold)->define("noise_threshold", 0.0f, 25.0f, 4.0f, "noise-elimination level");
  addParameter(search_parallel_wires)
      ->define("search_parallel_wires", false, true, true, "search for parallel wire points?");
  addParameter(start_retouch)->define("start_retouch", false, true, false, "start retouching or only select?");
  addParameter(debug)->define("debug", "debug output");
  // When set, the beam search paints each slice's responses into the output image.
  addParameter(show_debug)->define("show_debug", false, true, false, "show debug markers?");
  addParameter(save_small_image)
      ->define("save_small_image", false, true, false, "if true saves small image with click-point");
  // Cast to EFilterType when the beam search fetches its filter from the cache.
  addParameter(use_edge_filter)->define("use_edge_filter", 0, 1, 0, "0-wire, 1-edge");
}

}  // namespace FindWires
