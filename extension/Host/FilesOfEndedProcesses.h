// Files named after the process that wrote them, and the removal of those whose process has ended.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace sendalix_host {

// "<prefix><process><suffix>" in the folder.
std::string processFilePath(const std::string& folder, std::string_view prefix, pid_t process, std::string_view suffix);

// Removes the folder's files (or folders, with what they hold) named "<prefix><process><suffix>",
// for any of the suffixes, whose process is gone: a process killed, or one whose caller died, leaves copies of the user's photo
// that no one else would remove. A file named after a process that runs is left, whether that is
// the one that made it or another process since given its number; a file named after this
// process is an earlier one's, since this process has made none yet. Called before the process
// writes its own.
void removeFilesOfEndedProcesses(const std::string& folder, std::string_view prefix,
                                 std::initializer_list<std::string_view> suffixes);

}  // namespace sendalix_host
