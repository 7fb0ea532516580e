// The process's resident memory as /proc reports it, for the benchmarks that show what a step adds.
#pragma once

#include <fstream>
#include <string>

namespace resident_memory {

// A value of /proc/self/status in MiB ("VmRSS" now, "VmHWM" the peak); 0 when unreadable.
inline double statusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

// Makes the peak resident size start again from the current one (Linux 4.0 and later).
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace resident_memory
