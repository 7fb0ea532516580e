// The per-user socket of the running instance: the private folder, the lock, the framing and the peer check.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

// The socket's file name inside the runtime folder; the lock file sits beside it under the same
// name with ".lock" appended (lockPathOf).
constexpr char KSocketName[] = "mendora.socket";
// The one byte the running instance writes back after it has queued a message for its main thread;
// handOverToRunningInstance counts a hand-over as taken only when exactly this byte comes back.
constexpr char KTaken = 'k';
// How long a start waits for each step of the running instance (the connection, each write, the
// answer), and how long the running instance gives one connection for its whole message.
constexpr int KPeerTimeoutMilliseconds = 3000;
// The pause between connect attempts while the listener's queue is full; at 20 ms within the 3000
// ms limit that allows about 150 attempts.
constexpr std::chrono::milliseconds KConnectRetryInterval{20};
// Connections served at once; more wait in the listen queue until one ends (at the latest when
// its time is up).
constexpr size_t KMaxOpenConnections = 32;
// The backlog given to listen(); a peer beyond it gets EAGAIN from its non-blocking connect, which
// connectWithin keeps retrying.
constexpr int KListenQueueLength = 16;

// The path must fit sun_path together with its terminating zero: with Linux's 108-byte sun_path, a
// 107-byte path fits and a 108-byte one is refused, as is an empty one.
std::optional<sockaddr_un> socketAddress(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) {
    ALGOTEST_LOG_ERROR("socket path of %zu bytes does not fit the %zu of a local socket address: %s",
                       socketPath.size(), sizeof(address.sun_path) - 1, socketPath.c_str());
    return std::nullopt;
  }
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  return address;
}

// Close-on-exec, so a process the instance starts does not inherit the socket.
int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Waits for descriptor to become ready for events; false on timeout or on an error.
bool waitFor(int descriptor, short events) {
  // Each call waits the full timeout afresh, and an interrupted poll restarts it, so a transfer
  // made of several chunks can take several timeouts in all. Readiness without any asked event
  // (POLLERR alone, say) returns false.
  pollfd watched{descriptor, events, 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, KPeerTimeoutMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (watched.revents & events) != 0;
  }
}

// End of stream before size bytes, an error or a timeout gives false, with bytes left partly
// filled.
bool readExactly(int descriptor, char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (!waitFor(descriptor, POLLIN)) return false;
    const ssize_t count = ::recv(descriptor, bytes + done, size - done, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

bool writeExactly(int descriptor, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (!waitFor(descriptor, POLLOUT)) return false;
    // MSG_NOSIGNAL: a peer that has closed makes send fail with EPIPE instead of raising SIGPIPE,
    // which would end the process.
    const ssize_t count = ::send(descriptor, bytes + done, size - done, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// Connects within KPeerTimeoutMilliseconds: a listener whose queue is full (it accepts nothing)
// must not hold a start forever. The socket stays non-blocking; every later wait is a poll.
bool connectWithin(int descriptor, const sockaddr_un& address) {
  // Non-blocking, so that connect returns EINPROGRESS or EAGAIN at once instead of waiting on a
  // listener that accepts nothing.
  if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK) != 0) return false;
  // The deadline bounds only the EAGAIN retries; an EINPROGRESS connect then gets a full poll
  // timeout of its own.
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(KPeerTimeoutMilliseconds);
  for (;;) {
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EINPROGRESS) {
      if (!waitFor(descriptor, POLLOUT)) return false;
      int failure = 0;
      socklen_t size = sizeof(failure);
      // Once a non-blocking connect is writable, SO_ERROR holds its outcome; being writable alone
      // does not mean it succeeded.
      return ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
    }
    // A local socket answers a full queue with EAGAIN at once: ask again until the time is up.
    if (errno != EAGAIN || std::chrono::steady_clock::now() >= giveUpAt) return false;
    std::this_thread::sleep_for(KConnectRetryInterval);
  }
}

// Big-endian: a length of 300 (0x12C) becomes the bytes 0, 0, 1, 44.
std::array<char, 4> lengthHeader(uint32_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
          static_cast<char>(length)};
}

uint32_t lengthFromHeader(const std::array<char, 4>& header) {
  uint32_t length = 0;
  // The unsigned char cast keeps a byte of 0x80 or more from sign-extending over the bits already
  // shifted in; the bytes 0, 0, 1, 44 give back 300.
  for (const char byte : header) length = (length << 8) | static_cast<unsigned char>(byte);
  return length;
}

