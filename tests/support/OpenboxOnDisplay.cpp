// Starting openbox on a test's X display and waiting until it manages windows.
#include "tests/support/OpenboxOnDisplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/ChildEnd.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ProgramOnPath.h"
#include "tests/support/XDisplayConnection.h"

extern char** environ;

namespace testsupport {
namespace {

// The test's environment with the display and fresh home and settings folders in place of the
// user's.
std::vector<std::string> openboxEnvironment(const std::string& display, const std::filesystem::path& folder) {
  const std::filesystem::path home = folder / "openbox-home", settings = folder / "openbox-config";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(settings);
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    if (text.starts_with("DISPLAY=") || text.starts_with("HOME=") || text.starts_with("XDG_CONFIG_HOME=")) continue;
    environment.emplace_back(text);
  }
  environment.push_back("DISPLAY=" + display);
  environment.push_back("HOME=" + home.string());
  environment.push_back("XDG_CONFIG_HOME=" + settings.string());
  return environment;
}

// A running window manager names its own check window on the root window, and the window names
// itself (the window manager specification's sign that it is alive).
bool windowManagerAnnounced(const XDisplayConnection& x) {
  const std::vector<unsigned long> check = x.property(x.rootWindow(), "_NET_SUPPORTING_WM_CHECK");
  return check.size() == 1 && x.property(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
}

}  // namespace

bool OpenboxOnDisplay::installed() { return programOnPath("openbox"); }

bool OpenboxOnDisplay::start(const std::string& display, const std::filesystem::path& folder) {
  XDisplayConnection x(display);
  if (!x) return false;
  const std::vector<std::string> environment = openboxEnvironment(display, folder);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  // No session manager: openbox would wait for one.
  const char* argv[] = {"openbox", "--sm-disable", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "openbox", &actions, nullptr, const_cast<char**>(argv), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  m_pid = pid;
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (!deadline.passed()) {
    if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    if (windowManagerAnnounced(x)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop();
  return false;
}

void OpenboxOnDisplay::stop() {
  if (m_pid <= 0) return;
  endChildProcess(m_pid, "openbox");
  m_pid = -1;
}

}  // namespace testsupport
