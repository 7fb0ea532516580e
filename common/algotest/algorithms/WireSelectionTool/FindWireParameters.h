// The settings shared by the wire-finding algorithms, and the results they write back.
#pragma once

#include <vector>

#include "algotest/algotest/AlgoParameters.h"
#include "algotest/algotest/DebugOutput.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// The searches read the members directly; setDefaults() must be called before a set is used, since
// only the registered defaults give the members their values.
class FindWireParameters : public algotest::AlgoParameters {
 public:
  const char* getName() const override { return "FindWireParameters"; }
  void registerParameters() override;

  int finger_radius = 0;
  float minimal_filter_response = 0;
  float signal_to_noise = 0;
  int max_allowed_gap = 0;
  bool m_stop_at_first_gap = false;
  int shift_dev = 0;
  float non_straight_penalty = 0;
  float start_point_fade = 0;
  float noise_threshold = 0;
  bool search_parallel_wires = false;
  bool start_retouch = false;
  bool show_debug = false;
  bool save_small_image = false;
  int use_edge_filter = 0;
  algotest::DebugOutput debug;

  // Results, not registered: the wire's course in image pixels, the pixels the removal must not
  // copy from (the wire's unfollowed continuation, parallel wires), and the wire's width.
  std::vector<vect2<float>> wire_points;
  std::vector<vect2<float>> prohibited_points;
  float wire_width = 0;
};

}  // namespace FindWires