std::string lockPathOf(const std::string& socketPath) { return socketPath + ".lock"; }

// A file left at the socket's path: a socket of an instance that ended is replaced, anything
// else is not ours to delete.
bool removeStaleSocket(const std::string& socketPath) {
  struct stat status {};
  // lstat sees a symbolic link at the path as itself instead of following it; nothing at the path
  // (ENOENT) leaves it free and counts as success.
  if (::lstat(socketPath.c_str(), &status) != 0) return errno == ENOENT;
  if (!S_ISSOCK(status.st_mode)) {
    ALGOTEST_LOG_ERROR("%s is in the way of the instance socket and is not a socket", socketPath.c_str());
    return false;
  }
  // Called only while holding the instance lock, so the socket removed cannot be the socket of an
  // instance still running.
  if (::unlink(socketPath.c_str()) == 0) return true;
  ALGOTEST_LOG_ERROR("cannot remove the stale socket %s: %s", socketPath.c_str(), std::strerror(errno));
  return false;
}

}  // namespace

// lstat makes a symbolic link to a folder fail S_ISDIR. The folder must be the owner's, with no
// group or other permission bits: 0700 passes, 0750 fails.
bool isPrivateFolder(const std::string& path, uid_t owner) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  return status.st_uid == owner && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string runtimeFolder() {
  const uid_t user = ::geteuid();
  std::string folder;
  // Only an absolute XDG_RUNTIME_DIR is used; an unset or relative one falls back to a per-user
  // folder in the temporary directory.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    folder = runtime;
  } else {
    std::error_code error;
    folder = (std::filesystem::temp_directory_path(error) / ("mendora-" + std::to_string(user))).string();
    // temp_directory_path reports an error when its path is no folder; /tmp is then used.
    if (error) folder = "/tmp/mendora-" + std::to_string(user);
    // An existing folder (EEXIST) is accepted here and judged by the check below, since it may
    // belong to another user or be open to others.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      ALGOTEST_LOG_ERROR("cannot make the runtime folder %s: %s", folder.c_str(), std::strerror(errno));
      return {};
    }
  }
  if (!isPrivateFolder(folder, user)) {
    ALGOTEST_LOG_ERROR("the runtime folder %s is not a folder of user %u closed to others: not used", folder.c_str(),
                       static_cast<unsigned>(user));
    return {};
  }
  return folder;
}

// An empty path means no usable folder; socketAddress refuses an empty path, so nothing connects
// or listens.
std::string singleInstanceSocketPath() {
  const std::string folder = runtimeFolder();
  return folder.empty() ? std::string() : folder + "/" + KSocketName;
}

// Sends one frame, a four-byte length then the message, and returns true only when the instance
// answers KTaken. The size check matches the listener's own limit, so a message that would be
// refused there is never sent.
bool handOverToRunningInstance(const std::string& socketPath, const std::string& message) {
  if (message.size() > KMaxHandOverMessageSize) {
    ALGOTEST_LOG_ERROR("a hand-over message of %zu bytes is over the limit of %zu", message.size(),
                       KMaxHandOverMessageSize);
    return false;
  }
  const auto address = socketAddress(socketPath);
  if (!address) return false;
  const int connection = newSocket();
  if (connection < 0) return false;
  bool taken = false;
  // No socket, or one nobody listens on any more (ECONNREFUSED): no running instance.
  if (connectWithin(connection, *address)) {
    const auto header = lengthHeader(static_cast<uint32_t>(message.size()));
    char answer = 0;
    taken = writeExactly(connection, header.data(), header.size()) &&
            writeExactly(connection, message.data(), message.size()) &&
            readExactly(connection, &answer, 1) && answer == KTaken;
  }
  ::close(connection);
  return taken;
}

