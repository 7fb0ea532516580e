// A piece of a test run in a forked child within a time and an address space of its own, so that code that hangs or reads without end fails the test instead of holding or filling the machine.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

struct ForkedRunLimits {
  // Far longer than the work takes; stretched by the machine's load. Past it the child is killed.
  std::chrono::seconds wait{10};
  // How far the child's address space may grow beyond what the fork gave it: an allocation past it
  // fails, and the child ends with it.
  rlim_t addressSpaceGrowth = rlim_t{256} << 20;
  // Whether the child gives up root's power to read and write any file, so that modes bind it as
  // they bind a user (no change for a user's process).
  bool withoutPermissionOverride = false;
};

// What the work returned, or (no text) how the child ended otherwise (a signal, an exception, the
// time), for the failure message.
struct ForkedRunEnd {
  std::optional<std::string> text;
  std::string failure;
};

// Runs the work in a forked child under the limits and hands back the text it returned.
ForkedRunEnd runForked(const std::function<std::string()>& work, const ForkedRunLimits& limits = {});

}  // namespace testsupport
