// A browser's visit to a loopback listener, for the web sign-in tests: one request, its answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// How long a listener may keep the connection open without a byte on an idle machine.
constexpr std::chrono::seconds KLoopbackAnswerWait{30};

// Sends bytes to 127.0.0.1:port and reads until the listener closes the connection: the answer,
// possibly empty (dropped unanswered); none when the connection is refused, or when the listener
// keeps it open without a byte for longer than the wait, stretched by the machine's load.
inline std::optional<std::string> loopbackExchange(uint16_t port, const std::string& bytes) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket);
    return std::nullopt;
  }
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t written = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (written <= 0) break;
    sent += static_cast<size_t>(written);
  }
  // A listener that neither answers nor closes fails the exchange instead of holding the test.
  const auto wait = std::chrono::duration<double>(KLoopbackAnswerWait) * testsupport::loadPerCore();
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(wait.count());
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string answer;
  char buffer[4096];
  ssize_t got;
  while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(got));
  const bool stalled = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  ::close(socket);
  if (stalled) {
    std::fprintf(stderr, "the loopback listener sent nothing for %.0f s and kept the connection open\n", wait.count());
    return std::nullopt;
  }
  return answer;
}

// A browser's GET of the target (path and query, as a redirect gives it).
inline std::optional<std::string> loopbackGet(uint16_t port, const std::string& target) {
  return loopbackExchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nUser-Agent: test-browser\r\n\r\n");
}

}  // namespace testsupport
