// The camera tests' test cameras, their bounded waits on the wall clock and GLib's warnings.
#pragma once

#include "Retouch/ImagePicker/Camera/CameraController.h"
#include "platform/CaptureSessionDevices.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/LoadScaledDeadline.h"

namespace camera_test {

// Colours a JPEG keeps well enough to be told apart.
constexpr uint32_t kBackCameraColour = 0xc83c28;
constexpr uint32_t kFrontCameraColour = 0x2850c8;

// Channel bytes of 0xRRGGBB.
inline std::array<int, 3> rgbOf(uint32_t colour) {
  return {int(colour >> 16 & 0xff), int(colour >> 8 & 0xff), int(colour & 0xff)};
}

// Cameras of one colour each in place of the system's, for the length of a test; the process-wide
// controller goes with them.
class ScopedTestCameras {
 public:
  explicit ScopedTestCameras(const std::vector<uint32_t>& colours) {
    std::vector<platform::CaptureDevice> devices;
    for (uint32_t colour : colours) devices.push_back({"test camera " + std::to_string(colour), "", colour});
    platform::replaceCaptureDevices(devices);
  }
  ~ScopedTestCameras() {
    CameraController::releaseCameraControllerInstance();
    platform::replaceCaptureDevices(std::nullopt);
  }
  ScopedTestCameras(const ScopedTestCameras&) = delete;
  ScopedTestCameras& operator=(const ScopedTestCameras&) = delete;
};

// A critical warning from GStreamer or GLib (a call they refused) fails the test.
class GLibCriticalsFailTest {
 public:
  GLibCriticalsFailTest() { m_previous = g_log_set_default_handler(&GLibCriticalsFailTest::record, this); }
  ~GLibCriticalsFailTest() {
    g_log_set_default_handler(m_previous, nullptr);
    const std::lock_guard<std::mutex> lock(m_mutex);
    EXPECT_EQ(m_criticals, 0) << "the first: " << m_first;
  }
  GLibCriticalsFailTest(const GLibCriticalsFailTest&) = delete;
  GLibCriticalsFailTest& operator=(const GLibCriticalsFailTest&) = delete;

 private:
  // Called on whichever thread logs.
  static void record(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
    auto* self = static_cast<GLibCriticalsFailTest*>(data);
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) {
      const std::lock_guard<std::mutex> lock(self->m_mutex);
      if (self->m_criticals++ == 0) self->m_first = std::string(domain ? domain : "") + ": " + message;
    }
    g_log_default_handler(domain, level, message, nullptr);
  }

  GLogFunc m_previous = nullptr;
  std::mutex m_mutex;
  int m_criticals = 0;  // guarded by m_mutex
  std::string m_first;
};

// The camera streams on the wall clock while the run loop's virtual clock stands: pump runs the
// main run loop's pending work until the condition holds, within a bound.
inline bool runUntil(const std::function<void()>& pump, const std::function<bool()>& condition,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  testsupport::LoadScaledDeadline end(limit);
  while (true) {
    pump();
    if (condition()) return true;
    if (end.passed()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Whether B, G, R bytes are the colour, within a tolerance per channel.
inline bool bgrIs(const uint8_t* bgra, uint32_t colour, int tolerance = 2) {
  const std::array<int, 3> rgb = rgbOf(colour);
  return std::abs(bgra[2] - rgb[0]) <= tolerance && std::abs(bgra[1] - rgb[1]) <= tolerance &&
         std::abs(bgra[0] - rgb[2]) <= tolerance;
}

}  // namespace camera_test
