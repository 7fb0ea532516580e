// Crash consistency of a session on disk: a child process edits an image in the editor over the
// file store, recording each edit in an undo history saved with the session, and reports each edit
// once it is flushed; it is killed with SIGKILL at a random moment, and a fresh process restores
// the last session. The restore must show the last reported edit or the one in progress, never an
// older edit and never a mix of two, and its history must walk back and forth through every edit.
// Once, the restoring process goes on editing, undoing and redoing, and a third one restores that.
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
#include <sstream>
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
constexpr int KAfterRestoreSeed = 1000;  // the child's edit after a restore

// Runs an editing child, kills it at a random moment after its first report, and answers the
// last edit it reported.
int editUntilKilled(const std::string& folder, const std::string& cache, const std::string& speed, int killAfterMs) {
  Child editing({SESSION_CRASH_CHILD, "edit", folder, cache, speed});
  EXPECT_TRUE(editing.started());
  std::string line;
  if (!editing.readLine(line, Clock::now() + std::chrono::seconds(30))) {
    ADD_FAILURE() << "no edit was reported";
    return -1;
  }
  int lastReported = std::stoi(line);
  const auto killAt = Clock::now() + std::chrono::milliseconds(killAfterMs);
  while (editing.readLine(line, killAt)) lastReported = std::stoi(line);
  editing.killNow();
  editing.wait();
  // Reports written before the kill still count.
  while (editing.readLine(line, Clock::now())) lastReported = std::stoi(line);
  return lastReported;
}

// The images, by seed, that a child printed on one line.
std::vector<int> seedsOf(const std::string& line) {
  std::istringstream words(line);
  std::vector<int> seeds;
  for (int seed = 0; words >> seed;) seeds.push_back(seed);
  return seeds;
}

// The seeds from `from` down to `to` or up to it, both included.
std::vector<int> walk(int from, int to) {
  std::vector<int> seeds;
  for (int seed = from;; seed += from < to ? 1 : -1) {
    seeds.push_back(seed);
    if (seed == to) return seeds;
  }
}

std::vector<int> operator+(std::vector<int> first, const std::vector<int>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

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
    const int lastReported = editUntilKilled(folder.path().string(), cache, speed, killAfterMs(random));
    ASSERT_GT(lastReported, 0);
    Child restoring({SESSION_CRASH_CHILD, "restore", folder.path().string()});
    ASSERT_TRUE(restoring.started());
    std::string restored, history;
    ASSERT_TRUE(restoring.readLine(restored, Clock::now() + std::chrono::seconds(30))) << "the restore said nothing";
    EXPECT_TRUE(restored == std::to_string(lastReported) || restored == std::to_string(lastReported + 1))
        << "restored edit " << restored << " after edit " << lastReported << " was reported";
    ASSERT_TRUE(restoring.readLine(history, Clock::now() + std::chrono::seconds(30))) << "no walk through the history";
    // Undoing down to the loaded image and redoing every edit again.
    const int edits = std::stoi(restored);
    if (edits > 0) {
      EXPECT_EQ(seedsOf(history), walk(edits - 1, 0) + walk(1, edits));
    }
    EXPECT_EQ(restoring.wait(), 0);
  }
}

TEST(SessionCrash, AfterARestoreTheHistoryGoesOnAndAThirdProcessRestoresIt) {
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  testsupport::TemporaryFolder folder;
  const int lastReported = editUntilKilled(folder.path().string(), "cache", "accelerate", static_cast<int>(seed % 400));
  ASSERT_GT(lastReported, 0);

  int edits = 0;
  {
    Child continuing({SESSION_CRASH_CHILD, "continue", folder.path().string()});
    ASSERT_TRUE(continuing.started());
    std::string restored, steps, flushed;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    ASSERT_TRUE(continuing.readLine(restored, deadline)) << "the restore said nothing";
    edits = std::stoi(restored);
    ASSERT_TRUE(edits == lastReported || edits == lastReported + 1) << "restored edit " << edits;
    ASSERT_TRUE(continuing.readLine(steps, deadline));
    // One more edit, undone with every earlier one down to the loaded image, then the first redone.
    EXPECT_EQ(seedsOf(steps), std::vector<int>{KAfterRestoreSeed} + walk(edits, 0) + std::vector<int>{1});
    ASSERT_TRUE(continuing.readLine(flushed, deadline));
    EXPECT_EQ(flushed, "flushed");
    EXPECT_EQ(continuing.wait(), 0);
  }

  Child restoring({SESSION_CRASH_CHILD, "restore", folder.path().string()});
  ASSERT_TRUE(restoring.started());
  std::string restored, history;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  ASSERT_TRUE(restoring.readLine(restored, deadline)) << "the restore said nothing";
  EXPECT_EQ(restored, "1") << "the first edit, redone";
  ASSERT_TRUE(restoring.readLine(history, deadline));
  // Every record is still there: the edits before the crash and the one after the restore.
  EXPECT_EQ(seedsOf(history), std::vector<int>{0} + walk(1, edits) + std::vector<int>{KAfterRestoreSeed});
  EXPECT_EQ(restoring.wait(), 0);
}

}  // namespace
