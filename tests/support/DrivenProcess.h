// A program run as a child process under the scripted driver: commands written to it, the test markers it prints read back, every wait bounded.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Starts the program with the arguments and the test's environment plus the given variables;
// the child reads driver commands from a pipe (MENDORA_DRIVER_FD) and prints its markers
// (MENDORA_PRINT_MARKERS=1) into another, which the waits read; its standard error is the test's.
// A child still running when the object goes is killed.
class DrivenProcess {
 public:
  static constexpr std::chrono::seconds KDefaultWait{120};

  DrivenProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::pair<std::string, std::string>>& environment);
  ~DrivenProcess();
  DrivenProcess(const DrivenProcess&) = delete;
  DrivenProcess& operator=(const DrivenProcess&) = delete;

  bool started() const { return m_pid > 0; }
  // The child's process id (-1 when it did not start).
  int pid() const { return m_pid; }
  // Writes one command line; false when the child no longer reads.
  bool send(const std::string& command);
  // Waits for a line equal to the marker that no earlier wait took, and takes it. False after
  // the wait, when the child's output ends first, or when it prints "driver error: ...",
  // "opening failed" or "restore failed".
  bool waitForMarker(const std::string& marker, std::chrono::seconds wait = KDefaultWait);
  // The same for the first untaken line that starts with the prefix; the whole line.
  std::optional<std::string> waitForLine(const std::string& prefix, std::chrono::seconds wait = KDefaultWait);
  // The same for the first untaken line that matches.
  std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& matches,
                                         std::chrono::seconds wait = KDefaultWait);
  // Sends the command and waits for the driver's "done <command word>".
  bool perform(const std::string& command, std::chrono::seconds wait = KDefaultWait);
  // Every line read so far, for failure messages.
  std::string transcript() const;

  void kill(int signal);
  // Waits until the output ends: the child, and every process it started that still holds the
  // output, have ended or closed it. False after the wait.
  bool waitForOutputEnd(std::chrono::seconds wait = KDefaultWait);
  // The exit status once the child has ended, or the signal that ended it as 128 + the signal;
  // nullopt when it is still running after the wait (it is then killed).
  std::optional<int> waitForExit(std::chrono::seconds wait = KDefaultWait);

 private:
  // Reads what has arrived within the time left; false when the output has ended.
  bool readUntil(std::chrono::steady_clock::time_point deadline);

  int m_pid = -1;
  int m_commands = -1;
  int m_output = -1;
  std::string m_partial;
  std::vector<std::string> m_lines;
  std::vector<bool> m_taken;
  bool m_outputEnded = false;
};

}  // namespace testsupport
