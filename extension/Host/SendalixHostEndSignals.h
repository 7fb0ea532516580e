// SIGTERM, SIGINT and SIGHUP, while an edit runs and its output is taken, turned into a descriptor that becomes readable.
#pragma once

#include <signal.h>

#include <array>
#include <memory>

namespace sendalix_host {

// A host's process asked to end (a session's logout, kill) while its window is up must end the edit
// as closing the window does, on the main run loop: a handler that exits from within the signal
// would run the program's destructors there, on whatever the interrupted thread was doing. Once
// Done has begun, the output must still reach the host: the signals stay caught until the output
// has been taken (written to files, or into GIMP's layer), then the process ends as after Done.
// While this lives, those signals only write to a pipe whose reading end a watch waits on; the
// handlers that were there before come back when it goes. One at a time in a process.
class EndSignals {
 public:
  // The signals caught, or none (logged) when the pipe cannot be made.
  static std::unique_ptr<EndSignals> catchWhileAlive();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Readable once one of the signals has come.
  int descriptor() const { return m_read; }

 private:
  static constexpr std::array<int, 3> KCaught{SIGTERM, SIGINT, SIGHUP};

  EndSignals(int read, int write);

  int m_read;
  int m_write;
  std::array<struct sigaction, KCaught.size()> m_earlier{};
};

}  // namespace sendalix_host
