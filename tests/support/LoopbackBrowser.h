// A browser's visit to a loopback listener, for the web sign-in tests: one request, its answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

// Sends bytes to 127.0.0.1:port and reads until the listener closes the connection: the answer,
// possibly empty (dropped unanswered); none when the connection is refused.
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
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(got));
  ::close(socket);
  return answer;
}

// A browser's GET of the target (path and query, as a redirect gives it).
inline std::optional<std::string> loopbackGet(uint16_t port, const std::string& target) {
  return loopbackExchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nUser-Agent: test-browser\r\n\r\n");
}

}  // namespace testsupport
