// Naming the hand-over files and removing those of processes that have ended.
#include "extension/Gimp/GimpSendalixHandOverFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "algotest/algotest/algotest_log.h"

namespace gimp_sendalix {
namespace {

constexpr std::string_view KPrefix = "gimp-";
constexpr std::string_view KInputSuffix = "-input.png";
constexpr std::string_view KRenderedSuffix = "-rendered.png";

// The process a hand-over file's name holds; none for any other name.
std::optional<pid_t> namedProcess(std::string_view name) {
  if (!name.starts_with(KPrefix)) return std::nullopt;
  name.remove_prefix(KPrefix.size());
  if (name.ends_with(KInputSuffix)) {
    name.remove_suffix(KInputSuffix.size());
  } else if (name.ends_with(KRenderedSuffix)) {
    name.remove_suffix(KRenderedSuffix.size());
  } else {
    return std::nullopt;
  }
  pid_t process = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), process);
  if (error != std::errc() || end != name.data() + name.size() || process <= 0) return std::nullopt;
  return process;
}

// A process another user runs cannot be signalled but runs all the same.
bool runs(pid_t process) { return kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

HandOverFiles handOverFiles(const std::string& folder, pid_t process) {
  const std::string stem = (std::filesystem::path(folder) / (std::string(KPrefix) + std::to_string(process))).string();
  return {stem + std::string(KInputSuffix), stem + std::string(KRenderedSuffix)};
}

void removeHandOverFilesOfEndedRuns(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<pid_t> process = namedProcess(entry->path().filename().string());
    if (!process || (*process != getpid() && runs(*process))) continue;
    std::error_code removed;
    if (!std::filesystem::remove(entry->path(), removed) && removed)
      ALGOTEST_LOG_ERROR("A copy of a layer stays in %s: %s", entry->path().c_str(), removed.message().c_str());
  }
}

}  // namespace gimp_sendalix
