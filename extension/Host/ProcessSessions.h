// Each process of the plug-in keeps its sessions and undo files in a folder named after it.
#pragma once

#include <sys/types.h>

#include <string>

namespace sendalix_host {

// The folder of the process's sessions and undo files in the plug-in's temporary folder.
std::string processSessionsFolder(pid_t process);

// Keeps this process's sessions and undo files in its own folder, after removing the folders of
// processes that have ended: two windows of the plug-in open at once never remove each other's
// sessions, and a window killed leaves its photo's tiles behind only until the next start. Before
// the engine first reaches the sessions; once per process.
void keepSessionsInThisProcessFolder();

}  // namespace sendalix_host
