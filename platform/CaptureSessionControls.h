// A camera's settings as the V4L2 controls of its device node.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The controls the camera settings use.
enum class CaptureControl { AutoFocus, AutoExposure, FlashLedMode, FlashStrobeStatus, TorchIntensity, AutoWhiteBalance };

struct CaptureControlRange {
  int minimum = 0;
  int maximum = 0;
};

// Opens the node for each call, so a camera unplugged meanwhile answers "not supported" or the
// system's reason rather than failing later.
class CaptureSessionControls {
 public:
  // An empty node (a test camera) has no controls.
  explicit CaptureSessionControls(std::string deviceNode) : m_deviceNode(std::move(deviceNode)) {}

  // The control's range; none when the camera lacks it or it is disabled.
  std::optional<CaptureControlRange> range(CaptureControl control) const;
  std::optional<int> value(CaptureControl control) const;
  // Empty on success, else why not: "not supported" for a control the camera lacks, else the
  // system's reason.
  std::string setValue(CaptureControl control, int value) const;

 private:
  std::string m_deviceNode;
};

}  // namespace platform
