// Forking, limiting and waiting for a test's child, and reading back what it returned.
#include "tests/support/ForkedRun.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>

#include "platform/AtomicFile.h"
#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {
namespace {

// The child's own exit statuses for a limit it could not take on.
constexpr int KNoAddressSpaceLimit = 101;
constexpr int KNoPermissionDrop = 102;
// The work threw; what it said is the output.
constexpr int KThrew = 103;

rlim_t addressSpaceBytes() {
  rlim_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

bool limitAddressSpaceGrowth(rlim_t growth) {
  const rlim_t limit = addressSpaceBytes() + growth;
  const rlimit bound{limit, limit};
  return ::setrlimit(RLIMIT_AS, &bound) == 0;
}

// Root's overrides of file modes taken from the effective and permitted sets.
bool dropPermissionOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, sets) != 0) return false;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const __u32 bit = 1u << (capability % 32);
    sets[capability / 32].effective &= ~bit;
    sets[capability / 32].permitted &= ~bit;
  }
  return ::syscall(SYS_capset, &header, sets) == 0;
}

[[noreturn]] void runChild(const std::function<std::string()>& work, const ForkedRunLimits& limits, int output) {
  if (!limitAddressSpaceGrowth(limits.addressSpaceGrowth)) ::_exit(KNoAddressSpaceLimit);
  if (limits.withoutPermissionOverride && !dropPermissionOverride()) ::_exit(KNoPermissionDrop);
  // Nothing may leave the child for the test's own code: an exception (an allocation past the bound
  // among them) ends it with what it says.
  try {
    const std::string text = work();
    ::_exit(platform::writeAll(output, text.data(), text.size()) ? 0 : 1);
  } catch (const std::exception& exception) {
    const std::string what = exception.what();
    platform::writeAll(output, what.data(), what.size());
  } catch (...) {
  }
  ::_exit(KThrew);
}

std::string endOf(int status, const std::string& output) {
  if (WIFSIGNALED(status)) return std::string("ended by signal ") + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case KNoAddressSpaceLimit: return "its address space could not be limited";
    case KNoPermissionDrop: return "it could not give up root's power over file modes";
    case KThrew: return "it threw: " + output;
    default: return "exit status " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace

ForkedRunEnd runForked(const std::function<std::string()>& work, const ForkedRunLimits& limits) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {std::nullopt, std::string("no pipe: ") + std::strerror(errno)};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    runChild(work, limits, ends[1]);
  }
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return {std::nullopt, std::string("no child: ") + std::strerror(errno)};
  }
  LoadScaledDeadline deadline(limits.wait);
  std::string text;
  bool ended = false;
  int status = 0;
  while (!ended && !deadline.passed()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.end() - LoadScaledDeadline::Clock::now());
    pollfd ready{ends[0], POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(std::clamp<long long>(left.count(), 1, 100))) <= 0) continue;
    char chunk[4096];
    const ssize_t count = ::read(ends[0], chunk, sizeof chunk);
    if (count > 0) text.append(chunk, static_cast<size_t>(count));
    // The output's end is the child's end, or near it.
    if (count == 0) ended = ::waitpid(child, &status, 0) == child;
  }
  ::close(ends[0]);
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return {std::nullopt, "the child did not end within " + std::to_string(deadline.waitedSeconds()) + " s: killed"};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {std::move(text), {}};
  return {std::nullopt, endOf(status, text)};
}

}  // namespace testsupport
