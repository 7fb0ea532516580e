// The end signals caught while an edit's window is up: each makes the descriptor readable and the process goes on; the earlier handlers come back.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iterator>
#include <memory>

#include "extension/Host/SendalixHostEndSignals.h"

namespace sendalix_host_end_signals_test {
namespace {

using sendalix_host::EndSignals;

volatile std::sig_atomic_t g_earlierHandlerSaw = 0;

extern "C" void earlierHandler(int signal) { g_earlierHandlerSaw = signal; }

bool readable(int descriptor) {
  pollfd watched{descriptor, POLLIN, 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// A handler of the test's own stands for libgimp's, put back after each case.
class SendalixHostEndSignals : public testing::Test {
 protected:
  void SetUp() override {
    g_earlierHandlerSaw = 0;
    struct sigaction earlier {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    for (size_t at = 0; at < std::size(KSignals); ++at) ASSERT_EQ(sigaction(KSignals[at], &earlier, &m_before[at]), 0);
  }
  void TearDown() override {
    for (size_t at = 0; at < std::size(KSignals); ++at) sigaction(KSignals[at], &m_before[at], nullptr);
  }

  static constexpr int KSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction m_before[std::size(KSignals)] {};
};

// raise runs the handler on this thread before it returns: no wait is needed.
TEST_F(SendalixHostEndSignals, EachSignalOnlyMakesTheDescriptorReadable) {
  for (const int signal : KSignals) {
    SCOPED_TRACE(strsignal(signal));
    const std::unique_ptr<EndSignals> caught = EndSignals::catchWhileAlive();
    ASSERT_TRUE(caught);
    EXPECT_FALSE(readable(caught->descriptor()));
    ASSERT_EQ(raise(signal), 0);
    EXPECT_TRUE(readable(caught->descriptor()));
    EXPECT_EQ(g_earlierHandlerSaw, 0) << "the earlier handler ran while the signals were caught";
  }
}

TEST_F(SendalixHostEndSignals, TheEarlierHandlersComeBackOnceCaughtNoMore) {
  EndSignals::catchWhileAlive().reset();
  for (const int signal : KSignals) {
    SCOPED_TRACE(strsignal(signal));
    g_earlierHandlerSaw = 0;
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(g_earlierHandlerSaw, signal);
  }
}

}  // namespace
}  // namespace sendalix_host_end_signals_test
