// Child processes of desktop tools: spawning with pipes, bounded reading and writing, reaping.
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "algotest/algotest/algotest_log.h"

extern char** environ;

namespace platform {
namespace {

using ChildProcessClock = std::chrono::steady_clock;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  void reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

struct Pipe {
  FileDescriptor readEnd;
  FileDescriptor writeEnd;
};

// Close-on-exec on both ends, so that no other child keeps a pipe open and its reader waits for an
// end of file that never comes; the spawn's dup2 clears the flag on the child's own copy.
bool openPipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ALGOTEST_LOG_ERROR("Cannot open a pipe: %s", std::strerror(errno));
    return false;
  }
  pipe.readEnd.reset(fds[0]);
  pipe.writeEnd.reset(fds[1]);
  return true;
}

int remainingMilliseconds(ChildProcessClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ChildProcessClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// One standard stream of the child: a pipe end, or /dev/null.
struct ChildStreams {
  int input = -1;
  int output = -1;
};

// The child starts with the default signal mask and a default SIGPIPE whatever this process set.
pid_t spawn(const std::vector<std::string>& argv, const ChildStreams& streams) {
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.input, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (streams.output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.output, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    ALGOTEST_LOG_ERROR("%s could not be started: %s", argv[0].c_str(), std::strerror(failed));
    return -1;
  }
  return pid;
}

// The exit status, or -1 for a child ended by a signal.
int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int waitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return exitStatus(status);
}

int killAndWait(pid_t pid) {
  ::kill(pid, SIGKILL);
  return waitForChild(pid);
}

// Waits for the child until the deadline; kills it then. The exit status, -1 when killed.
int waitUntil(pid_t pid, ChildProcessClock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return exitStatus(status);
    if (ended < 0 && errno != EINTR) return -1;
    if (ChildProcessClock::now() >= deadline) return killAndWait(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A child that stops reading makes write fail with EPIPE instead of ending this process with
// SIGPIPE: the signal is blocked on this thread while writing, and one it raised is taken back
// before the mask is restored.
class SigpipeBlockedScope {
 public:
  SigpipeBlockedScope() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
  }
  ~SigpipeBlockedScope() {
    sigset_t pending;
    sigpending(&pending);
    if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
      const timespec noWait{0, 0};
      while (sigtimedwait(&m_pipe, nullptr, &noWait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
  }
  SigpipeBlockedScope(const SigpipeBlockedScope&) = delete;
  SigpipeBlockedScope& operator=(const SigpipeBlockedScope&) = delete;

 private:
  sigset_t m_pipe;
  sigset_t m_previous;
  bool m_wasPending = false;
};

bool writeAll(const std::string& tool, int fd, const std::vector<uint8_t>& bytes, ChildProcessClock::time_point deadline) {
  SigpipeBlockedScope noSigpipe;
  size_t written = 0;
  while (written < bytes.size()) {
    pollfd ready{fd, POLLOUT, 0};
    const int polled = ::poll(&ready, 1, remainingMilliseconds(deadline));
    if (polled < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("Waiting to feed %s failed: %s", tool.c_str(), std::strerror(errno));
      return false;
    }
    if (polled == 0) {
      ALGOTEST_LOG_ERROR("%s took %zu of %zu bytes before the deadline", tool.c_str(), written, bytes.size());
      return false;
    }
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ALGOTEST_LOG_ERROR("%s took %zu of %zu bytes: %s", tool.c_str(), written, bytes.size(), std::strerror(errno));
      return false;
    }
    written += static_cast<size_t>(count);
  }
  return true;
}

// Reads to the end of file; false (logged) at the deadline or past the byte limit.
bool readAll(const std::string& tool, int fd, const ChildOutputLimits& limits, ChildProcessClock::time_point deadline,
             std::vector<uint8_t>& bytes) {
  uint8_t chunk[65536];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, remainingMilliseconds(deadline));
    if (polled < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("Waiting for the output of %s failed: %s", tool.c_str(), std::strerror(errno));
      return false;
    }
    if (polled == 0) {
      ALGOTEST_LOG_ERROR("%s gave no end of output within %lld ms", tool.c_str(),
                         static_cast<long long>(limits.timeout.count()));
      return false;
    }
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ALGOTEST_LOG_ERROR("Reading the output of %s failed: %s", tool.c_str(), std::strerror(errno));
      return false;
    }
    if (bytes.size() + static_cast<size_t>(count) > limits.maxOutputBytes) {
      ALGOTEST_LOG_ERROR("%s wrote more than %zu bytes", tool.c_str(), limits.maxOutputBytes);
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
}

}  // namespace

std::optional<std::vector<uint8_t>> runChildForOutput(const std::vector<std::string>& argv,
                                                      const ChildOutputLimits& limits) {
  if (argv.empty()) return std::nullopt;
  Pipe output;
  if (!openPipe(output)) return std::nullopt;
  const pid_t pid = spawn(argv, {-1, output.writeEnd.get()});
  output.writeEnd.reset();
  if (pid < 0) return std::nullopt;

  const ChildProcessClock::time_point deadline = ChildProcessClock::now() + limits.timeout;
  std::vector<uint8_t> bytes;
  if (!readAll(argv[0], output.readEnd.get(), limits, deadline, bytes)) {
    killAndWait(pid);
    return std::nullopt;
  }
  const int status = waitUntil(pid, deadline);
  if (status != 0) {
    ALGOTEST_LOG_ERROR("%s ended with status %d", argv[0].c_str(), status);
    return std::nullopt;
  }
  return bytes;
}

bool startChildWithInput(const std::vector<std::string>& argv, const std::vector<uint8_t>& input,
                         std::chrono::milliseconds timeout) {
  if (argv.empty()) return false;
  Pipe feed;
  if (!openPipe(feed)) return false;
  const pid_t pid = spawn(argv, {feed.readEnd.get(), -1});
  feed.readEnd.reset();
  if (pid < 0) return false;

  // Our end alone is non-blocking: the deadline is kept with poll, the tool reads as it likes.
  ::fcntl(feed.writeEnd.get(), F_SETFL, ::fcntl(feed.writeEnd.get(), F_GETFL) | O_NONBLOCK);
  const bool taken = writeAll(argv[0], feed.writeEnd.get(), input, ChildProcessClock::now() + timeout);
  feed.writeEnd.reset();
  // A tool that did not take the whole picture must not serve part of one.
  if (!taken) ::kill(pid, SIGKILL);
  std::thread([pid, tool = argv[0], killed = !taken] {
    // Looked at before it is reaped: once the tool is gone from the process table, its end is logged.
    siginfo_t end{};
    int looked;
    while ((looked = ::waitid(P_PID, static_cast<id_t>(pid), &end, WEXITED | WNOWAIT)) < 0 && errno == EINTR) {
    }
    if (looked < 0) return;  // not our child any more: nothing to reap
    if (end.si_code == CLD_EXITED && end.si_status != 0) {
      ALGOTEST_LOG_ERROR("%s ended with status %d", tool.c_str(), end.si_status);
    } else if (end.si_code != CLD_EXITED && !killed) {
      ALGOTEST_LOG_ERROR("%s ended by signal %d", tool.c_str(), end.si_status);
    }
    waitForChild(pid);
  }).detach();
  return taken;
}

std::optional<int> startChild(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  const pid_t pid = spawn(argv, {-1, -1});
  if (pid < 0) return std::nullopt;
  return pid;
}

std::optional<int> childExitStatus(int pid) {
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (ended == 0) return std::nullopt;
  return ended == pid ? exitStatus(status) : -1;
}

}  // namespace platform
