// Naming files after their process and removing those of processes that have ended.
#include "extension/Host/FilesOfEndedProcesses.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "algotest/algotest/algotest_log.h"

namespace sendalix_host {
namespace {

// The process a file's name holds between the prefix and one of the suffixes; none for any other name.
std::optional<pid_t> namedProcess(std::string_view name, std::string_view prefix,
                                  std::initializer_list<std::string_view> suffixes) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto suffix = std::find_if(suffixes.begin(), suffixes.end(), [name](std::string_view s) { return name.ends_with(s); });
  if (suffix == suffixes.end()) return std::nullopt;
  name.remove_suffix(suffix->size());
  pid_t process = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), process);
  if (error != std::errc() || end != name.data() + name.size() || process <= 0) return std::nullopt;
  return process;
}

// A process another user runs cannot be signalled but runs all the same.
bool runs(pid_t process) { return kill(process, 0) == 0 || errno == EPERM; }

}  // namespace

std::string processFilePath(const std::string& folder, std::string_view prefix, pid_t process, std::string_view suffix) {
  return (std::filesystem::path(folder) / (std::string(prefix) + std::to_string(process) + std::string(suffix))).string();
}

void removeFilesOfEndedProcesses(const std::string& folder, std::string_view prefix,
                                 std::initializer_list<std::string_view> suffixes) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<pid_t> process = namedProcess(entry->path().filename().string(), prefix, suffixes);
    if (!process || (*process != getpid() && runs(*process))) continue;
    std::error_code removed;
    std::filesystem::remove_all(entry->path(), removed);
    if (removed)
      ALGOTEST_LOG_ERROR("A copy of a photo stays in %s: %s", entry->path().c_str(), removed.message().c_str());
  }
}

}  // namespace sendalix_host
