// The quality table. A desktop camera has no sensor presets: each quality is the size the
// session scales the camera's picture to.
#include "Retouch/ImagePicker/Camera/CameraPresets.h"

#include <array>

namespace {

constexpr std::array<CameraPreset, 9> kCameraPresets = {{
    {"photo", 1280, 960},
    {"high", 1280, 720},
    {"medium", 480, 360},
    {"low", 192, 144},
    {"1280x720", 1280, 720},
    {"iFrame1280x720", 1280, 720},
    {"iFrame960x540", 960, 540},
    {"640x480", 640, 480},
    {"352x288", 352, 288},
}};

}  // namespace

std::optional<CameraPreset> cameraPreset(int quality) {
  if (quality < 0 || quality >= int(kCameraPresets.size())) return std::nullopt;
  return kCameraPresets[size_t(quality)];
}

int cameraQualityOfPreset(const std::string& name) {
  for (size_t i = 0; i < kCameraPresets.size(); ++i)
    if (name == kCameraPresets[i].name) return int(i);
  return -1;
}
