// A removal run set up directly on a downscaled image, for tests of the stages that work there.
#pragma once

#include "RetouchAlgorithmImplTestApi.h"
#include "RetouchTestImages.h"
#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"
#include "algotest/algorithms/retouch/RetouchParameters.h"

namespace retouch_test {

struct SmallImageRun {
  explicit SmallImageRun(const ImagePtr& small, int factor = 1) : impl(params) {
    retouch::RetouchAlgorithmImplTestApi::setSmallImage(impl, small, factor);
  }
  void buildMask() { retouch::RetouchAlgorithmImplTestApi::buildMask(impl); }

  retouch::RetouchParameters params;
  retouch::RetouchAlgorithmImpl impl;
};

}  // namespace retouch_test
