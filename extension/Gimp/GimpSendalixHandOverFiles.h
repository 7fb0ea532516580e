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

// Removes the hand-over files whose process is gone (a run killed, or one whose GIMP died), those
// of running processes left. Called before the run writes its own.
void removeHandOverFilesOfEndedRuns(const std::string& folder);

}  // namespace gimp_sendalix
