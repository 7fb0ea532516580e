// The cameras a capture session can open: the system's list, or a list a test puts in its place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One camera. A desktop camera has no facing: the order of the list says which is which.
struct CaptureDevice {
  std::string name;
  // The V4L2 device node ("/dev/video0") its picture and its controls come from; empty for a
  // test camera.
  std::string deviceNode;
  // A test camera shows this one colour (0xRRGGBB) from GStreamer's test source.
  std::optional<uint32_t> testColour;

  bool operator==(const CaptureDevice&) const = default;
};

// The cameras in the order GStreamer's device monitor lists them (only V4L2 cameras, whose
// controls can be reached), or the list that replaced them.
std::vector<CaptureDevice> captureDevices();

// Puts a list in place of the system's cameras for the whole process (tests run on cameras of a
// known colour); none gives the system's list back.
void replaceCaptureDevices(std::optional<std::vector<CaptureDevice>> devices);

// GStreamer's initialisation, once per process; any thread.
void initialiseCaptureStreaming();

}  // namespace platform
