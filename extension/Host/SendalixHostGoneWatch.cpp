// Watching the host's pipe and the end signals' pipe with poll on a thread, woken by an eventfd to stop.
#include "extension/Host/SendalixHostGoneWatch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

namespace sendalix_host {

std::unique_ptr<HostGoneWatch> HostGoneWatch::start(std::optional<int> hostConnection, std::optional<int> endSignals,
                                                    std::function<void(Ending)> gone) {
  const int wake = eventfd(0, EFD_CLOEXEC);
  if (wake < 0) {
    ALGOTEST_LOG_ERROR("The host's pipe cannot be watched: %s", std::strerror(errno));
    return nullptr;
  }
  return std::unique_ptr<HostGoneWatch>(
      new HostGoneWatch(hostConnection.value_or(-1), endSignals.value_or(-1), wake, std::move(gone)));
}

HostGoneWatch::HostGoneWatch(int descriptor, int endSignals, int wake, std::function<void(Ending)> gone)
    : m_descriptor(descriptor),
      m_endSignals(endSignals),
      m_wake(wake),
      m_gone(std::move(gone)),
      m_thread([this] { waitUntilGoneOrWoken(); }) {}

HostGoneWatch::~HostGoneWatch() {
  const uint64_t one = 1;
  if (write(m_wake, &one, sizeof one) != sizeof one)
    ALGOTEST_LOG_ERROR("The host's pipe watch cannot be woken: %s", std::strerror(errno));
  m_thread.join();
  close(m_wake);
}

void HostGoneWatch::waitUntilGoneOrWoken() {
  pthread_setname_np(pthread_self(), "HostGoneWatch");
  // No events asked of the host's descriptor: the error (a pipe's writing end whose reader is gone)
  // or hangup (a reading end whose writer is gone) is reported whatever is asked, and neither
  // readiness to write nor the host's messages wake the watch.
  std::array<pollfd, 3> watched{{{m_descriptor, 0, 0}, {m_wake, POLLIN, 0}, {m_endSignals, POLLIN, 0}}};
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("The host's pipe watch stops: %s", std::strerror(errno));
      return;
    }
    if (watched[1].revents != 0) return;
    if ((watched[0].revents & POLLNVAL) != 0) {
      ALGOTEST_LOG_ERROR("The host's pipe cannot be watched: descriptor %d is not open", m_descriptor);
      return;
    }
    if ((watched[0].revents & (POLLHUP | POLLERR)) != 0) {
      platform::RunLoop::main().performOnMainThread([gone = m_gone] { gone(Ending::HostGone); }, false);
      return;
    }
    if (watched[2].revents != 0) {
      platform::RunLoop::main().performOnMainThread([gone = m_gone] { gone(Ending::EndAsked); }, false);
      return;
    }
  }
}

}  // namespace sendalix_host
