// The capture qualities: their preset names and the frame size each asks of the camera.
#pragma once

#include <optional>
#include <string>

// A quality's preset; the numbers 0 to 8 are the controller's quality numbers.
struct CameraPreset {
  const char* name;
  int width;
  int height;
};

// The preset of a quality number; none outside 0 to 8.
std::optional<CameraPreset> cameraPreset(int quality);
// The quality number of a preset name; -1 for a name outside the table.
int cameraQualityOfPreset(const std::string& name);
