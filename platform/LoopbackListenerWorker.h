// The listener's thread: accepts connections on the loopback socket and reads one GET from each.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/LoopbackListener.h"

namespace platform {

// The request target of a GET whose request line and header fields are head; none for any other
// method, for a target that is not a path, or for a request line that is not one.
std::optional<std::string> loopbackGetTarget(std::string_view head);

// The page a browser shows once it has come back, around the text in the person's language.
std::string loopbackClosingPage(const std::string& text);

// Serves the listening socket until stopped. Owns the socket and closes it when it stops.
class LoopbackListener::Worker {
 public:
  using Deliver = std::function<void(std::string requestTarget)>;

  // Null, logged, when the wake-up descriptor or the thread cannot be made (the socket is then
  // closed). closingPage is the whole body of the answer to a GET of path.
  static std::unique_ptr<Worker> start(int listeningSocket, std::string path, std::string closingPage,
                                       LoopbackListenerLimits limits, Deliver deliver);
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Wakes the thread, joins it and closes every descriptor; stopping twice does nothing.
  void stop();

 private:
  struct Connection;

  Worker(int listeningSocket, int wakeDescriptor, std::string path, std::string closingPage,
         LoopbackListenerLimits limits, Deliver deliver);
  void run();
  // Reads what has arrived; true when the connection is done with (answered or dropped).
  bool readFrom(Connection& connection);
  void answer(const Connection& connection, std::string_view head);

  int m_listeningSocket;
  int m_wakeDescriptor;
  std::string m_path;
  std::string m_closingPage;
  LoopbackListenerLimits m_limits;
  Deliver m_deliver;
  std::thread m_thread;
};

}  // namespace platform
