// Programs on a test's X display: a helper that runs beside the test (a window manager, another program's window), started with DISPLAY set, its output discarded, ended with the object; and a short command whose output the test reads.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Runs the program with its arguments (one line for the shell) on the display and waits for its
// end, ended itself after the wait stretched by the machine's load; what it printed when it
// succeeded, nullopt otherwise.
std::optional<std::string> outputOnDisplay(const std::string& display, const std::string& commandLine,
                                           std::chrono::seconds wait);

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
