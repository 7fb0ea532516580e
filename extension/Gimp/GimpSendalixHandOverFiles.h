// The files a run of the plug-in hands the layer over with, named after its process, and those a run left behind.
#pragma once

#include <sys/types.h>

#include <string>

namespace gimp_sendalix {

// "gimp-<process>-input.png", the layer's pixels, and "gimp-<process>-rendered.png", the edited
// picture, in the folder.
struct HandOverFiles {
  std::string input;
  std::string rendered;
};
HandOverFiles handOverFiles(const std::string& folder, pid_t process);

// Removes the hand-over files whose process is gone: a run killed, or one whose GIMP died, leaves
// copies of a layer that no one would remove. A file named after a process that runs is left,
// whether that is the run that made it or another process since given its number; a file named
// after this process is an earlier one's, since this run has made none yet. Called before the
// run writes its own.
void removeHandOverFilesOfEndedRuns(const std::string& folder);

}  // namespace gimp_sendalix
