// Focus, exposure, flash, torch and white balance as the camera's V4L2 controls. The modes are the
// controller's 0, 1 and 2; each maps onto what the control can say.
#include "Retouch/ImagePicker/Camera/CameraController.h"

#include <linux/videodev2.h>

#include <cstdio>

using platform::CaptureControl;

namespace {

constexpr int kCameraModeCount = 3;

bool isCameraMode(int mode) { return mode >= 0 && mode < kCameraModeCount; }

// An automatic control: locked (0) is off, once and continuous (1, 2) are on; on reads back as
// continuous, which is what a camera's automatic control does.
int cameraAutoControlValue(int mode) { return mode == 0 ? 0 : 1; }
int cameraModeOfAutoControl(int value) { return value == 0 ? 0 : 2; }

// Exposure: locked is manual; automatic is the aperture-priority mode cameras of this kind offer.
int cameraExposureControlValue(int mode) {
  return mode == 0 ? V4L2_EXPOSURE_MANUAL : V4L2_EXPOSURE_APERTURE_PRIORITY;
}
int cameraModeOfExposureControl(int value) {
  return value == V4L2_EXPOSURE_MANUAL || value == V4L2_EXPOSURE_SHUTTER_PRIORITY ? 0 : 2;
}

// Flash and torch share the LED's mode: flash off/on/auto are none/flash/flash (an LED has no
// automatic strobe); torch off is none, on and auto are torch.
int cameraFlashControlValue(int mode) { return mode == 0 ? V4L2_FLASH_LED_MODE_NONE : V4L2_FLASH_LED_MODE_FLASH; }
int cameraModeOfFlashControl(int value) { return value == V4L2_FLASH_LED_MODE_FLASH ? 1 : 0; }
int cameraTorchControlValue(int mode) { return mode == 0 ? V4L2_FLASH_LED_MODE_NONE : V4L2_FLASH_LED_MODE_TORCH; }
int cameraModeOfTorchControl(int value) { return value == V4L2_FLASH_LED_MODE_TORCH ? 1 : 0; }

}  // namespace

platform::CaptureSessionControls CameraController::controls() const {
  return platform::CaptureSessionControls(m_device ? m_device->deviceNode : std::string());
}

void CameraController::setControl(CaptureControl control, int value, const char* failureLine) {
  const std::string failure = controls().setValue(control, value);
  if (!failure.empty()) std::fprintf(stderr, failureLine, failure.c_str());
}

// A camera that lacks the control cannot be configured: the setter's failure line says so, as it
// says any other reason the control refused, and the mode is checked only for a camera that has it.
namespace {

bool cameraControlPresent(const platform::CaptureSessionControls& controls, CaptureControl control,
                          const char* failureLine) {
  if (controls.range(control)) return true;
  std::fprintf(stderr, failureLine, "not supported");
  return false;
}

}  // namespace

void CameraController::setFocusMode(int mode) {
  const char* failureLine = "Failed to set focus mode: %s\n";
  if (!cameraControlPresent(controls(), CaptureControl::AutoFocus, failureLine)) return;
  if (!isCameraMode(mode)) {
    std::fprintf(stderr, "Failed focus mode\n");
    return;
  }
  setControl(CaptureControl::AutoFocus, cameraAutoControlValue(mode), failureLine);
}

int CameraController::getFocusMode() {
  const std::optional<int> value = controls().value(CaptureControl::AutoFocus);
  if (value) return cameraModeOfAutoControl(*value);
  std::fprintf(stderr, "Bad focus mode\n");
  return 1;
}

bool CameraController::isFlashSuported() const { return controls().range(CaptureControl::FlashLedMode).has_value(); }

void CameraController::setFlashMode(int mode) {
  const char* failureLine = "Failed to set flash mode: %s\n";
  if (!cameraControlPresent(controls(), CaptureControl::FlashLedMode, failureLine)) return;
  if (!isCameraMode(mode)) {
    std::fprintf(stderr, "Failed flash mode\n");
    return;
  }
  setControl(CaptureControl::FlashLedMode, cameraFlashControlValue(mode), failureLine);
}

int CameraController::getFlashMode() {
  const std::optional<int> value = controls().value(CaptureControl::FlashLedMode);
  if (value) return cameraModeOfFlashControl(*value);
  std::fprintf(stderr, "Bad flash mode\n");
  return 2;
}

bool CameraController::isFlashActive() const {
  const std::optional<int> strobing = controls().value(CaptureControl::FlashStrobeStatus);
  return strobing && *strobing != 0;
}

void CameraController::setExposureMode(int mode) {
  const char* failureLine = "Failed to set exposure mode: %s\n";
  if (!cameraControlPresent(controls(), CaptureControl::AutoExposure, failureLine)) return;
  if (!isCameraMode(mode)) {
    std::fprintf(stderr, "Failed exposure mode\n");
    mode = 0;
  }
  setControl(CaptureControl::AutoExposure, cameraExposureControlValue(mode), failureLine);
}

int CameraController::getExposureMode() {
  const std::optional<int> value = controls().value(CaptureControl::AutoExposure);
  if (value) return cameraModeOfExposureControl(*value);
  std::fprintf(stderr, "Failed exposure mode\n");
  return 0;
}

bool CameraController::isTorchSuported() const { return controls().range(CaptureControl::FlashLedMode).has_value(); }

void CameraController::setTorchMode(int mode) {
  const char* failureLine = "Failed to set torch mode: %s\n";
  if (!cameraControlPresent(controls(), CaptureControl::FlashLedMode, failureLine)) return;
  if (!isCameraMode(mode)) {
    std::fprintf(stderr, "Failed torch mode\n");
    return;
  }
  setControl(CaptureControl::FlashLedMode, cameraTorchControlValue(mode), failureLine);
}

int CameraController::getTorchMode() {
  const std::optional<int> value = controls().value(CaptureControl::FlashLedMode);
  if (value) return cameraModeOfTorchControl(*value);
  std::fprintf(stderr, "Failed torch mode\n");
  return 2;
}

float CameraController::getTorchLevel() const {
  const platform::CaptureSessionControls cameraControls = controls();
  const std::optional<platform::CaptureControlRange> range = cameraControls.range(CaptureControl::TorchIntensity);
  const std::optional<int> value = cameraControls.value(CaptureControl::TorchIntensity);
  if (!range || !value || range->maximum <= range->minimum) return 0;
  return float(*value - range->minimum) / float(range->maximum - range->minimum);
}

bool CameraController::isWhiteBalanceSuported(int mode) const {
  return isCameraMode(mode) && controls().range(CaptureControl::AutoWhiteBalance).has_value();
}

void CameraController::setWhiteBalanceMode(int mode) {
  const char* failureLine = "Failed to set white balance mode: %s\n";
  if (!cameraControlPresent(controls(), CaptureControl::AutoWhiteBalance, failureLine)) return;
  if (!isCameraMode(mode)) {
    std::fprintf(stderr, "Failed white balance\n");
    return;
  }
  setControl(CaptureControl::AutoWhiteBalance, cameraAutoControlValue(mode), failureLine);
}

int CameraController::getWhiteBalanceMode() {
  const std::optional<int> value = controls().value(CaptureControl::AutoWhiteBalance);
  if (value) return cameraModeOfAutoControl(*value);
  std::fprintf(stderr, "Failed white balance\n");
  return 1;
}