// Tests for a running instance without taking the lock: a shared non-blocking flock fails with
// EWOULDBLOCK only while another descriptor holds the exclusive lock, and closing releases any
// shared lock it did get. A missing lock file counts as not held.
bool instanceLockIsHeld(const std::string& socketPath) {
  const int lock = ::open(lockPathOf(socketPath).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (lock < 0) return false;
  const bool held = ::flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(lock);
  return held;
}

// The exclusive lock comes before removing a stale socket and binding, so of two instances
// starting together only one binds; the other gets nullptr. The locked descriptor stays open in
// the listener for its whole life.
std::unique_ptr<SingleInstanceListener> SingleInstanceListener::listen(const std::string& socketPath) {
  const auto address = socketAddress(socketPath);
  if (!address) return nullptr;
  const std::string lockPath = lockPathOf(socketPath);
  // O_NOFOLLOW makes open fail on a symbolic link at the lock path instead of following it.
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) {
    ALGOTEST_LOG_ERROR("cannot open the instance lock %s: %s", lockPath.c_str(), std::strerror(errno));
    return nullptr;
  }
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {  // another instance is running
    ::close(lock);
    return nullptr;
  }
  const int listening = newSocket();
  std::array<int, 2> stopPipe{-1, -1};
  // The stop pipe gives the destructor a way to wake the accept thread out of its poll.
  if (listening >= 0 && removeStaleSocket(socketPath) &&
      ::bind(listening, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0 &&
      ::listen(listening, KListenQueueLength) == 0 && ::pipe2(stopPipe.data(), O_CLOEXEC) == 0) {
    return std::unique_ptr<SingleInstanceListener>(
        new SingleInstanceListener(socketPath, lock, listening, stopPipe[0], stopPipe[1]));
  }
  ALGOTEST_LOG_ERROR("cannot listen on the instance socket %s: %s", socketPath.c_str(), std::strerror(errno));
  if (listening >= 0) ::close(listening);
  ::close(lock);
  return nullptr;
}

SingleInstanceListener::SingleInstanceListener(std::string socketPath, int lockDescriptor, int listenDescriptor,
                                               int stopReadDescriptor, int stopWriteDescriptor)
    : m_socketPath(std::move(socketPath)),
      m_lockDescriptor(lockDescriptor),
      m_listenDescriptor(listenDescriptor),
      m_stopReadDescriptor(stopReadDescriptor),
      m_stopWriteDescriptor(stopWriteDescriptor) {}

// Clearing m_alive first makes deliveries already queued on the run loop do nothing; the thread is
// then woken and joined before the descriptors it polls are closed.
SingleInstanceListener::~SingleInstanceListener() {
  *m_alive = false;
  if (m_acceptThread.joinable()) {
    const char stop = 0;
    // Any byte makes the pipe readable, which ends the accept loop at its next poll.
    while (::write(m_stopWriteDescriptor, &stop, 1) < 0 && errno == EINTR) {
    }
    m_acceptThread.join();
  }
  // The socket goes while the lock is still held, so that no new instance's socket is removed.
  // The lock file stays: removing it would let two instances lock two different files.
  ::unlink(m_socketPath.c_str());
  ::close(m_listenDescriptor);
  ::close(m_stopReadDescriptor);
  ::close(m_stopWriteDescriptor);
  ::close(m_lockDescriptor);
}

// May be called once; a second call aborts. runLoop is captured by reference and must outlive the
// listener.
void SingleInstanceListener::deliverTo(RunLoop& runLoop, Handler handler) {
  if (m_acceptThread.joinable()) {
    ALGOTEST_LOG_ERROR("the instance socket already delivers its messages");
    std::abort();
  }
  m_acceptThread = std::thread([this, &runLoop, handler = std::move(handler)] { acceptUntilStopped(runLoop, handler); });
}

// One thread serves every connection through poll: each Connection gathers bytes over several
// reads until a whole frame arrives, the peer closes or its deadline passes.
void SingleInstanceListener::acceptUntilStopped(RunLoop& runLoop, Handler handler) {
  std::vector<Connection> connections;
  for (;;) {
    // The stop pipe, the listening socket while there is room, then one entry per connection.
    std::vector<pollfd> watched{{m_stopReadDescriptor, POLLIN, 0}};
    // With KMaxOpenConnections open, the listening socket is left out of the poll, so further
    // peers wait in the kernel's queue.
    const bool room = connections.size() < KMaxOpenConnections;
    if (room) watched.push_back({m_listenDescriptor, POLLIN, 0});
    const size_t firstConnection = watched.size();
    for (const Connection& connection : connections) watched.push_back({connection.descriptor, POLLIN, 0});
    // Woken by the earliest deadline at the latest; with no connection, only by new ones.
    int timeout = -1;
    if (!connections.empty()) {
      auto earliest = connections.front().deadline;
      for (const Connection& connection : connections) earliest = std::min(earliest, connection.deadline);
      // Rounding up keeps a deadline 0.4 ms away from giving a zero timeout that would spin; a
      // deadline already past gives 0, and the sweep below closes that connection.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(earliest - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    if (::poll(watched.data(), watched.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("waiting on the instance socket failed: %s", std::strerror(errno));
      break;
    }
    // Any event on the stop pipe ends the loop, even with data still waiting on connections.
    if (watched[0].revents != 0) break;
    for (size_t index = 0; index < connections.size(); ++index) {
      // receiveFrom returns false once a connection is done, whether its message was delivered or
      // refused.
      if (watched[firstConnection + index].revents != 0 && !receiveFrom(connections[index], runLoop, handler))
        connections[index].finished = true;
    }
    const auto checked = std::chrono::steady_clock::now();
    // Closes connections that are finished or past their deadline; one past its deadline without a
    // delivered message is logged.
    std::erase_if(connections, [checked](const Connection& connection) {
      if (!connection.finished && checked < connection.deadline) return false;
      if (!connection.finished) ALGOTEST_LOG_ERROR("a hand-over connection sent no complete message in time");
      ::close(connection.descriptor);
      return true;
    });
    // watched[1] is the listening socket only when room held when the poll set was built.
    if (room && (watched[1].revents & POLLIN) != 0) {
      if (std::optional<Connection> accepted = acceptConnection()) connections.push_back(*accepted);
    }
  }
  for (const Connection& connection : connections) ::close(connection.descriptor);
}

std::optional<SingleInstanceListener::Connection> SingleInstanceListener::acceptConnection() {
  // SOCK_NONBLOCK keeps recv in receiveFrom from blocking the one thread that serves every
  // connection.
  const int descriptor = ::accept4(m_listenDescriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  ucred peer{};
  socklen_t peerSize = sizeof(peer);
  // The kernel's record of the connecting process's credentials decides: only the same effective
  // user is served.
  if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::geteuid()) {
    ALGOTEST_LOG_ERROR("ignored a connection to the instance socket from user %u", static_cast<unsigned>(peer.uid));
    ::close(descriptor);
    return std::nullopt;
  }
  Connection connection;
  connection.descriptor = descriptor;
  // The deadline covers the whole message, counted from acceptance.
  connection.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(KPeerTimeoutMilliseconds);
  return connection;
}

// Reads one chunk per readiness; true keeps the connection for more, false closes it. A frame of
// length 10 that arrives as 6 and then 8 bytes gives true after 6 (under 14), then delivers when
// 14 are in.
bool SingleInstanceListener::receiveFrom(Connection& connection, RunLoop& runLoop, const Handler& handler) {
  char chunk[4096];
  const ssize_t count = ::recv(connection.descriptor, chunk, sizeof chunk, 0);
  // EAGAIN means spurious readiness: the connection stays open.
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) {
    // A peer that closes before sending anything is not logged; one that stops inside a frame is.
    if (!connection.bytes.empty()) ALGOTEST_LOG_ERROR("a hand-over message ended early");
    return false;
  }
  connection.bytes.append(chunk, static_cast<size_t>(count));
  constexpr size_t KHeaderSize = 4;
  if (connection.bytes.size() < KHeaderSize) return true;
  std::array<char, KHeaderSize> header{};
  std::copy_n(connection.bytes.begin(), KHeaderSize, header.begin());
  const uint32_t length = lengthFromHeader(header);
  if (length > KMaxHandOverMessageSize) {
    ALGOTEST_LOG_ERROR("ignored a hand-over message of %u bytes, over the limit of %zu", length,
                       KMaxHandOverMessageSize);
    return false;
  }
  if (connection.bytes.size() < KHeaderSize + length) return true;
  // A connection carries exactly one frame; bytes beyond it refuse the whole message.
  if (connection.bytes.size() > KHeaderSize + length) {
    ALGOTEST_LOG_ERROR("ignored a hand-over message followed by more bytes than its length says");
    return false;
  }
  // The message is copied into the task, and the shared m_alive makes a task that runs after the
  // listener is gone do nothing.
  runLoop.performOnMainThread(
      [alive = m_alive, handler, message = connection.bytes.substr(KHeaderSize)] {
        if (*alive) handler(message);
      },
      false);
  // One byte into an empty socket buffer: it goes at once.
  writeExactly(connection.descriptor, &KTaken, 1);
  return false;
}

}  // namespace platform
