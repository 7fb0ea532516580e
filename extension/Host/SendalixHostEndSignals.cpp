// The end signals' handler: one byte written to a self-pipe, nothing else done inside the signal.
#include "extension/Host/SendalixHostEndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "algotest/algotest/algotest_log.h"

namespace sendalix_host {
namespace {

// The pipe's writing end while signals are caught, -1 otherwise; read inside the handler.
std::atomic<int> g_endSignalsWrite{-1};

extern "C" void noteEndSignal(int) {
  const int saved = errno;
  const char one = 1;
  const int descriptor = g_endSignalsWrite.load();
  // A full pipe already says the same; the writing end never blocks.
  if (descriptor >= 0) [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
  errno = saved;
}

}  // namespace

std::unique_ptr<EndSignals> EndSignals::catchWhileAlive() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    ALGOTEST_LOG_ERROR("The signals to end cannot be caught: %s", std::strerror(errno));
    return nullptr;
  }
  return std::unique_ptr<EndSignals>(new EndSignals(ends[0], ends[1]));
}

EndSignals::EndSignals(int read, int write) : m_read(read), m_write(write) {
  g_endSignalsWrite.store(m_write);
  struct sigaction caught {};
  caught.sa_handler = noteEndSignal;
  caught.sa_flags = SA_RESTART;
  sigemptyset(&caught.sa_mask);
  for (size_t at = 0; at < KCaught.size(); ++at) sigaction(KCaught[at], &caught, &m_earlier[at]);
}

EndSignals::~EndSignals() {
  for (size_t at = 0; at < KCaught.size(); ++at) sigaction(KCaught[at], &m_earlier[at], nullptr);
  g_endSignalsWrite.store(-1);
  close(m_write);
  close(m_read);
}

}  // namespace sendalix_host
