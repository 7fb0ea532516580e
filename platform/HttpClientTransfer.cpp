// One HTTP exchange on one curl easy handle: configuring it, taking in the answer, and turning
// the ended transfer into a success or a logged failure.
#include "platform/HttpClientTransfer.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/HttpClientSecrets.h"
#include "platform/SecretMasking.h"

#include <algorithm>
#include <cctype>
#include <mutex>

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
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// The server's message in a refusal, when it wrote one as plain text, as a short reason with its
// secrets masked (a refusal may echo a token); services that answer in a structured form read
// their message from the body themselves.
std::string httpServerMessage(const HttpResponse& answer, const SecretValues& sent) {
  if (!httpStartsWithNoCase(answer.header("Content-Type"), "text/plain")) return {};
  return shortReason(sent.masked(answer.body));
}

}  // namespace

void startCurlOnce() {
  // libcurl's global set-up must happen once, before any transfer runs on any thread.
  static std::once_flag curlStarted;
  std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpTransfer::HttpTransfer(HttpRequest request) : request(std::move(request)) {}

HttpTransfer::~HttpTransfer() {
  if (easy) curl_easy_cleanup(easy);
  curl_mime_free(m_form);
  curl_slist_free_all(m_headerList);
}

std::optional<HttpFailure> HttpTransfer::prepare(const HttpClientOptions& options) {
  if (configure(options)) return std::nullopt;
  HttpFailure failure;
  failure.message = "The request could not be prepared";
  log(httpRequestSecrets(request), ": " + failure.message);
  return failure;
}

bool HttpTransfer::configure(const HttpClientOptions& options) {
  CURL* easy = this->easy = curl_easy_init();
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
  if (!options.trustedCertificatesFile.empty()) {
    // Only the named file: the system's folder of certificates is left out too.
    set(curl_easy_setopt(easy, CURLOPT_CAINFO, options.trustedCertificatesFile.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr));
  }
  set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds));
  if (options.totalTimeoutSeconds > 0) set(curl_easy_setopt(easy, CURLOPT_TIMEOUT, options.totalTimeoutSeconds));
  set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond));
  set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds));
  // An announced length over the bound is refused before the body comes; the write callback
  // catches the rest (chunked answers).
  set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes)));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::receiveBody));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
  set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::receiveHeader));
  set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this));

  for (const auto& [name, value] : request.headers) {
    const std::string field = name + ": " + value;
    curl_slist* extended = curl_slist_append(m_headerList, field.c_str());
    if (!extended) return false;
    m_headerList = extended;
  }
  set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headerList));

  if (!request.form.empty()) {
    m_form = curl_mime_init(easy);
    for (const HttpFormPart& part : request.form) {
      curl_mimepart* mimePart = curl_mime_addpart(m_form);
      if (!mimePart) return false;
      set(curl_mime_name(mimePart, part.name.c_str()));
      set(curl_mime_data(mimePart, part.data.data(), part.data.size()));
      if (!part.fileName.empty()) set(curl_mime_filename(mimePart, part.fileName.c_str()));
      if (!part.contentType.empty()) set(curl_mime_type(mimePart, part.contentType.c_str()));
    }
    set(curl_easy_setopt(easy, CURLOPT_MIMEPOST, m_form));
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
  set(curl_easy_setopt(easy, CURLOPT_PRIVATE, this));
  return ok;
}

std::optional<HttpFailure> HttpTransfer::finish(CURLcode result) {
  if (result == CURLE_OK) {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (response.status >= 200 && response.status < 300) return std::nullopt;
  }
  // Found only once the transfer failed: a success shows no text of its own.
  const SecretValues sent = httpRequestSecrets(request);
  HttpFailure failure;
  if (result == CURLE_OK) {
    failure.status = response.status;
    failure.message = httpServerMessage(response, sent);
    failure.body = sent.masked(response.body);
  } else if (m_bodyOverBound || result == CURLE_FILESIZE_EXCEEDED) {
    failure.message = "The answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
  } else {
    failure.message = shortReason(sent.masked(m_errorText[0] ? m_errorText : curl_easy_strerror(result)));
  }
  log(sent, " failed: " + failure.logDescription());
  return failure;
}

void HttpTransfer::log(const SecretValues& sent, const std::string& outcome) const {
  const std::string line = "HTTP " + request.method + " " + httpLoggableUrl(request.url) + outcome;
  ALGOTEST_LOG_ERROR("%s", sent.masked(line).c_str());
}

size_t HttpTransfer::receiveBody(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<HttpTransfer*>(context);
  const size_t bytes = size * count;
  if (transfer.response.body.size() + bytes > transfer.request.maxResponseBytes) {
    transfer.m_bodyOverBound = true;
    return 0;  // ends the transfer with a write error
  }
  transfer.response.body.append(data, bytes);
  return bytes;
}

size_t HttpTransfer::receiveHeader(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<HttpTransfer*>(context);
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

}  // namespace platform
