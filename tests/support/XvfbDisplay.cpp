// A private X display for tests.
#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildEnd.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ProgramOnPath.h"

extern char** environ;

namespace testsupport {
namespace {

// Where the server finds the descriptor it writes its display number to.
constexpr int KDisplayDescriptor = 3;

// The display number the server writes, a line, once it accepts connections; none when it ended
// first (no number free, the server failed) or took longer than its start allows.
std::optional<int> displayNumberWritten(int descriptor) {
  std::string line;
  LoadScaledDeadline deadline(std::chrono::seconds(5));
  while (!deadline.passed()) {
    pollfd readable{descriptor, POLLIN, 0};
    if (::poll(&readable, 1, 10) <= 0) continue;
    char c = 0;
    if (::read(descriptor, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line.empty() ? std::nullopt : std::optional<int>(std::stoi(line));
    if (c < '0' || c > '9') return std::nullopt;
    line += c;
  }
  return std::nullopt;
}

}  // namespace

bool XvfbDisplay::installed() { return programOnPath("Xvfb"); }

std::string XvfbDisplay::display() const {
  char name[16];
  std::snprintf(name, sizeof name, ":%d", m_display);
  return name;
}

bool XvfbDisplay::start(const std::string& screen) {
  // Xvfb takes the first display number no other server holds and writes it to this descriptor once
  // it accepts connections: tests that start servers at once never end up on one display, as they
  // could when each picked a number whose socket did not exist yet.
  int answer[2];
  if (::pipe2(answer, O_CLOEXEC) != 0) return false;
  // Kept clear of the descriptor the server is given it as, so that dup2 really copies it there.
  const int written = ::fcntl(answer[1], F_DUPFD_CLOEXEC, KDisplayDescriptor + 1);
  ::close(answer[1]);
  if (written < 0) {
    ::close(answer[0]);
    return false;
  }
  const std::string descriptor = std::to_string(KDisplayDescriptor);
  // -noreset: the server stays as it is when its last client leaves. Resetting then, it hung up on
  // a client that connected at that moment: on a loaded machine about one tool run in forty never
  // reached the display (xclip: "Can't open display"), and a picture put once on the clipboard
  // was never served.
  std::vector<const char*> argv = {"Xvfb", "-displayfd", descriptor.c_str(), "-nolisten", "tcp", "-noreset"};
  if (!screen.empty()) argv.insert(argv.end(), {"-screen", "0", screen.c_str()});
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, written, KDisplayDescriptor);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(written);
  if (failed != 0) {
    ::close(answer[0]);
    return false;
  }
  m_pid = pid;
  const std::optional<int> number = displayNumberWritten(answer[0]);
  ::close(answer[0]);
  if (!number) {
    stop();
    return false;
  }
  m_display = *number;
  return true;
}

void XvfbDisplay::stop() {
  if (m_pid <= 0) return;
  endChildProcess(m_pid, "Xvfb");
  m_pid = -1;
}

}  // namespace testsupport
