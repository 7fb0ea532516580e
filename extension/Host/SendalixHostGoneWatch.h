// The host program's end of a pipe, and the signals to end, watched on a thread of its own: the host gone or the end asked, performed on the main run loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace sendalix_host {

// A host that starts the plug-in's process and talks to it through a pipe may die while the window
// is up (killed, crashed): nothing would then end the window, and the photo's copies would stay.
// The plug-in's own process may be asked to end meanwhile (EndSignals). The watch waits, without a
// poll interval, for the other end of the host's descriptor to close or the end signals'
// descriptor to become readable (either may be left out), and then performs gone once on the main
// run loop, saying which. Made and destroyed on the main thread while that run loop exists; the
// descriptors stay the caller's.
class HostGoneWatch {
 public:
  enum class Ending { HostGone, EndAsked };

  // The watch, or none (logged) when its thread cannot be made.
  static std::unique_ptr<HostGoneWatch> start(std::optional<int> hostConnection, std::optional<int> endSignals,
                                              std::function<void(Ending)> gone);
  // Stops the watch; gone is not performed after this unless it was already queued.
  ~HostGoneWatch();
  HostGoneWatch(const HostGoneWatch&) = delete;
  HostGoneWatch& operator=(const HostGoneWatch&) = delete;

 private:
  HostGoneWatch(int descriptor, int endSignals, int wake, std::function<void(Ending)> gone);
  void waitUntilGoneOrWoken();

  // Each -1 when none: poll leaves a negative descriptor out.
  int m_descriptor;
  int m_endSignals;
  int m_wake;
  std::function<void(Ending)> m_gone;
  std::thread m_thread;
};

}  // namespace sendalix_host
