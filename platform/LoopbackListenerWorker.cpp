// The listener's thread: one poll loop over the listening socket, the connections being read and
// a wake-up descriptor, so that a silent connection never holds up the browser's.
#include "platform/LoopbackListenerWorker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "algotest/algotest/algotest_log.h"

namespace platform {
namespace {

using LoopbackClock = std::chrono::steady_clock;

// Connections read at once; more wait in the listen queue until one is done with.
constexpr std::size_t KLoopbackMaxOpenConnections = 16;

constexpr char KLoopbackNotFoundPage[] = "Not found.\n";

// Builds a whole HTTP/1.1 response. Content-Length is the body's byte count, so "Not found.\n"
// gives 11. No-store keeps the browser from storing the answer, and Connection: close matches the
// one request each connection carries.
std::string loopbackAnswer(const char* statusLine, const char* contentType, std::string_view body) {
  std::string answer = std::string("HTTP/1.1 ") + statusLine + "\r\nContent-Type: " + contentType +
                       "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  answer.append(body);
  return answer;
}

// Where the request line and header fields end (after the empty line); npos while they go on.
std::size_t loopbackHeadEnd(std::string_view received) {
  // Both endings are searched because a client may end lines with a bare LF, and the earlier one
  // wins. For "GET / HTTP/1.1\r\n\r\n", crlf is 14 and lf is npos, so the head ends at 18, the
  // whole text.
  const std::size_t crlf = received.find("\r\n\r\n");
  const std::size_t lf = received.find("\n\n");
  if (crlf == std::string_view::npos && lf == std::string_view::npos) return std::string_view::npos;
  if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) return crlf + 4;
  return lf + 2;
}

// Only printable ASCII other than space passes. Control bytes, spaces, DEL and bytes above 0x7e
// all refuse the target.
bool isLoopbackTargetCharacter(char character) {
  const auto byte = static_cast<unsigned char>(character);
  return byte > 0x20 && byte < 0x7f;
}

}  // namespace

const char KLoopbackClosingPageText[] = "You can close this page and return to Mendora.";

// Wraps the text, which the caller reads from the strings table, in a minimal HTML page declared
// UTF-8.
std::string loopbackClosingPage(const std::string& text) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Mendora</title></head><body><p>" + text +
         "</p></body></html>\n";
}

// Only the request line is read: the first line, without a trailing CR. The first and last spaces
// split it into method, target and version. "GET /cb?code=x HTTP/1.1" gives the target
// "/cb?code=x". A line with one space has firstSpace equal to lastSpace and is refused. A space
// inside the target stays in the middle part and fails the character check.
std::optional<std::string> loopbackGetTarget(std::string_view head) {
  std::string_view line = head.substr(0, head.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t firstSpace = line.find(' ');
  const std::size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return std::nullopt;
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  if (method != "GET" || !version.starts_with("HTTP/1.")) return std::nullopt;
  if (target.empty() || target.front() != '/' ||
      !std::all_of(target.begin(), target.end(), isLoopbackTargetCharacter)) {
    return std::nullopt;
  }
  return std::string(target);
}

// socket becomes -1 once the connection is finished, which marks it for removal. deadline is fixed
// at accept. received never grows beyond maxRequestBytes.
struct LoopbackListener::Worker::Connection {
  int socket;
  LoopbackClock::time_point deadline;
  std::string received;
};

std::unique_ptr<LoopbackListener::Worker> LoopbackListener::Worker::start(int listeningSocket, std::string path,
                                                                          std::string closingPage,
                                                                          LoopbackListenerLimits limits,
                                                                          Deliver deliver) {
  // stop writes to this non-blocking eventfd, and the write wakes the poll in run.
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ALGOTEST_LOG_ERROR("loopback listener: no wake-up descriptor: %s", std::strerror(errno));
    ::close(listeningSocket);
    return nullptr;
  }
  // The worker is made before its thread. If the thread cannot start, the destructor's stop finds
  // nothing to join and closes both descriptors.
  std::unique_ptr<Worker> worker(new Worker(listeningSocket, wake, std::move(path), std::move(closingPage), limits, std::move(deliver)));
  try {
    // The raw pointer stays valid for the whole run, because stop joins the thread before the
    // Worker is destroyed.
    worker->m_thread = std::thread([raw = worker.get()] { raw->run(); });
  } catch (const std::system_error& error) {
    ALGOTEST_LOG_ERROR("loopback listener: no thread: %s", error.what());
    return nullptr;  // the destructor closes both descriptors
  }
  return worker;
}

LoopbackListener::Worker::Worker(int listeningSocket, int wakeDescriptor, std::string path, std::string closingPage,
                                 LoopbackListenerLimits limits, Deliver deliver)
    : m_listeningSocket(listeningSocket),
      m_wakeDescriptor(wakeDescriptor),
      m_path(std::move(path)),
      m_closingPage(std::move(closingPage)),
      m_limits(limits),
      m_deliver(std::move(deliver)) {}

LoopbackListener::Worker::~Worker() { stop(); }

void LoopbackListener::Worker::stop() {
  if (m_thread.joinable()) {
    const uint64_t one = 1;
    if (::write(m_wakeDescriptor, &one, sizeof(one)) != sizeof(one)) {
      ALGOTEST_LOG_ERROR("loopback listener: cannot wake its thread: %s", std::strerror(errno));
    }
    m_thread.join();
  }
  // Both descriptors are set to -1 afterwards, so a second stop (close, then the destructor) joins
  // nothing and closes nothing.
  if (m_listeningSocket >= 0) ::close(m_listeningSocket);
  if (m_wakeDescriptor >= 0) ::close(m_wakeDescriptor);
  m_listeningSocket = m_wakeDescriptor = -1;
}

