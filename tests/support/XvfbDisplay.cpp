// A private X display for tests.
#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/ChildEnd.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ProgramOnPath.h"

extern char** environ;

namespace testsupport {
namespace {

std::filesystem::path xvfbSocketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }
std::filesystem::path xvfbLockPath(int display) { return "/tmp/.X" + std::to_string(display) + "-lock"; }

}  // namespace

bool XvfbDisplay::installed() { return programOnPath("Xvfb"); }

std::string XvfbDisplay::display() const {
  char name[16];
  std::snprintf(name, sizeof name, ":%d", m_display);
  return name;
}

bool XvfbDisplay::start(const std::string& screen) {
  for (int attempt = 0, display = 100 + ::getpid() % 800; attempt < 20; ++attempt, ++display) {
    if (std::filesystem::exists(xvfbSocketPath(display)) || std::filesystem::exists(xvfbLockPath(display))) continue;
    if (startOn(display, screen)) return true;
  }
  return false;
}

void XvfbDisplay::stop() {
  if (m_pid <= 0) return;
  endChildProcess(m_pid, "Xvfb");
  m_pid = -1;
}

bool XvfbDisplay::startOn(int display, const std::string& screen) {
  m_display = display;
  const std::string name = this->display();
  std::vector<const char*> argv = {"Xvfb", name.c_str(), "-nolisten", "tcp"};
  if (!screen.empty()) argv.insert(argv.end(), {"-screen", "0", screen.c_str()});
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  m_pid = pid;
  LoadScaledDeadline deadline(std::chrono::seconds(5));
  while (!deadline.passed()) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;  // another server took the number first
      return false;
    }
    if (std::filesystem::exists(xvfbSocketPath(display))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop();
  return false;
}

}  // namespace testsupport
