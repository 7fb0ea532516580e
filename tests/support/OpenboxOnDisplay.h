// A window manager on a test's X display: openbox with none of the user's settings, managing windows once started.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Starts nothing until start(); openbox is stopped (and reaped) by stop() or the destructor.
class OpenboxOnDisplay {
 public:
  OpenboxOnDisplay() = default;
  ~OpenboxOnDisplay() { stop(); }
  OpenboxOnDisplay(const OpenboxOnDisplay&) = delete;
  OpenboxOnDisplay& operator=(const OpenboxOnDisplay&) = delete;

  // Whether openbox is on PATH.
  static bool installed();
  // Starts openbox on the display, its home and settings folders fresh inside `folder`, and waits
  // until it manages windows: it has announced itself on the root window. False when it ended or
  // did not get that far in time.
  bool start(const std::string& display, const std::filesystem::path& folder);
  void stop();

 private:
  int m_pid = -1;
};

}  // namespace testsupport
