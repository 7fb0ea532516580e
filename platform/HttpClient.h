// HTTPS requests over libcurl: answered on the main run loop, or awaited on the caller's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class RunLoop;

// One part of a multipart/form-data body. A part with a file name is sent as a file part.
struct HttpFormPart {
  std::string name;
  std::string data;         // the part's bytes
  std::string fileName;     // empty: a plain field
  std::string contentType;  // empty: none named
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What to send. A request with form parts sends them as multipart/form-data (POST) in their order
// and ignores body; otherwise body is sent as it stands for any method but GET and HEAD.
struct HttpRequest {
  std::string method = "GET";
  std::string url;  // "https" only: credentials and photos never travel in the clear
  HttpHeaders headers;
  std::string body;
  std::vector<HttpFormPart> form;
  // An answer body above this many bytes ends the transfer as a failure.
  std::size_t maxResponseBytes = 1024 * 1024;
};

// A completed exchange with a 2xx status.
struct HttpResponse {
  long status = 0;
  HttpHeaders headers;  // the final answer's header fields, names as the server wrote them
  std::string body;

  // The first header field of that name (compared without case); empty when there is none.
  std::string header(const std::string& name) const;
};

// Why a request did not succeed: a transport failure (status 0: no connection, a certificate that
// is not trusted, a time-out, a dropped connection, an answer body over the bound) or an answer
// whose status is not 2xx.
struct HttpFailure {
  long status = 0;
  // The transport's description, or for an answer the server's own text when it sent plain text;
  // either as a short reason with its secrets masked (platform::shortReason), fit for a log or a
  // person, and with every secret the request sent masked by its value, in whatever form the
  // text echoes it (platform::httpRequestSecrets). May be empty.
  std::string message;
  // The answer's body with every secret the request sent masked by its value as in message, so
  // that a service's message read from it shows none (empty for a transport failure).
  std::string body;

  bool isTransportFailure() const { return status == 0; }
  // For people: "HTTP 401: Not Authorized", "HTTP 500", or the transport's message.
  std::string description() const;
  // For the log: "HTTP 401", or the transport's message; never the server's text, since a
  // refusal may echo a token or a secret.
  std::string logDescription() const;
};

struct HttpClientOptions {
  // A PEM file of the certificates to trust instead of the system's store (empty: the system's).
  std::string trustedCertificatesFile;
  // A connection not made within this many seconds fails.
  long connectTimeoutSeconds = 20;
  // A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds in a row fails.
  long lowSpeedBytesPerSecond = 1;
  long lowSpeedSeconds = 30;
  // A transfer not ended within this many seconds from its start fails (0: no such limit).
  long totalTimeoutSeconds = 0;

  // The options the program uses: the trusted-certificates file named by the user default
  // "HttpTrustedCertificatesFile" (absent or empty: the system's store).
  static HttpClientOptions fromUserDefaults();
};

// How a blocking exchange ended: the 2xx answer, or why there is none.
using HttpOutcome = std::variant<HttpResponse, HttpFailure>;

// Sends requests on one transfer thread of its own and runs each request's handler on the main
// run loop's thread: onSuccess for a 2xx answer, onFailure for everything else. Exactly one of the
// two runs per request, unless the client is destroyed first. TLS always verifies the server's
// certificate and host name; nothing is retried and redirects are not followed.
//
// Destroying the client cancels the requests in flight: their handlers never run, including those
// already queued on the main run loop, so an owner may destroy the client from inside one of its
// handlers and handlers may capture their owner freely. The main run loop must be installed before
// the client is made and outlive it.
class HttpClient {
 public:
  using SuccessHandler = std::function<void(const HttpResponse&)>;
  using FailureHandler = std::function<void(const HttpFailure&)>;

  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request and returns at once. Called from any thread.
  void send(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure);
  // Runs onFailure on the main run loop as a failed request's handler would run (never inside this
  // call, not at all once the client is destroyed): for a caller that finds its request cannot be
  // sent before it goes.
  void reportFailure(HttpFailure failure, FailureHandler onFailure);

  // Sends the request on the calling thread and returns when its transfer has ended: the same
  // transfer as send()'s, with the same checks, failures and log lines, for a caller that would
  // only wait for the handler anyway (a fetch already off the main thread). Needs no client object
  // and no run loop.
  static HttpOutcome sendAndWait(HttpRequest request, const HttpClientOptions& options);

 private:
  class Transfers;
  std::unique_ptr<Transfers> m_transfers;
};

}  // namespace platform
