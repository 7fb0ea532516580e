// Waits on the loopback interface for the person's browser to come back from a web sign-in.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class RunLoop;

// How much a request may send, and how long it may take to send it, before it is dropped.
struct LoopbackListenerLimits {
  std::size_t maxRequestBytes = 8 * 1024;  // request line and header fields together
  std::chrono::milliseconds timeLimit{5000};
};

// A TCP listener bound to 127.0.0.1 alone, with a thread of its own. The sign-in page sends the
// browser to "http://127.0.0.1:<port><path>…"; every connection may carry one GET, whose request
// line and header fields must arrive within the limits or the connection is dropped unanswered.
// A GET for the sign-in's path is answered with a fixed page that echoes nothing of the request,
// and its request target (path and query, as sent) goes to the main run loop, where the handler
// runs; a GET for any other path is answered "not found" and goes nowhere.
//
// Any program of the machine can connect, so what arrives is only a claim: the handler decides
// whether the target belongs to its sign-in. The listener holds its owner weakly: a target queued
// for the main run loop is dropped when the listener is closed or destroyed before it runs, so the
// owner may close or destroy the listener (and itself) from inside the handler. Open, close and
// destroy it on the main thread; the main run loop must outlive it.
class LoopbackListener {
 public:
  using TargetHandler = std::function<void(const std::string& requestTarget)>;

  // Listens on port (0: one the system picks) for GETs of path; null, logged, when the socket or
  // the thread cannot be made (for a given port: most often because another program holds it).
  static std::unique_ptr<LoopbackListener> open(const std::string& path, TargetHandler handler, uint16_t port = 0,
                                                LoopbackListenerLimits limits = {});
  // Closes as close() does.
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  uint16_t port() const { return m_port; }
  // Stops listening (later connections are refused), drops the connections being read, forgets
  // the targets not yet handled and joins the thread. Closing twice does nothing.
  void close();

 private:
  class Worker;
  struct Delivery;

  LoopbackListener(uint16_t port, std::shared_ptr<Delivery> delivery, std::unique_ptr<Worker> worker);

  uint16_t m_port;
  // The only strong reference: the queued targets hold it weakly.
  std::shared_ptr<Delivery> m_delivery;
  std::unique_ptr<Worker> m_worker;
};

// The text of the page a browser shows once it has come back to the listener: the key of its
// strings-table entry, and its English.
extern const char KLoopbackClosingPageText[];

}  // namespace platform
