// Reading /proc/meminfo and the memory control group.
#include "platform/SystemMemory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// A "<field>: <n> kB" line of meminfo in bytes.
std::optional<uint64_t> meminfoBytes(const std::string& path, const std::string& field) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name, unit;
    uint64_t kibibytes = 0;
    if (fields >> name >> kibibytes >> unit && name == field && unit == "kB") return kibibytes * 1024;
  }
  return std::nullopt;
}

// A number from a control-group file; nothing for "max", a missing file or text.
std::optional<uint64_t> numberIn(const std::filesystem::path& path) {
  std::ifstream file(path);
  uint64_t value = 0;
  if (file >> value) return value;
  return std::nullopt;
}

// The room left under a limit, or nothing when the limit is absent or not a real one (version 1
// writes a huge page-rounded number for "no limit").
std::optional<uint64_t> roomUnder(const std::filesystem::path& limitFile, const std::filesystem::path& usageFile) {
  const auto limit = numberIn(limitFile);
  if (!limit || *limit >= (uint64_t{1} << 62)) return std::nullopt;
  const uint64_t usage = numberIn(usageFile).value_or(0);
  return *limit > usage ? *limit - usage : 0;
}

std::optional<uint64_t> cgroupRoom(const MemorySources& sources) {
  std::ifstream file(sources.selfCgroup);
  std::string line;
  std::optional<uint64_t> room;
  auto lower = [&room](std::optional<uint64_t> candidate) {
    if (candidate) room = room ? std::min(*room, *candidate) : *candidate;
  };
  while (std::getline(file, line)) {
    // "<id>:<controllers>:<path>"; version 2 has id 0 and no controllers.
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::filesystem::path path = std::filesystem::path(line.substr(second + 1)).relative_path();
    if (controllers.empty()) {
      for (std::filesystem::path level = path;; level = level.parent_path()) {
        const std::filesystem::path folder = std::filesystem::path(sources.cgroupRoot) / level;
        lower(roomUnder(folder / "memory.max", folder / "memory.current"));
        if (level.empty()) break;
      }
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      const std::filesystem::path folder = std::filesystem::path(sources.cgroupRoot) / "memory" / path;
      lower(roomUnder(folder / "memory.limit_in_bytes", folder / "memory.usage_in_bytes"));
    }
  }
  return room;
}

}  // namespace

std::optional<uint64_t> availableMemoryBytes(const MemorySources& sources) {
  const auto available = meminfoBytes(sources.meminfo, "MemAvailable:");
  if (!available) return std::nullopt;
  const auto room = cgroupRoom(sources);
  return room ? std::min(*available, *room) : *available;
}

std::optional<uint64_t> physicalMemoryBytes(const MemorySources& sources) {
  return meminfoBytes(sources.meminfo, "MemTotal:");
}

}  // namespace platform
