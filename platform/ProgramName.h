// The running program's name ("mendora", "sendalix"), which names its own folders and settings: fixed once, first.
#pragma once

#include <string>

class ProgramNameTestApi;

namespace platform {

// Each program keeps its settings, sessions and undo files in folders of its own name. The name is
// fixed once, at the very start of the process, before anything asks for a folder, a setting or
// the device profile: a settings file found before it would be another program's, kept for the
// rest of the run. Asking for the name before it is fixed, or fixing a second, different one, is a
// broken invariant: the message says so and the process aborts.
class ProgramName {
 public:
  // Fixes the process's name; again with the same name, nothing changes.
  static void fix(const std::string& name);
  // The fixed name.
  static std::string fixed();

 private:
  friend class ::ProgramNameTestApi;
  // Back to no name, for a test that fixes names of its own.
  static void forget();
};

}  // namespace platform
