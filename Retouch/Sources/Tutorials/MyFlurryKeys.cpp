/*
 * Maps the adjustment and move-me tools' parameter numbers to the key names used in analytics
 * events. Both lookups go through keyAt, which answers the empty string for a negative or
 * too-large index.
 */
#include "Retouch/Sources/Tutorials/MyFlurryKeys.h"

#include <array>

namespace {

template <size_t N>
std::string keyAt(const std::array<const char*, N>& keys, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < N ? keys[static_cast<size_t>(index)] : "";
}

}  // namespace

std::string MyFlurryKeys::getKeyForAdjustParameter(int32_t parameter) {
  static constexpr std::array<const char*, 8> kKeys{"Sharpness", "Highlights", "Shadows",    "Saturation",
                                                    "Warmth",    "Contrast",   "Brightness", "Auto_Levels"};
  return keyAt(kKeys, parameter);
}

std::string MyFlurryKeys::getKeyForMoveMeParameter(int32_t parameter) {
  static constexpr std::array<const char*, 3> kKeys{"Opacity", "Saturation", "Edge_Smoothness"};
  return keyAt(kKeys, parameter);
}
