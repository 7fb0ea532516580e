// The HTTP client's public side: answers, failures, options, and the client over its transfers.
#include "platform/HttpClient.h"

#include "platform/HttpClientTransfer.h"
#include "platform/HttpClientTransfers.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The size check comes first because std::equal with three iterators reads as many bytes of b as a
// has; the casts keep tolower's argument non-negative.
bool httpEqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

// With repeated field names the first one listed wins; a missing field and an empty value both
// give an empty string.
std::string HttpResponse::header(const std::string& name) const {
  for (const auto& [fieldName, value] : headers) {
    if (httpEqualNoCase(fieldName, name)) return value;
  }
  return {};
}

// For example status 404 with message "Not Found" gives "HTTP 404: Not Found"; a transport failure
// gives its message alone.
std::string HttpFailure::description() const {
  if (isTransportFailure()) return message;
  std::string text = "HTTP " + std::to_string(status);
  if (!message.empty()) text += ": " + message;
  return text;
}

// Leaves out the message for an HTTP status and keeps only the code.
std::string HttpFailure::logDescription() const {
  return isTransportFailure() ? message : "HTTP " + std::to_string(status);
}

HttpClientOptions HttpClientOptions::fromUserDefaults() {
  HttpClientOptions options;
  options.trustedCertificatesFile = UserDefaults::standardUserDefaults().stringForKey("HttpTrustedCertificatesFile");
  return options;
}

HttpClient::HttpClient(HttpClientOptions options) {
  // curl is set up before the transfers that will use it are made.
  startCurlOnce();
  m_transfers = std::make_unique<Transfers>(std::move(options), RunLoop::main());
}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure) {
  m_transfers->add(std::move(request), std::move(onSuccess), std::move(onFailure));
}

// The failure goes through the transfers rather than straight to onFailure here.
void HttpClient::reportFailure(HttpFailure failure, FailureHandler onFailure) {
  m_transfers->postFailure(std::move(onFailure), std::move(failure));
}

// Blocks the calling thread on its own transfer, apart from the client's transfers and run loop: a
// failure from prepare returns before anything is sent, and finish turns curl's result into a
// failure or leaves the response.
HttpOutcome HttpClient::sendAndWait(HttpRequest request, const HttpClientOptions& options) {
  startCurlOnce();
  HttpTransfer transfer(std::move(request));
  if (auto failure = transfer.prepare(options)) return *std::move(failure);
  if (auto failure = transfer.finish(curl_easy_perform(transfer.easy))) return *std::move(failure);
  return std::move(transfer.response);
}

}  // namespace platform
