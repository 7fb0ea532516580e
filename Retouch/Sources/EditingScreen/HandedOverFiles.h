// Files handed to the program from outside: opened where they are, deleted only when they are the program's own copies.
#pragma once

#include <string>

namespace handed_over_files {

// The folder, inside the temporary folder, where the program keeps its own copies of files
// handed to it; only files there are ever deleted.
inline constexpr char KInboxFolderName[] = "Inbox";

// The path of a plain path (an absolute one as it is, whatever its names hold) or of a URL of the
// file scheme ("file:///a%20b.jpg" → "/a b.jpg", "file://localhost/…", "file:/…"); empty for a
// URL of another scheme, of another host or with a malformed escape.
std::string filePathOfURL(const std::string& url);
// Whether the URL (or path) names an existing regular file, links followed.
bool isExistingRegularFile(const std::string& url);

// Whether path names a file inside the program's inbox folder (after resolving "..", links and
// relative parts).
bool isInboxCopy(const std::string& path);
// Deletes path when it is an inbox copy; any other file is left alone. A failed deletion is
// logged with the file name and the reason.
void deleteIfInboxCopy(const std::string& path);

}  // namespace handed_over_files
