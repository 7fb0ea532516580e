// How much memory the machine has, and how much the process may still take: the kernel's estimate, capped by its control group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Where the figures are read; tests point these at files of their own.
struct MemorySources {
  std::string meminfo = "/proc/meminfo";
  std::string selfCgroup = "/proc/self/cgroup";
  std::string cgroupRoot = "/sys/fs/cgroup";
};

// "MemAvailable" of meminfo in bytes, lowered to what the process's memory control group still
// allows (its limit less its usage, at every level of a version-2 hierarchy, or the version-1
// memory controller) when a limit is set. Nothing when meminfo has no readable figure.
std::optional<uint64_t> availableMemoryBytes(const MemorySources& sources = {});

// "MemTotal" of meminfo in bytes: the machine's physical memory, what a device's memory class is
// told by. Nothing when meminfo has no readable figure.
std::optional<uint64_t> physicalMemoryBytes(const MemorySources& sources = {});

}  // namespace platform
