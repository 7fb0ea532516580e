// The host program's end of a pipe watched on a thread of its own: its closing, the host gone, performed on the main run loop.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace sendalix_host {

// A host that starts the plug-in's process and talks to it through a pipe may die while the window
// is up (killed, crashed): nothing would then end the window, and the photo's copies would stay.
// The watch waits, without a poll interval, for the other end of the descriptor to close and then
// performs gone once on the main run loop. Made and destroyed on the main thread while that run
// loop exists; the descriptor stays the caller's.
class HostGoneWatch {
 public:
  // The watch, or none (logged) when its thread cannot be made.
  static std::unique_ptr<HostGoneWatch> start(int descriptor, std::function<void()> gone);
  // Stops the watch; gone is not performed after this unless it was already queued.
  ~HostGoneWatch();
  HostGoneWatch(const HostGoneWatch&) = delete;
  HostGoneWatch& operator=(const HostGoneWatch&) = delete;

 private:
  HostGoneWatch(int descriptor, int wake, std::function<void()> gone);
  void waitUntilGoneOrWoken();

  int m_descriptor;
  int m_wake;
  std::function<void()> m_gone;
  std::thread m_thread;
};

}  // namespace sendalix_host
