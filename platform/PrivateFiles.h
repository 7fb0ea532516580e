// Folders and files only the user may reach: for whatever holds a photo's content or a secret.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace platform {

// The mode of a folder only its owner may enter.
constexpr mode_t KPrivateFolderMode = 0700;

// Makes the folder (and its missing parents, which get the usual modes) when missing, and closes
// it to others (0700), one made before with a wider mode included. False, with a log line, when it
// cannot be made or closed.
bool makePrivateFolder(const std::string& path);

// Creates the file, or empties the one there, for reading and writing, readable by the user alone
// (0600) however it was before. A descriptor, or -1 (errno set, a log line) when it cannot be.
int createPrivateFile(const std::string& path);

// The same as a stream ("w+b"); null when it cannot be opened.
std::FILE* openPrivateFile(const std::string& path);

}  // namespace platform
