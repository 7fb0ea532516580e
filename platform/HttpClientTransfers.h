// The HTTP client's transfer thread: one curl multi handle driving every request in flight.
#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpClientTransfer.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace platform {

// Owns the multi handle and the thread that drives it. Requests arrive from any thread; each
// completed transfer's handler is posted to the main run loop, where it runs unless the client
// was destroyed meanwhile (the shared cancelled flag says so).
class HttpClient::Transfers {
 public:
  Transfers(HttpClientOptions options, RunLoop& mainLoop);
  // Ends the thread and drops the requests in flight without running their handlers.
  ~Transfers();
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  void add(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure);
  // Queues the handler's call on the main run loop, as a finished transfer's would be.
  void postFailure(FailureHandler onFailure, HttpFailure failure);

 private:
  struct Transfer;

  void run();
  void startQueued();
  void complete(CURL* easy, CURLcode result);
  void post(Transfer& transfer, const HttpFailure* failure);

  const HttpClientOptions m_options;
  RunLoop& m_mainLoop;
  const std::shared_ptr<std::atomic<bool>> m_cancelled;
  CURLM* m_multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> m_active;  // the transfer thread's alone

  std::mutex m_mutex;
  std::deque<std::unique_ptr<Transfer>> m_queued;  // guarded by m_mutex
  bool m_stopping = false;                         // guarded by m_mutex
  std::thread m_thread;
};

}  // namespace platform
