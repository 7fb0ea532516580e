// The base of parameters whose values are not numbers: image points, paths, selections, overlays.
#pragma once

#include "algotest/algotest/ParameterDescriptor.h"

namespace algotest {

// A parameter without a range: defined by name and description only.
class CustomParameterDescriptor : public ParameterDescriptor {
 public:
  using ParameterDescriptor::ParameterDescriptor;

  CustomParameterDescriptor* setColor(unsigned int color) override {
    ParameterDescriptor::setColor(color);
    return this;
  }
  virtual CustomParameterDescriptor* define(const std::string& name, const std::string& description) {
    setNameAndDesc(name, description);
    return this;
  }
};

}  // namespace algotest
