// The parameter names analytics events use for the adjustment and move-me tools' settings.
#pragma once

#include <cstdint>
#include <string>

class MyFlurryKeys {
 public:
  MyFlurryKeys() = delete;

  // 0 "Sharpness" … 7 "Auto_Levels"; any other value the empty string.
  static std::string getKeyForAdjustParameter(int32_t parameter);
  // 0 "Opacity", 1 "Saturation", 2 "Edge_Smoothness"; any other value the empty string.
  static std::string getKeyForMoveMeParameter(int32_t parameter);
};