void LoopbackListener::Worker::run() {
  std::vector<Connection> connections;
  std::vector<pollfd> watched;
  for (;;) {
    // The watched array is rebuilt on every pass. Index 0 is always the wake descriptor. Index 1
    // is the listening socket, but only while fewer than 16 connections are open. The connections
    // follow in order, and firstConnection depends on this layout.
    watched.assign({{m_wakeDescriptor, POLLIN, 0}});
    const bool accepting = connections.size() < KLoopbackMaxOpenConnections;
    if (accepting) watched.push_back({m_listeningSocket, POLLIN, 0});
    // The timeout is the nearest deadline in whole milliseconds, rounded up, or -1 (wait forever)
    // when no connection is open. Deadlines 1.2 s and 0.4003 s away give 1200 and 401, so the
    // timeout is 401. A deadline already past counts as 0.
    int timeout = -1;
    const auto now = LoopbackClock::now();
    for (const Connection& connection : connections) {
      watched.push_back({connection.socket, POLLIN, 0});
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::max(connection.deadline - now, {}));
      timeout = timeout < 0 ? static_cast<int>(left.count()) : std::min(timeout, static_cast<int>(left.count()));
    }
    // An interrupted poll just goes round again.
    if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) {
      ALGOTEST_LOG_ERROR("loopback listener: poll failed, listening ends: %s", std::strerror(errno));
      break;
    }
    // Any event on the wake descriptor ends the loop.
    if (watched[0].revents != 0) break;
    const std::size_t firstConnection = accepting ? 2 : 1;
    // Read first, then drop what is done or late, then accept: the indices still match.
    for (std::size_t index = 0; index < connections.size(); ++index) {
      // A finished connection is closed and marked -1 rather than erased, so the indices into
      // watched stay right for the rest of this loop.
      if (watched[firstConnection + index].revents != 0 && readFrom(connections[index])) {
        ::close(connections[index].socket);
        connections[index].socket = -1;
      }
    }
    const auto afterReading = LoopbackClock::now();
    // Finished connections and those past their deadline go together. A late one is closed
    // unanswered, even if part of its request came.
    std::erase_if(connections, [afterReading](const Connection& connection) {
      if (connection.socket >= 0 && connection.deadline > afterReading) return false;
      if (connection.socket >= 0) ::close(connection.socket);  // too slow: dropped unanswered
      return true;
    });
    if (accepting && watched[1].revents != 0) {
      // At most one connection is accepted per pass. It is non-blocking, so recv never stalls the
      // thread. A failed accept is ignored, and the next pass polls again.
      const int socket = ::accept4(m_listeningSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      // The time limit runs from accept, so the whole head must arrive within it (5 s by default).
      if (socket >= 0) connections.push_back({socket, LoopbackClock::now() + m_limits.timeLimit, {}});
    }
  }
  // Only the connections are closed here; stop closes the other two descriptors.
  for (const Connection& connection : connections) ::close(connection.socket);
}

bool LoopbackListener::Worker::readFrom(Connection& connection) {
  // room is what is left under the limit. With a limit of 8192 and 8000 bytes received, room is
  // 192. It never underflows, because the connection is dropped once the limit is reached.
  const std::size_t room = m_limits.maxRequestBytes - connection.received.size();
  const std::size_t before = connection.received.size();
  // The string is grown for recv, then cut back to what arrived. After an error it returns to its
  // old size.
  connection.received.resize(before + room);
  const ssize_t count = ::recv(connection.socket, connection.received.data() + before, room, 0);
  connection.received.resize(before + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
  // A would-block or an interrupt keeps the connection open; any other error ends it.
  if (count < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
  if (count == 0) return true;  // the peer gave up before the request was whole
  const std::size_t headEnd = loopbackHeadEnd(connection.received);
  if (headEnd != std::string::npos) {
    answer(connection, std::string_view(connection.received).substr(0, headEnd));
    return true;
  }
  return connection.received.size() >= m_limits.maxRequestBytes;  // over the limit: dropped unanswered
}

void LoopbackListener::Worker::answer(const Connection& connection, std::string_view head) {
  const std::optional<std::string> target = loopbackGetTarget(head);
  if (!target) return;  // not a GET we can read: dropped unanswered
  std::string answer;
  // The query is ignored, so "/cb?code=1" is compared as "/cb". The match is exact, so "/cb/" or
  // "/cbx" is not found.
  if (std::string_view(*target).substr(0, target->find('?')) == m_path) {
    // Handed over before the answer goes out: once the browser shows the page, the target is
    // already queued for the main run loop.
    m_deliver(*target);
    answer = loopbackAnswer("200 OK", "text/html; charset=utf-8", m_closingPage);
  } else {
    answer = loopbackAnswer("404 Not Found", "text/plain; charset=utf-8", KLoopbackNotFoundPage);
  }
  // The answer fits an empty socket buffer; a peer that does not take it loses it.
  if (::send(connection.socket, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) {
    ALGOTEST_LOG_ERROR("loopback listener: answer not sent: %s", std::strerror(errno));
  }
  ::shutdown(connection.socket, SHUT_WR);
}

}  // namespace platform
