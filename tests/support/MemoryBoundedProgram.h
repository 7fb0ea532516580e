// A program a test starts with a bound on the memory it may take, so that a read without end fails the test within seconds instead of filling the machine.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProgramStart {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;
};

// The same start with the program's address space held to the bytes (util-linux's prlimit sets the
// limit and runs the program), past which its allocations fail. Under the address sanitizer, whose
// shadow takes terabytes of address space at the start, its own limits hold it instead: an
// allocation larger than the bytes, or a resident size past them, ends the process with a report.
inline ProgramStart memoryBoundedStart(const ProgramStart& start, uint64_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ProgramStart bounded = start;
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string megabytes = std::to_string(bytes >> 20);
  bounded.environment.emplace_back("ASAN_OPTIONS", (given != nullptr ? std::string(given) + ":" : std::string()) +
                                                       "max_allocation_size_mb=" + megabytes +
                                                       ":hard_rss_limit_mb=" + megabytes);
  return bounded;
#else
  ProgramStart bounded{"/usr/bin/prlimit", {"--as=" + std::to_string(bytes), "--", start.program}, start.environment};
  bounded.arguments.insert(bounded.arguments.end(), start.arguments.begin(), start.arguments.end());
  return bounded;
#endif
}

}  // namespace testsupport
