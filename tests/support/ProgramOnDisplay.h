// A helper program on a test's X display (a window manager, another program's window): started with DISPLAY set, its output discarded, ended with the object.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts nothing until start(); the program is asked to end, then made to (and reaped), by stop()
// or the destructor.
class ProgramOnDisplay {
 public:
  ProgramOnDisplay() = default;
  ~ProgramOnDisplay() { stop(); }
  ProgramOnDisplay(const ProgramOnDisplay&) = delete;
  ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

  // Starts the command (its program looked up on PATH) on the display, with the test's environment
  // and the variables given ("NAME=VALUE"); false when it could not be started.
  bool start(const std::vector<std::string>& command, const std::string& display,
             const std::vector<std::string>& variables = {});
  // Whether it still runs; one that has ended is reaped.
  bool running();
  void stop();

 private:
  pid_t m_pid = -1;
  std::string m_name;
};

}  // namespace testsupport
