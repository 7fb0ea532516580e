// A private X display for tests: an Xvfb server on a display number no other server holds.
#pragma once

#include <string>

namespace testsupport {

// Starts nothing until start(); the server is stopped (and reaped) by stop() or the destructor.
class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  ~XvfbDisplay() { stop(); }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Whether Xvfb is on PATH.
  static bool installed();
  // Starts Xvfb on a display number no other server holds, waiting until it accepts connections;
  // false when it could not start. The screen is Xvfb's own (1280x1024) unless a geometry ("1920x1200x24") is given.
  bool start(const std::string& screen = {});
  void stop();

  // ":<number>", for DISPLAY.
  std::string display() const;
  int pid() const { return m_pid; }

 private:
  int m_pid = -1;
  int m_display = 0;
};

}  // namespace testsupport
