// A helper program on a test's X display, started through env(1) so that its variables need no environment of our own making; and a short command's output.
#include "tests/support/ProgramOnDisplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "tests/support/ChildEnd.h"
#include "tests/support/LoadScaledDeadline.h"

// The child gets this process's environment unchanged; env then adds DISPLAY and the given
// variables on top of it.
extern char** environ;

namespace testsupport {

std::optional<std::string> outputOnDisplay(const std::string& display, const std::string& commandLine,
                                           std::chrono::seconds wait) {
  // The timeout in whole seconds is the wait times loadPerCore(), rounded: a wait of 10 with a
  // factor of 1.5 gives timeout 15.
  const long limit = std::lround(static_cast<double>(wait.count()) * loadPerCore());
  const std::string shellLine =
      "DISPLAY=" + display + " timeout " + std::to_string(limit) + " " + commandLine + " 2>/dev/null";
  std::FILE* output = ::popen(shellLine.c_str(), "r");
  if (output == nullptr) return std::nullopt;
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, output) != nullptr) printed += buffer;
  // A nonzero status, including the one timeout gives when it ended the command, discards whatever
  // was read.
  if (::pclose(output) != 0) return std::nullopt;
  return printed;
}

bool ProgramOnDisplay::start(const std::vector<std::string>& command, const std::string& display,
                             const std::vector<std::string>& variables) {
  // Ends any program started earlier, so one object never holds two.
  stop();
  if (command.empty()) return false;
  // Variables go between DISPLAY and the command so that env sets them: {"wm", "-x"} on ":5" with
  // {"A=1"} runs env DISPLAY=:5 A=1 wm -x.
  std::vector<std::string> words{"env", "DISPLAY=" + display};
  words.insert(words.end(), variables.begin(), variables.end());
  words.insert(words.end(), command.begin(), command.end());
  std::vector<char*> argv;
  // The argv entries point into words, which must stay alive and unchanged until the spawn below.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Only env itself must be found; a command env cannot run still counts as started, and running()
  // then turns false.
  const int failed = posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  m_pid = pid;
  m_name = command.front();
  return true;
}

bool ProgramOnDisplay::running() {
  if (m_pid <= 0) return false;
  // WNOHANG returns 0 while the child still runs; any other answer means it was reaped or is gone,
  // and the pid is forgotten so stop() does nothing.
  if (::waitpid(m_pid, nullptr, WNOHANG) == 0) return true;
  m_pid = -1;
  return false;
}

void ProgramOnDisplay::stop() {
  if (m_pid <= 0) return;
  endChildProcess(m_pid, m_name.c_str());
  m_pid = -1;
}

}  // namespace testsupport
