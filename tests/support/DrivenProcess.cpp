// Starting a driven child with posix_spawn, writing its commands and reading its markers with deadlines.
#include "tests/support/DrivenProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>

#include "tests/support/LoadScaledDeadline.h"

// The parent's environment, which childEnvironment copies before adding the driver's variables.
extern char** environ;

namespace testsupport {
namespace {

// The descriptor the child reads its commands from.
constexpr int KChildCommandDescriptor = 3;
// Lines after which no awaited marker is coming: the driver could not perform a command, or the
// program could not open or restore a photo.
bool endsTheWait(const std::string& line) {
  // rfind with a start position of 0 matches only at the line's start, so this is a prefix test
  // for "driver error:".
  return line.rfind("driver error:", 0) == 0 || line == "opening failed" || line == "restore failed";
}

// A map keeps one value per name. Caller-given variables override inherited ones, and the two
// driver variables come last, so they override even a caller's setting of the same name. The
// resulting list is sorted by name.
std::vector<std::string> childEnvironment(const std::vector<std::pair<std::string, std::string>>& added) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    // Entries without '=' are dropped.
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  std::vector<std::pair<std::string, std::string>> settings = added;
  settings.emplace_back("MENDORA_DRIVER_FD", std::to_string(KChildCommandDescriptor));
  settings.emplace_back("MENDORA_PRINT_MARKERS", "1");
  for (const auto& [name, value] : settings) variables.insert_or_assign(name, value);
  std::vector<std::string> list;
  for (const auto& [name, value] : variables) {
    std::string& entry = list.emplace_back(name);
    entry.append(1, '=').append(value);
  }
  return list;
}

// The pointers point into the strings themselves, so the vector of strings must outlive the
// returned list and must not be changed meanwhile. The final null ends argv or envp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (std::string& text : strings) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

DrivenProcess::DrivenProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<std::pair<std::string, std::string>>& environment) {
  int commands[2], output[2];
  // On any failure before the spawn, the members stay -1, so started() is false and later calls
  // fail without touching a descriptor.
  if (pipe2(commands, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(commands[0]), close(commands[1]);
    return;
  }
  std::vector<std::string> argumentStrings{program};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentStrings = childEnvironment(environment);
  std::vector<char*> argv = pointers(argumentStrings);
  std::vector<char*> envp = pointers(environmentStrings);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copy (also when the descriptor already has the number).
  posix_spawn_file_actions_adddup2(&actions, commands[0], KChildCommandDescriptor);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so `program` must be a path the spawn can open as given. On
  // failure it returns an error number rather than setting errno.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends. Otherwise the parent would still hold the output pipe's
  // write end, and a read would never see end-of-file after the child exits.
  close(commands[0]);
  close(output[1]);
  if (spawned != 0) {
    std::cerr << "cannot start " << program << ": " << std::strerror(spawned) << "\n";
    close(commands[1]), close(output[0]);
    return;
  }
  m_pid = pid;
  m_commands = commands[1];
  m_output = output[0];
}

DrivenProcess::~DrivenProcess() {
  // SIGKILL cannot be caught, so the blocking waitpid below returns once the child is gone and
  // leaves no zombie.
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_commands != -1) close(m_commands);
  if (m_output != -1) close(m_output);
}

