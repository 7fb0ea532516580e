// The scripted driver: commands from another process, one a line, performed in order on the main run loop.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace automation {

// Lets a test in another process use the program as a person would, and look at what it shows.
// Enabled only when the environment names a source of commands: MENDORA_DRIVER_FD, a descriptor
// open for reading (a pipe from the test), or MENDORA_DRIVER_SCRIPT, a file. A thread reads the
// lines; each command runs on the main run loop once the one before it has finished, some over
// several frames. The commands are listed in DriverCommands.h. After each command the driver
// prints the test marker "done <command>", and "driver error: <text>" for a line it cannot
// perform (the line is then skipped). Markers go to stdout only with MENDORA_PRINT_MARKERS=1.
class ScriptedDriver {
 public:
  // The driver when the environment asks for one, else null. Made on the main thread, before the
  // application or while it runs: commands wait until the application has launched, and those
  // that come after it began to terminate are dropped.
  static std::unique_ptr<ScriptedDriver> startIfRequested();
  // Reads commands from the descriptor, which it takes over.
  explicit ScriptedDriver(int fd);
  ~ScriptedDriver();
  ScriptedDriver(const ScriptedDriver&) = delete;
  ScriptedDriver& operator=(const ScriptedDriver&) = delete;

 private:
  struct Core;
  // The reading thread: hands each line to the main run loop until the input ends or the driver stops.
  void readLines();
  void deliver(std::string line);
  // Main thread: the application has launched, or begins to terminate.
  void startDelivering();
  void stopDelivering();

  int m_fd;
  // Written once to end the reading thread's wait.
  int m_stopFd;
  // The main thread's state; lines still queued on the run loop find out through it that the driver is gone.
  std::shared_ptr<Core> m_core;
  // Lines reach the main run loop only while the application runs; before it has launched they wait here.
  std::mutex m_deliveryMutex;
  bool m_delivering = false;               // guarded by m_deliveryMutex
  std::vector<std::string> m_waitingLines;  // guarded by m_deliveryMutex
  std::thread m_reader;
};

}  // namespace automation
