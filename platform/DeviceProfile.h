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
  // Whether the setting named the scale; when it did not, the first window's scale is taken, so
  // that the engine draws exactly the window's pixels.
  bool scaleNamed = false;
  // Fixed at a modern version so that the newest code paths run.
  std::string systemVersion = "9.0";

  bool isPad() const { return idiom == UserInterfaceIdiom::Pad; }
  // The screen's current mode in pixels, which is portrait: the shorter side is its width.
  int modeWidthPixels() const;
  int modeHeightPixels() const;

  // A setting of the form "<phone|tablet>[ <width>x<height>[@<scale>]]" (points, scale 1 and not
  // named when not given). Nothing, with the setting logged, when it does not parse.
  static std::optional<DeviceProfile> fromSetting(const std::string& setting);

  // The process's profile. The first call fixes it: from $MENDORA_DEVICE_PROFILE, else the user
  // default "DeviceProfile", else the first window handed in below, else a retina tablet of
  // 1024 x 768 points. A setting that names only the idiom takes the screen from the window; one
  // that names no scale takes the window's scale.
  static const DeviceProfile& current();

  // The size in points a program opens its first window at: the setting's screen, else 1024 x 768.
  // Unlike current(), it fixes nothing, so the window can still decide what the setting leaves open.
  struct Points {
    double width;
    double height;
  };
  static Points firstWindowPoints();

  // The window layer calls this with its first window's size in points and scale before anything
  // asks for the profile; once the profile is fixed, later calls change nothing.
  static void setFirstWindowSize(double width, double height, double scale);
};

}  // namespace platform
