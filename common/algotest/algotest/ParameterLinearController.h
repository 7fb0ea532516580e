// How a tunable parameter is set from a slider.
#pragma once

#include <string>

#include "algotest/mathutils/vect.h"

namespace algotest {

// The slider side of a parameter descriptor: positions 0..1 map onto the parameter's range. Only
// numeric parameters can be sliders; asking any other parameter for a slider value is a
// programming error that stops the process.
class ParameterLinearController {
 public:
  virtual ~ParameterLinearController() = default;

  // "name=value", the slider's caption.
  virtual std::string getValueText() const = 0;
  virtual bool isLinearAvailable() const { return true; }
  // Position 0 is the minimum and 1 the maximum; positions outside are not clamped.
  virtual void setLinearValue(float position) = 0;
  virtual float getLinearValue() const = 0;
  // An auxiliary value that numeric parameters ignore (they report zeros).
  virtual void setLinearAux(const vect4<float>& value) = 0;
  virtual vect4<float> getLinearAux() const = 0;
  virtual bool hasLinearRange() const = 0;
};

}  // namespace algotest
