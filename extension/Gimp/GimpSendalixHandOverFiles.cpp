// Naming the hand-over files and removing those of processes that have ended.
#include "extension/Gimp/GimpSendalixHandOverFiles.h"

#include <string_view>

#include "extension/Host/FilesOfEndedProcesses.h"

namespace gimp_sendalix {
namespace {

constexpr std::string_view KPrefix = "gimp-";
constexpr std::string_view KInputSuffix = "-input.png";
constexpr std::string_view KRenderedSuffix = "-rendered.png";

}  // namespace

// The input and rendered names differ only in their suffix, and both carry the process id.
HandOverFiles handOverFiles(const std::string& folder, pid_t process) {
  return {sendalix_host::processFilePath(folder, KPrefix, process, KInputSuffix),
          sendalix_host::processFilePath(folder, KPrefix, process, KRenderedSuffix)};
}

void removeHandOverFilesOfEndedRuns(const std::string& folder) {
  // The same prefix and suffixes that handOverFiles uses, so the cleanup matches exactly the names
  // a run creates.
  sendalix_host::removeFilesOfEndedProcesses(folder, KPrefix, {KInputSuffix, KRenderedSuffix});
}

}  // namespace gimp_sendalix
