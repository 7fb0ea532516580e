// One HTTP exchange on one curl easy handle: its set-up, the answer as it arrives, and what the
// ended transfer amounts to. The client's thread drives it on a multi handle; the blocking form
// drives it on the caller's thread.
#pragma once

#include "platform/HttpClient.h"
#include "platform/SecretValues.h"

#include <optional>

#include <curl/curl.h>

namespace platform {

// libcurl's global set-up, done once before the first transfer of the process.
void startCurlOnce();

struct HttpTransfer {
  explicit HttpTransfer(HttpRequest request);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Makes and configures the easy handle; the failure (logged) when the request cannot be sent.
  std::optional<HttpFailure> prepare(const HttpClientOptions& options);
  // After libcurl ended the transfer with result: nothing for a 2xx answer (in response), else
  // why it failed (logged). The failure's message, its body and the log line have every secret
  // the request sent masked by its value (platform::httpRequestSecrets), beside the masking by
  // field names of the message.
  std::optional<HttpFailure> finish(CURLcode result);

  HttpRequest request;
  CURL* easy = nullptr;
  HttpResponse response;

 private:
  bool configure(const HttpClientOptions& options);
  // Logs the request's method, loggable URL and outcome, each secret it sent masked.
  void log(const SecretValues& sent, const std::string& outcome) const;
  static size_t receiveBody(char* data, size_t size, size_t count, void* context);
  static size_t receiveHeader(char* data, size_t size, size_t count, void* context);

  curl_slist* m_headerList = nullptr;
  curl_mime* m_form = nullptr;
  bool m_bodyOverBound = false;
  char m_errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
