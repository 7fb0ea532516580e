// The mendora program as a user starts it: a photo on the command line, a second start handing another photo and a quick action to the running window, the window closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace mendora_program_test {
namespace {

namespace fs = std::filesystem;

// A start of the program whose standard output the test reads line by line.
class Program {
 public:
  // Forks and execs MENDORA_PROGRAM with the path itself as argv[0] and the given arguments, its
  // standard output sent into a pipe whose read end the parent keeps. If the pipe or the fork
  // fails, the pid or the descriptor stays -1, so started() reports false. A child that cannot
  // exec ends with status 127.
  Program(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      // putenv adds each "NAME=value" string to the child's environment on top of what it
      // inherited; the caller's strings stay alive until execv replaces the child's image.
      for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
      std::vector<char*> argv{const_cast<char*>(MENDORA_PROGRAM)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(MENDORA_PROGRAM, argv.data());
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // With the write end closed in the parent (just above), a read returns 0 once the program and
    // its children have closed their output, which waitForLine takes as the end.
    m_output = pipeEnds[0];
  }
  // A program not yet seen to end is killed and reaped, so a failed assertion never leaves a
  // window running behind the test.
  ~Program() {
    if (m_pid > 0 && !m_ended) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0) ::close(m_output);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads output until the line arrives (true) or the program ends or a minute passes (false).
  bool waitForLine(const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      // Each complete line is taken off the buffer before the match is checked, so earlier lines
      // are used up. For example, the first test waits for "loaded" twice: the second call needs a
      // new "loaded", not the launch file's.
      for (size_t end = m_buffer.find('\n'); end != std::string::npos; end = m_buffer.find('\n')) {
        const std::string got = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        m_lines.push_back(got);
        if (got == line) return true;
      }
      pollfd wanted{m_output, POLLIN, 0};
      // A one-second poll lets the loop check the deadline even while the program prints nothing.
      if (::poll(&wanted, 1, 1000) <= 0) continue;
      char chunk[512];
      const ssize_t count = ::read(m_output, chunk, sizeof chunk);
      if (count <= 0) return false;
      m_buffer.append(chunk, static_cast<size_t>(count));
    }
    return false;
  }
  // The exit status, or -1 when it did not end normally within a minute.
  int waitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG keeps the loop from blocking on the exit, so it can drain output between checks.
      const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
      if (ended == m_pid) {
        m_ended = true;
        // A program ended by a signal gives -1, so a stop by SIGTERM passes only if the program
        // handles it and exits with status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      // Keep the pipe drained so that the program never blocks on its output.
      pollfd wanted{m_output, POLLIN, 0};
      if (::poll(&wanted, 1, 50) > 0) {
        char chunk[512];
        if (::read(m_output, chunk, sizeof chunk) > 0) continue;
      }
    }
    return -1;
  }
  void signal(int number) const { ::kill(m_pid, number); }
  bool started() const { return m_pid > 0 && m_output >= 0; }

 private:
  pid_t m_pid = -1;
  int m_output = -1;
  // Set once the child is reaped, so the destructor does not kill or wait on that pid again.
  bool m_ended = false;
  std::string m_buffer;
  // Every line read so far, including the ones that did not match.
  std::vector<std::string> m_lines;
};

// A file that cannot be opened yields an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class MendoraProgram : public testing::Test {
 protected:
  // Each test gets its own runtime, config, state, data and cache folders under a temporary home.
  // Every start receives the same environment, so a second start finds the running instance
  // through the shared runtime folder.
  MendoraProgram() {
    const fs::path runtime = fs::path(home.file("runtime"));
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    environment = {"SDL_VIDEODRIVER=offscreen", "MENDORA_PRINT_MARKERS=1", "LP_NUM_THREADS=0",
                   "MENDORA_DEVICE_PROFILE=tablet 480x360@1", "XDG_RUNTIME_DIR=" + runtime.string(),
                   "XDG_CONFIG_HOME=" + home.file("config"), "XDG_STATE_HOME=" + home.file("state"),
                   "XDG_DATA_HOME=" + home.file("data"), "XDG_CACHE_HOME=" + home.file("cache")};
  }
  std::string photo(const std::string& name) {
    const std::string path = home.file(name);
    EXPECT_TRUE(testsupport::writeSmoothJpeg(path, 64, 48));
    return path;
  }
  // Waits for the program to end; the Program's destructor then closes its pipe.
  int run(const std::vector<std::string>& arguments) {
    Program program(arguments, environment);
    EXPECT_TRUE(program.started());
    return program.waitForExit();
  }

  testsupport::TemporaryFolder home;
  std::vector<std::string> environment;
};

TEST_F(MendoraProgram, OpensItsFileTakesASecondStartsRequestsAndKeepsEverythingWhenClosed) {
  Program running({photo("first.jpg")}, environment);
  ASSERT_TRUE(running.started());
  ASSERT_TRUE(running.waitForLine("loaded")) << "the launch file opened";

  // A second start that hands its file to the running instance is expected to end by itself with
  // status 0.
  EXPECT_EQ(run({photo("second.jpg")}), 0) << "the second start handed its file over and ended";
  EXPECT_TRUE(running.waitForLine("loaded")) << "the running window opened the handed-over file";
  EXPECT_EQ(run({"--action", "new-work"}), 0);

  running.signal(SIGTERM);  // the window closed
  EXPECT_EQ(running.waitForExit(), 0);
  EXPECT_TRUE(fs::is_regular_file(fs::path(home.file("data")) / "mendora/Documents/Mendora.sqlite"))
      << "the store was created by the save at termination";
  EXPECT_FALSE(fs::exists(fs::path(home.file("data")) / "applications/mendora.desktop"))
      << "a program run from its build tree keeps out of the user's menu";
  const std::string presets = readAll(fs::path(home.file("data")) / "mendora/save.dat");
  EXPECT_NE(presets.find("SocialNetworksUploadText"), std::string::npos) << "the presets were written";
}

// The lock is taken and the socket bound before the program starts, so the program meets an
// instance that holds both but never accepts a connection.
TEST_F(MendoraProgram, AStartBesideALiveInstanceThatDoesNotAnswerEndsWithoutTouchingTheStore) {
  // A hung instance: it holds the instance lock and its socket, and accepts nothing.
  const std::string socketPath = home.file("runtime/mendora.socket");
  const int lock = ::open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(hung, 4), 0);

  // The start must give up with status 3 without creating the state folder.
  EXPECT_EQ(run({photo("second.jpg")}), 3) << "not run as a second instance";
  EXPECT_FALSE(fs::exists(home.file("state"))) << "the store was not touched";
  ::close(hung);
  ::close(lock);
}

TEST_F(MendoraProgram, AnswersHelpAndRefusesTwoFiles) {
  EXPECT_EQ(run({"--help"}), 0);
  // Two photo arguments are refused with status 2.
  EXPECT_EQ(run({"a.jpg", "b.jpg"}), 2);
}

}  // namespace
}  // namespace mendora_program_test
