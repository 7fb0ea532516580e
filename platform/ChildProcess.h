// Running desktop tools as child processes: started with posix_spawn from an argument vector
// (found on PATH, never through a shell), fed through a pipe or read through one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Bounds on a tool run for its output: a tool still running at the deadline is killed, and one
// that writes more than maxOutputBytes is stopped there.
struct ChildOutputLimits {
  std::chrono::milliseconds timeout{5000};
  size_t maxOutputBytes = size_t{512} << 20;
};

// Runs the tool to its end and answers its standard output; none (logged) when it cannot start,
// ends with a non-zero status, or passes a limit. Its standard input and error are /dev/null.
std::optional<std::vector<uint8_t>> runChildForOutput(const std::vector<std::string>& argv,
                                                      const ChildOutputLimits& limits = {});

// Starts the tool, writes the bytes to its standard input and closes it, and leaves the tool
// running (a clipboard tool serves its selection long after). Its end is awaited on a thread of
// its own, so it never lingers as a zombie; a non-zero exit status is logged then. Its standard
// output and error are /dev/null: a tool that outlives the call must not hold the program's own
// streams open. False (logged) when it cannot start or does not take all the bytes in time.
bool startChildWithInput(const std::vector<std::string>& argv, const std::vector<uint8_t>& input,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Starts the tool with its standard streams on /dev/null and leaves it running as long as it likes
// (a desktop tool may wait for the program it started); its process id, or none (logged) when it
// cannot start. Its caller asks childExitStatus until it has ended.
std::optional<int> startChild(const std::vector<std::string>& argv);

// Whether the child started by startChild has ended, without waiting: its exit status (-1 when a
// signal ended it, or it is no child of this process any more) once it has, reaped; none while it
// runs.
std::optional<int> childExitStatus(int pid);

}  // namespace platform
