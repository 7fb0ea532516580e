// The settings, inputs and outputs of one object-removal run.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "algotest/algorithms/retouch/AlgorithmController.h"
#include "algotest/algorithms/retouch/DColor.h"
#include "algotest/algorithms/retouch/PatchRenderField.h"
#include "algotest/algorithms/retouch/TPatch.h"
#include "algotest/algotest/AlgoParameters.h"
#include "algotest/algotest/DebugOutput.h"
#include "algotest/algotest/ImageSelection.h"
#include "algotest/algotest/Line.h"
#include "algotest/mathutils/vect.h"

namespace retouch {

// With use_alpha, region alpha below this marks a pixel to fill, exactly this value a prohibited
// pixel; at or above it a pixel is known.
constexpr int KKnownAlpha = 250;

// What the caller marks (alpha or selection runs, prohibited points, a guide or split line), how far
// the run may downscale, where it reports progress, and what the run leaves behind (factor, render
// field, solid cells, debug shapes). A constructed set holds the values below; registering the
// descriptors (setDefaults) puts max_downscale to 20 and max_threads to 4.
class RetouchParameters : public algotest::AlgoParameters {
 public:
  const char* getName() const override { return "RetouchParameters"; }
  void registerParameters() override;

  int32_t max_downscale = 1;
  // A registered setting only: worker counts follow the CPUs available.
  int32_t max_threads = 8;
  // A guide polyline in region pixels; with two or more points sources are taken only near it.
  std::vector<vect2<float>> guide_points;
  // Region pixels that must never serve as a source.
  std::vector<vect2<int>> prohibited_points;
  // Fill the pixels whose alpha is below KKnownAlpha; when false, fill the runs of image_selection.
  bool use_alpha = true;
  algotest::ImageSelection image_selection;
  bool color_patches = false;
  bool use_line_split = false;
  // Slower growth of the fill and a diversity rule in the patch search.
  bool gentle_threshold = false;
  // The line that splits the area, in downscaled pixels.
  algotest::Line split_line;
  // Source point, then the point of the split line it serves, in downscaled pixels.
  std::vector<std::pair<vect2<float>, vect2<float>>> split_pairs;
  std::vector<image::DColor> split_colors;
  // Selects the side of split_line that stays untouched.
  bool split_side = false;
  AlgorithmController* termination = nullptr;

  // Outputs of the run.
  PatchRenderField render_field;
  std::vector<image::TPatch> solid_cells;
  algotest::DebugOutput debug;
  int32_t factor = 1;

 protected:
  // The four settings shared with the selection variant, in their registration order.
  void registerCommonParameters();
};

// The variant the removal tool uses: the pixels to fill come as selection runs.
class RetouchBySelectionParameters : public RetouchParameters {
 public:
  const char* getName() const override { return "RetouchBySelection"; }
  void registerParameters() override;
};

}  // namespace retouch
