// The HTTP client's transfer thread: configuring each easy handle, driving the multi handle, and
// turning each finished transfer into one handler call on the main run loop.
#include "platform/HttpClientTransfers.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The one place a URL is written to the log: scheme, host and path only, since a query or user
// information may carry a token or a password.
std::string httpLoggableUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string result = "(unreadable URL)";
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* path = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &path, 0) == CURLUE_OK) {
      result = std::string(scheme) + "://" + host + path;
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(path);
  }
  curl_url_cleanup(parsed);
  return result;
}

std::string httpTrimmed(const std::string& text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

bool httpStartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](unsigned char a, unsigned char b) {
           return std::tolower(a) == std::tolower(b);
         });
}

// The server's message in a refusal, when it wrote one as short plain text; services that answer
// in a structured form read their message from the body themselves.
std::string httpServerMessage(const HttpResponse& answer) {
  constexpr std::size_t kLongestMessage = 1024;
  if (!httpStartsWithNoCase(answer.header("Content-Type"), "text/plain")) return {};
  std::string message = httpTrimmed(answer.body);
  return message.size() <= kLongestMessage ? message : std::string();
}

}  // namespace

struct HttpClient::Transfers::Transfer {
  HttpRequest request;
  SuccessHandler onSuccess;
  FailureHandler onFailure;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_mime* form = nullptr;
  HttpResponse response;
  bool bodyOverBound = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_mime_free(form);
    curl_slist_free_all(headerList);
  }

  static size_t receiveBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    if (transfer.response.body.size() + bytes > transfer.request.maxResponseBytes) {
      transfer.bodyOverBound = true;
      return 0;  // ends the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
  }

  static size_t receiveHeader(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer begins (after an interim "100 Continue"): only the final one's fields count.
      transfer.response.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      transfer.response.headers.emplace_back(httpTrimmed(line.substr(0, colon)), httpTrimmed(line.substr(colon + 1)));
    }
    return bytes;
  }
};

HttpClient::Transfers::Transfers(HttpClientOptions options, RunLoop& mainLoop)
    : m_options(std::move(options)),
      m_mainLoop(mainLoop),
      m_cancelled(std::make_shared<std::atomic<bool>>(false)),
      m_multi(curl_multi_init()) {
  m_thread = std::thread([this] { run(); });
}

HttpClient::Transfers::~Transfers() {
  m_cancelled->store(true);
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  curl_multi_wakeup(m_multi);
  m_thread.join();
  for (auto& [easy, transfer] : m_active) curl_multi_remove_handle(m_multi, easy);
  m_active.clear();
  m_queued.clear();
  curl_multi_cleanup(m_multi);
}

void HttpClient::Transfers::add(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->onSuccess = std::move(onSuccess);
  transfer->onFailure = std::move(onFailure);
  {
    std::lock_guard lock(m_mutex);
    m_queued.push_back(std::move(transfer));
  }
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

void HttpClient::Transfers::startQueued() {
  std::deque<std::unique_ptr<Transfer>> arrived;
  {
    std::lock_guard lock(m_mutex);
    arrived.swap(m_queued);
  }
  for (auto& transfer : arrived) {
    if (!configure(*transfer)) {
      HttpFailure failure;
      failure.message = "The request could not be prepared";
      ALGOTEST_LOG_ERROR("HTTP %s %s: %s", transfer->request.method.c_str(), httpLoggableUrl(transfer->request.url).c_str(),
                         failure.message.c_str());
      post(*transfer, &failure);
      continue;
    }
    CURL* easy = transfer->easy;
    curl_multi_add_handle(m_multi, easy);
    m_active.emplace(easy, std::move(transfer));
  }
}

bool HttpClient::Transfers::configure(Transfer& transfer) {
  const HttpRequest& request = transfer.request;
  CURL* easy = transfer.easy = curl_easy_init();
  if (!easy) return false;
  bool ok = true;
  const auto set = [&ok](CURLcode result) { ok = ok && result == CURLE_OK; };

  set(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https"));
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  // A connection of its own per request: libcurl sends a request again by itself when a reused
  // connection dies, and an upload that the server may already have taken must not go twice.
  set(curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L));
  set(curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
  if (!m_options.trustedCertificatesFile.empty()) {
    // Only the named file: the system's folder of certificates is left out too.
    set(curl_easy_setopt(easy, CURLOPT_CAINFO, m_options.trustedCertificatesFile.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr));
  }
  set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, m_options.connectTimeoutSeconds));
  set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, m_options.lowSpeedBytesPerSecond));
  set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, m_options.lowSpeedSeconds));
  // An announced length over the bound is refused before the body comes; the write callback
  // catches the rest (chunked answers).
  set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes)));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receiveBody));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
  set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::receiveHeader));
  set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer));

  for (const auto& [name, value] : request.headers) {
    const std::string field = name + ": " + value;
    curl_slist* extended = curl_slist_append(transfer.headerList, field.c_str());
    if (!extended) return false;
    transfer.headerList = extended;
  }
  set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList));

  if (!request.form.empty()) {
    transfer.form = curl_mime_init(easy);
    for (const HttpFormPart& part : request.form) {
      curl_mimepart* mimePart = curl_mime_addpart(transfer.form);
      if (!mimePart) return false;
      set(curl_mime_name(mimePart, part.name.c_str()));
      set(curl_mime_data(mimePart, part.data.data(), part.data.size()));
      if (!part.fileName.empty()) set(curl_mime_filename(mimePart, part.fileName.c_str()));
      if (!part.contentType.empty()) set(curl_mime_type(mimePart, part.contentType.c_str()));
    }
    set(curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer.form));
  } else if (request.method == "GET") {
    set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
  } else if (request.method == "HEAD") {
    set(curl_easy_setopt(easy, CURLOPT_NOBODY, 1L));
  } else {
    // The body stays in the request, which lives as long as the transfer.
    set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())));
    set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data()));
    if (request.method != "POST") set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
  }
  set(curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer));
  return ok;
}

void HttpClient::Transfers::complete(CURL* easy, CURLcode result) {
  curl_multi_remove_handle(m_multi, easy);
  const auto found = m_active.find(easy);
  if (found == m_active.end()) return;
  const std::unique_ptr<Transfer> transfer = std::move(found->second);
  m_active.erase(found);
  const std::string method = transfer->request.method;
  const std::string where = httpLoggableUrl(transfer->request.url);

  HttpFailure failure;
  if (result == CURLE_OK) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->response.status);
    if (transfer->response.status >= 200 && transfer->response.status < 300) {
      post(*transfer, nullptr);
      return;
    }
    failure.status = transfer->response.status;
    failure.message = httpServerMessage(transfer->response);
    failure.body = std::move(transfer->response.body);
  } else if (transfer->bodyOverBound || result == CURLE_FILESIZE_EXCEEDED) {
    failure.message = "The answer is larger than " + std::to_string(transfer->request.maxResponseBytes) + " bytes";
  } else {
    failure.message = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
  }
  // An answer's text stays out of the log: an error page may echo a token or a password.
  const std::string why = failure.isTransportFailure() ? failure.message : "HTTP " + std::to_string(failure.status);
  ALGOTEST_LOG_ERROR("HTTP %s %s failed: %s", method.c_str(), where.c_str(), why.c_str());
  post(*transfer, &failure);
}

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
        if (!cancelled->load() && onFailure) onFailure(failure);
      },
      false);
}

}  // namespace platform