bool DrivenProcess::send(const std::string& command) {
  if (m_commands == -1) return false;
  const std::string line = command + "\n";
  // A child that has gone must fail the write, not end the test with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  // With SIGPIPE ignored, a write to a pipe the child has closed fails with EPIPE instead. The old
  // handling is restored after the loop.
  sigaction(SIGPIPE, &ignore, &previous);
  size_t written = 0;
  // Repeats until the whole line is written, because write may take only part of it. An
  // interruption is retried, and any other failure stops the loop.
  while (written < line.size()) {
    const ssize_t count = write(m_commands, line.data() + written, line.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return written == line.size();
}

bool DrivenProcess::readUntil(std::chrono::steady_clock::time_point deadline) {
  if (m_outputEnded || m_output == -1) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // A deadline already passed counts as "nothing arrived", not as the end of output.
  if (left.count() <= 0) return true;
  pollfd wait{m_output, POLLIN, 0};
  const int ready = poll(&wait, 1, static_cast<int>(left.count()));
  if (ready <= 0) return true;
  char chunk[4096];
  const ssize_t count = read(m_output, chunk, sizeof chunk);
  if (count < 0 && errno == EINTR) return true;
  // A read of zero means every write end is closed. A read error is treated the same way, and
  // later calls return false at once.
  if (count <= 0) {
    m_outputEnded = true;
    return false;
  }
  m_partial.append(chunk, static_cast<size_t>(count));
  // Only complete lines are stored. For example, a chunk "a\nb" stores "a" and keeps "b" until its
  // newline arrives. m_taken stays the same length as m_lines.
  for (size_t end; (end = m_partial.find('\n')) != std::string::npos; m_partial.erase(0, end + 1)) {
    m_lines.push_back(m_partial.substr(0, end));
    m_taken.push_back(false);
  }
  return true;
}

std::optional<std::string> DrivenProcess::waitForLine(const std::function<bool(const std::string&)>& matches,
                                                      std::chrono::seconds wait) {
  LoadScaledDeadline deadline(wait);
  // `examined` carries over between reads, so each line is tested once per call. Lines taken by
  // earlier waits are skipped, so two waits for the same marker need two such lines.
  size_t examined = 0;
  for (;;) {
    for (; examined < m_lines.size(); ++examined) {
      if (m_taken[examined]) continue;
      if (matches(m_lines[examined])) {
        m_taken[examined] = true;
        return m_lines[examined];
      }
      // The error lines are checked only after the matcher, so a matcher that accepts one still
      // gets it.
      if (endsTheWait(m_lines[examined])) return std::nullopt;
    }
    // The deadline is checked only after scanning, so lines already read are still found after the
    // time has run out.
    if (deadline.passed()) {
      std::cerr << "the child's line did not come within " << deadline.waitedSeconds() << " s\n";
      return std::nullopt;
    }
    if (!readUntil(deadline.end())) return std::nullopt;
  }
}

std::optional<std::string> DrivenProcess::waitForLine(const std::string& prefix, std::chrono::seconds wait) {
  return waitForLine([&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }, wait);
}

bool DrivenProcess::waitForMarker(const std::string& marker, std::chrono::seconds wait) {
  return waitForLine([&marker](const std::string& line) { return line == marker; }, wait).has_value();
}

bool DrivenProcess::perform(const std::string& command, std::chrono::seconds wait) {
  // The command word is the text before the first space. For example, "wait-text Lasso" waits for
  // "done wait-text", and a command with no space waits for "done" followed by the whole command.
  return send(command) && waitForMarker("done " + command.substr(0, command.find(' ')), wait);
}

std::string DrivenProcess::transcript() const {
  std::string text;
  for (const std::string& line : m_lines) text += "  " + line + "\n";
  return text;
}

bool DrivenProcess::waitForOutputEnd(std::chrono::seconds wait) {
  LoadScaledDeadline deadline(wait);
  // readUntil returns true on timeouts and new data, and false once output has ended. It also
  // returns false when no pipe exists, which leaves m_outputEnded false.
  while (readUntil(deadline.end())) {
    if (deadline.passed()) {
      std::cerr << "the child's output did not end within " << deadline.waitedSeconds() << " s\n";
      return false;
    }
  }
  return m_outputEnded;
}

// Does nothing once waitForExit has reaped the child, because m_pid is then -1.
void DrivenProcess::kill(int signal) {
  if (m_pid > 0) ::kill(m_pid, signal);
}

std::optional<int> DrivenProcess::waitForExit(std::chrono::seconds wait) {
  if (m_pid <= 0) return std::nullopt;
  LoadScaledDeadline deadline(wait);
  for (;;) {
    int status = 0;
    // WNOHANG makes this a check rather than a block, so the deadline can be enforced.
    const pid_t ended = waitpid(m_pid, &status, WNOHANG);
    if (ended == m_pid) {
      // Clearing the pid stops the destructor and kill() from signalling a process id that may
      // since have been reused.
      m_pid = -1;
      // A child ended by a signal maps above 128. For example, SIGKILL (9) gives 137, as a shell
      // reports it.
      return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
    if (deadline.passed()) {
      std::cerr << "the child did not end within " << deadline.waitedSeconds() << " s; killed\n";
      return std::nullopt;
    }
    // Reading keeps a child that still prints from blocking on a full pipe; it also paces the
    // poll for the child's end.
    if (!readUntil(std::min(deadline.end(), std::chrono::steady_clock::now() + std::chrono::milliseconds(20))))
      usleep(20 * 1000);
  }
}

}  // namespace testsupport
