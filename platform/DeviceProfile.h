// The device the screens believe they run on: model, idiom, screen and system version.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The interface idioms the screens lay themselves out for; the numbers are the design's.
enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// Fixed when the process starts: later window resizes change layout and orientation, never the
// device class. The model string is the simulator's, so the device is typed by its screen.
struct DeviceProfile {
  std::string model = "x86_64";
  UserInterfaceIdiom idiom = UserInterfaceIdiom::Pad;
  // The main screen's bounds in points, in the orientation the program starts in, and its scale.
  double screenWidth = 1024;
  double screenHeight = 768;
  double scale = 2;
  // Fixed at a modern version so that the newest code paths run.
  std::string systemVersion = "9.0";

  bool isPad() const { return idiom == UserInterfaceIdiom::Pad; }
  // The screen's current mode in pixels, which is portrait: the shorter side is its width.
  int modeWidthPixels() const;
  int modeHeightPixels() const;

  // A setting of the form "<phone|tablet>[ <width>x<height>[@<scale>]]" (points, scale 1 when not
  // given). Nothing, with the setting logged, when it does not parse.
  static std::optional<DeviceProfile> fromSetting(const std::string& setting);

  // The process's profile. The first call fixes it: from $MENDORA_DEVICE_PROFILE, else the user
  // default "DeviceProfile", else the first window handed in below, else a retina tablet of
  // 1024 x 768 points. A setting that names only the idiom takes the screen from the window.
  static const DeviceProfile& current();

  // The window layer calls this with its first window's size in points and scale before anything
  // asks for the profile; once the profile is fixed, later calls change nothing.
  static void setFirstWindowSize(double width, double height, double scale);
};

}  // namespace platform
