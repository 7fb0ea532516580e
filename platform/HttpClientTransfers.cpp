// The HTTP client's transfer thread: driving the multi handle and turning each finished transfer
// into one handler call on the main run loop.
#include "platform/HttpClientTransfers.h"

#include "platform/RunLoop.h"

namespace platform {

// A request with the handlers that hear how it ended.
struct HttpClient::Transfers::Transfer : HttpTransfer {
  // The handlers are moved out of the transfer when its result is posted.
  Transfer(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure)
      : HttpTransfer(std::move(request)), onSuccess(std::move(onSuccess)), onFailure(std::move(onFailure)) {}

  SuccessHandler onSuccess;
  FailureHandler onFailure;
};

// The cancelled flag is shared with every posted closure, so it stays alive after this object is
// gone; the thread starts only once every other member is set.
HttpClient::Transfers::Transfers(HttpClientOptions options, RunLoop& mainLoop)
    : m_options(std::move(options)),
      m_mainLoop(mainLoop),
      m_cancelled(std::make_shared<std::atomic<bool>>(false)),
      m_multi(curl_multi_init()) {
  m_thread = std::thread([this] { run(); });
}

HttpClient::Transfers::~Transfers() {
  // The flag is set first so closures already queued on the main loop do nothing. The active
  // handles are removed only after join, since m_active belongs to the transfer thread.
  m_cancelled->store(true);
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  curl_multi_wakeup(m_multi);
  m_thread.join();
  for (auto& [easy, transfer] : m_active) curl_multi_remove_handle(m_multi, easy);
  m_active.clear();
  // Queued transfers that never started are dropped without their handlers running.
  m_queued.clear();
  curl_multi_cleanup(m_multi);
}

void HttpClient::Transfers::add(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure) {
  auto transfer = std::make_unique<Transfer>(std::move(request), std::move(onSuccess), std::move(onFailure));
  {
    std::lock_guard lock(m_mutex);
    m_queued.push_back(std::move(transfer));
  }
  // The wakeup lets the request start at once rather than after up to a second of polling.
  curl_multi_wakeup(m_multi);
}

void HttpClient::Transfers::run() {
  for (;;) {
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) return;
    }
    startQueued();
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
      if (message->msg == CURLMSG_DONE) complete(message->easy_handle, message->data.result);
    }
    // Woken early by add() and by the destructor.
    constexpr int kLongestWaitMs = 1000;
    curl_multi_poll(m_multi, nullptr, 0, kLongestWaitMs, nullptr);
  }
}

// The queue is swapped out under the lock so that prepare and the curl calls run without holding
// it. A transfer that cannot be prepared is posted as a failure and never joins the multi handle.
void HttpClient::Transfers::startQueued() {
  std::deque<std::unique_ptr<Transfer>> arrived;
  {
    std::lock_guard lock(m_mutex);
    arrived.swap(m_queued);
  }
  for (auto& transfer : arrived) {
    if (const auto failure = transfer->prepare(m_options)) {
      post(*transfer, &*failure);
      continue;
    }
    CURL* easy = transfer->easy;
    curl_multi_add_handle(m_multi, easy);
    m_active.emplace(easy, std::move(transfer));
  }
}

void HttpClient::Transfers::complete(CURL* easy, CURLcode result) {
  // The easy handle leaves the multi handle before the transfer, whose destructor cleans up the
  // handle, is destroyed at the end of this function.
  curl_multi_remove_handle(m_multi, easy);
  const auto found = m_active.find(easy);
  if (found == m_active.end()) return;
  const std::unique_ptr<Transfer> transfer = std::move(found->second);
  m_active.erase(found);
  const auto failure = transfer->finish(result);
  post(*transfer, failure ? &*failure : nullptr);
}

// The handler and the response are moved into the closure. The cancelled flag is read on the main
// thread when the closure runs, so destroying the client after posting still suppresses the
// handler.
void HttpClient::Transfers::post(Transfer& transfer, const HttpFailure* failure) {
  if (failure) {
    postFailure(std::move(transfer.onFailure), *failure);
    return;
  }
  m_mainLoop.performOnMainThread(
      [cancelled = m_cancelled, onSuccess = std::move(transfer.onSuccess), response = std::move(transfer.response)] {
        if (!cancelled->load() && onSuccess) onSuccess(response);
      },
      false);
}

void HttpClient::Transfers::postFailure(FailureHandler onFailure, HttpFailure failure) {
  m_mainLoop.performOnMainThread(
      [cancelled = m_cancelled, onFailure = std::move(onFailure), failure = std::move(failure)] {
        // An empty handler is skipped.
        if (!cancelled->load() && onFailure) onFailure(failure);
      },
      false);
}

}  // namespace platform
