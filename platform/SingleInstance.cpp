// The per-user socket of the running instance: the private folder, the lock, the framing and the peer check.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

constexpr char KSocketName[] = "mendora.socket";
constexpr char KTaken = 'k';
// How long either side waits for the other's next bytes before giving up on the connection.
constexpr int KPeerTimeoutMilliseconds = 3000;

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

int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Waits for descriptor to become ready for events; false on timeout, on an error, or when the
// stop descriptor (when given) becomes readable first.
bool waitFor(int descriptor, short events, int stopDescriptor) {
  std::array<pollfd, 2> watched{{{descriptor, events, 0}, {stopDescriptor, POLLIN, 0}}};
  const nfds_t count = stopDescriptor >= 0 ? 2 : 1;
  for (;;) {
    const int ready = ::poll(watched.data(), count, KPeerTimeoutMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (count == 2 && watched[1].revents != 0)) return false;
    return (watched[0].revents & events) != 0;
  }
}

bool readExactly(int descriptor, char* bytes, size_t size, int stopDescriptor) {
  size_t done = 0;
  while (done < size) {
    if (!waitFor(descriptor, POLLIN, stopDescriptor)) return false;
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
    if (!waitFor(descriptor, POLLOUT, -1)) return false;
    const ssize_t count = ::send(descriptor, bytes + done, size - done, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

std::array<char, 4> lengthHeader(uint32_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
          static_cast<char>(length)};
}

uint32_t lengthFromHeader(const std::array<char, 4>& header) {
  uint32_t length = 0;
  for (const char byte : header) length = (length << 8) | static_cast<unsigned char>(byte);
  return length;
}

// A file left at the socket's path: a socket of an instance that ended is replaced, anything
// else is not ours to delete.
bool removeStaleSocket(const std::string& socketPath) {
  struct stat status {};
  if (::lstat(socketPath.c_str(), &status) != 0) return errno == ENOENT;
  if (!S_ISSOCK(status.st_mode)) {
    ALGOTEST_LOG_ERROR("%s is in the way of the instance socket and is not a socket", socketPath.c_str());
    return false;
  }
  if (::unlink(socketPath.c_str()) == 0) return true;
  ALGOTEST_LOG_ERROR("cannot remove the stale socket %s: %s", socketPath.c_str(), std::strerror(errno));
  return false;
}

}  // namespace

bool isPrivateFolder(const std::string& path, uid_t owner) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  return status.st_uid == owner && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string runtimeFolder() {
  const uid_t user = ::geteuid();
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    folder = runtime;
  } else {
    std::error_code error;
    folder = (std::filesystem::temp_directory_path(error) / ("mendora-" + std::to_string(user))).string();
    if (error) folder = "/tmp/mendora-" + std::to_string(user);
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

std::string singleInstanceSocketPath() {
  const std::string folder = runtimeFolder();
  return folder.empty() ? std::string() : folder + "/" + KSocketName;
}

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
  if (::connect(connection, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0) {
    const auto header = lengthHeader(static_cast<uint32_t>(message.size()));
    char answer = 0;
    taken = writeExactly(connection, header.data(), header.size()) &&
            writeExactly(connection, message.data(), message.size()) &&
            readExactly(connection, &answer, 1, -1) && answer == KTaken;
  }
  ::close(connection);
  return taken;
}

std::unique_ptr<SingleInstanceListener> SingleInstanceListener::listen(const std::string& socketPath) {
  const auto address = socketAddress(socketPath);
  if (!address) return nullptr;
  const std::string lockPath = socketPath + ".lock";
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
  if (listening >= 0 && removeStaleSocket(socketPath) &&
      ::bind(listening, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0 &&
      ::listen(listening, 16) == 0 && ::pipe2(stopPipe.data(), O_CLOEXEC) == 0) {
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

SingleInstanceListener::~SingleInstanceListener() {
  *m_alive = false;
  if (m_acceptThread.joinable()) {
    const char stop = 0;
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

void SingleInstanceListener::deliverTo(RunLoop& runLoop, Handler handler) {
  if (m_acceptThread.joinable()) {
    ALGOTEST_LOG_ERROR("the instance socket already delivers its messages");
    std::abort();
  }
  m_acceptThread = std::thread([this, &runLoop, handler = std::move(handler)] { acceptUntilStopped(runLoop, handler); });
}

void SingleInstanceListener::acceptUntilStopped(RunLoop& runLoop, Handler handler) {
  std::array<pollfd, 2> watched{{{m_listenDescriptor, POLLIN, 0}, {m_stopReadDescriptor, POLLIN, 0}}};
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("waiting on the instance socket failed: %s", std::strerror(errno));
      return;
    }
    if (watched[1].revents != 0) return;
    const int connection = ::accept4(m_listenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    receiveFrom(connection, runLoop, handler);
    ::close(connection);
  }
}

void SingleInstanceListener::receiveFrom(int connection, RunLoop& runLoop, const Handler& handler) {
  ucred peer{};
  socklen_t peerSize = sizeof(peer);
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::geteuid()) {
    ALGOTEST_LOG_ERROR("ignored a connection to the instance socket from user %u", static_cast<unsigned>(peer.uid));
    return;
  }
  std::array<char, 4> header{};
  if (!readExactly(connection, header.data(), header.size(), m_stopReadDescriptor)) return;
  const uint32_t length = lengthFromHeader(header);
  if (length > KMaxHandOverMessageSize) {
    ALGOTEST_LOG_ERROR("ignored a hand-over message of %u bytes, over the limit of %zu", length,
                       KMaxHandOverMessageSize);
    return;
  }
  std::string message(length, '\0');
  if (!readExactly(connection, message.data(), length, m_stopReadDescriptor)) {
    ALGOTEST_LOG_ERROR("a hand-over message ended before its %u bytes", length);
    return;
  }
  runLoop.performOnMainThread(
      [alive = m_alive, handler, message = std::move(message)] {
        if (*alive) handler(message);
      },
      false);
  writeExactly(connection, &KTaken, 1);
}

}  // namespace platform
