// The drawing step the full-size renderer applies to each solved patch.
#pragma once

#include "algotest/algorithms/retouch/PatchRenderField.h"
#include "algotest/algotest/Line.h"

namespace retouch {

class PatchRenderer {
 public:
  virtual ~PatchRenderer() = default;
  virtual void renderPatch(const PatchRenderRecord& record) = 0;
  // The same, leaving out the target pixels on the untouched side of the split line.
  virtual void renderPatch(const PatchRenderRecord& record, algotest::Line& line, bool side) = 0;
};

}  // namespace retouch
