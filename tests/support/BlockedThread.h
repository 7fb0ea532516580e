// Waiting until a thread of this process blocks: a test that must let a call go on only once the
// call waits learns that from the thread's state instead of guessing how long the call takes.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// The calling thread's id as the kernel knows it.
inline pid_t currentThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Whether the thread sleeps in a wait (state S in its stat line; one that merely lost the processor
// is R). The name in the line is in parentheses and may hold spaces: the state follows the last one.
inline bool threadIsBlocked(pid_t thread) {
  std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::stringstream text;
  text << file.rdbuf();
  const std::string line = text.str();
  const std::string::size_type nameEnd = line.rfind(')');
  return nameEnd != std::string::npos && line.compare(nameEnd + 1, 3, " S ") == 0;
}

// Waits until the thread blocks; false when it did not within the limit, stretched by the load.
inline bool waitUntilThreadBlocks(pid_t thread, std::chrono::seconds limit = std::chrono::seconds(30)) {
  LoadScaledDeadline deadline(limit);
  while (!threadIsBlocked(thread)) {
    if (deadline.passed()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testsupport
