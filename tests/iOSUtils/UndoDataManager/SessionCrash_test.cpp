// Crash consistency of a session on disk: a child process edits an image in the editor over the
// file store and reports each edit once it is flushed; it is killed with SIGKILL at a random
// moment, and a fresh process restores the last session. The restore must show the last reported
// edit or the one in progress, never an older edit and never a mix of two.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process whose standard output the test reads line by line.
class Child {
 public:
  explicit Child(const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    m_out = fds[0];
  }
  ~Child() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      wait();
    }
    if (m_out >= 0) close(m_out);
  }

  bool started() const { return m_pid > 0 && m_out >= 0; }
  // The next whole line, or false when none came before the deadline or the output ended.
  bool readLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
      const size_t end = m_buffer.find('\n');
      if (end != std::string::npos) {
        line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return true;
      }
      // A deadline that has passed still takes what the pipe already holds.
      const auto left = std::max<long long>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      pollfd ready{m_out, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
      char bytes[256];
      const ssize_t count = read(m_out, bytes, sizeof bytes);
      if (count <= 0) return false;
      m_buffer.append(bytes, static_cast<size_t>(count));
    }
  }
  void killNow() { kill(m_pid, SIGKILL); }
  int wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
};

constexpr int KKills = 20;

TEST(SessionCrash, ARestoreShowsTheLastReportedEditOrTheOneInProgress) {
  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::uniform_int_distribution<int> killAfterMs(0, 400);
  for (int run = 0; run < KKills; ++run) {
    testsupport::TemporaryFolder folder;
    const std::string cache = run % 3 == 2 ? "nocache" : "cache";
    const std::string speed = run % 2 == 0 ? "accelerate" : "plain";
    SCOPED_TRACE("run " + std::to_string(run) + ", " + cache + ", " + speed);
    int lastReported = 0;
    {
      Child editing({SESSION_CRASH_CHILD, "edit", folder.path().string(), cache, speed});
      ASSERT_TRUE(editing.started());
      std::string line;
      ASSERT_TRUE(editing.readLine(line, Clock::now() + std::chrono::seconds(30))) << "no edit was reported";
      lastReported = std::stoi(line);
      const auto killAt = Clock::now() + std::chrono::milliseconds(killAfterMs(random));
      while (editing.readLine(line, killAt)) lastReported = std::stoi(line);
      editing.killNow();
      editing.wait();
      // Reports written before the kill still count.
      while (editing.readLine(line, Clock::now())) lastReported = std::stoi(line);
    }
    Child restoring({SESSION_CRASH_CHILD, "restore", folder.path().string()});
    ASSERT_TRUE(restoring.started());
    std::string restored;
    ASSERT_TRUE(restoring.readLine(restored, Clock::now() + std::chrono::seconds(30))) << "the restore said nothing";
    EXPECT_TRUE(restored == std::to_string(lastReported) || restored == std::to_string(lastReported + 1))
        << "restored edit " << restored << " after edit " << lastReported << " was reported";
    EXPECT_EQ(restoring.wait(), 0);
  }
}

}  // namespace
