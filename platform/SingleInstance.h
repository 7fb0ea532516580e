// One running program per user: a second start hands its request to the first over a local socket.
//
// API:
//   std::string singleInstanceSocketPath();       // "<runtime folder>/mendora.socket", "" when none is safe
//   bool handOverToRunningInstance(socketPath, message);  // true when a running instance took it
//   auto listener = SingleInstanceListener::listen(socketPath);  // null: another instance has it
//   listener->deliverTo(runLoop, handler);         // each message, on the run loop's thread
//
// A start runs: handOverToRunningInstance → true: exit. Else listen → a listener: this is the
// running instance; null: another one started meanwhile, hand over again. When that fails too
// and instanceLockIsHeld, a live instance does not answer: the start must end, never run a second
// instance on the same folders.
// The listening instance holds a lock file beside the socket for its whole life, so a socket file
// left by a killed instance is told from a live one and replaced safely. Messages are opaque bytes
// (any path, newlines included): a 4-byte big-endian length, then the bytes; the listener answers
// one byte once the message is queued on the run loop. Connections from another user are ignored.
// The listener serves many connections at once, each given a few seconds for its whole message,
// so idle or slow peers never hold up a start that hands its request over.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform {

class RunLoop;

// The longest message accepted: a path (at most 4096 bytes on Linux) and a little framing to spare.
constexpr size_t KMaxHandOverMessageSize = 16384;

// Whether path is a folder itself (not a link to one) owned by owner, with no permission for the
// group or others.
bool isPrivateFolder(const std::string& path, uid_t owner);

// The folder of the user's sockets: $XDG_RUNTIME_DIR when set and absolute, else
// "<temporary folder>/mendora-<uid>" (made 0700 when missing). Empty, with a log line, when that
// folder is not private to the user: a folder another user can write to could hold a socket
// that impersonates the running instance.
std::string runtimeFolder();

// "mendora.socket" in the runtime folder; empty when the runtime folder is.
std::string singleInstanceSocketPath();

// Sends message to the instance listening at socketPath and waits (a few seconds at most for the
// connection, and as long again for the answer) for it to take it. False when nobody listens there (no socket, or one left by an instance that ended),
// when the message is larger than KMaxHandOverMessageSize or when the listener does not answer.
bool handOverToRunningInstance(const std::string& socketPath, const std::string& message);

// Whether a live instance holds the lock of the socket at socketPath (an instance that ended,
// even killed, holds none).
bool instanceLockIsHeld(const std::string& socketPath);

// The running instance's end of the socket.
class SingleInstanceListener {
 public:
  using Handler = std::function<void(const std::string& message)>;

  // Takes the socket at socketPath (replacing a stale socket file) and starts accepting
  // connections, which wait until deliverTo. Null when another instance holds the socket, or
  // (logged) when the socket cannot be made.
  static std::unique_ptr<SingleInstanceListener> listen(const std::string& socketPath);

  // Stops listening, removes the socket file, and drops the messages not yet handled.
  ~SingleInstanceListener();
  SingleInstanceListener(const SingleInstanceListener&) = delete;
  SingleInstanceListener& operator=(const SingleInstanceListener&) = delete;

  // From now on each message received is handed to handler on the run loop's thread, in the
  // order received; the run loop's event source is woken, so a loop waiting on SDL events takes it
  // at once. Called once, on the run loop's thread.
  void deliverTo(RunLoop& runLoop, Handler handler);

 private:
  SingleInstanceListener(std::string socketPath, int lockDescriptor, int listenDescriptor, int stopReadDescriptor,
                         int stopWriteDescriptor);
  // A connection being read: the bytes so far and the time by which its message must be whole.
  struct Connection {
    int descriptor = -1;
    std::chrono::steady_clock::time_point deadline;
    std::string bytes;
    bool finished = false;
  };
  void acceptUntilStopped(RunLoop& runLoop, Handler handler);
  // A connection of this user, or none (another user's is closed at once).
  std::optional<Connection> acceptConnection();
  // Reads what arrived; false once the connection is done with (its message delivered and
  // answered, or refused, or closed by the peer).
  bool receiveFrom(Connection& connection, RunLoop& runLoop, const Handler& handler);

  std::string m_socketPath;
  int m_lockDescriptor;
  int m_listenDescriptor;
  int m_stopReadDescriptor;
  int m_stopWriteDescriptor;
  // Shared with the deliveries queued on the run loop, which check it there before handing over.
  std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
  std::thread m_acceptThread;
};

}  // namespace platform
