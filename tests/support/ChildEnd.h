// Ending a helper process a test started (a bus, an X server, a stand-in): asked first, then made to.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// Sends SIGTERM and waits for the child's end within a limit stretched by the machine's load; a
// child still running then is killed, so that a helper ignoring the request never holds the test.
inline void endChildProcess(pid_t child, const char* what) {
  if (child <= 0) return;
  ::kill(child, SIGTERM);
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (::waitpid(child, nullptr, WNOHANG) == 0) {
    if (deadline.passed()) {
      std::fprintf(stderr, "%s did not end within %lld s of SIGTERM: killed\n", what, deadline.waitedSeconds());
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
