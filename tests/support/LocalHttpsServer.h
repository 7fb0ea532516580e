// A local HTTPS server for the HTTP client's and its users' tests: it listens on 127.0.0.1 with a
// certificate the test makes, records every request and answers as the test tells it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class RunLoop;
}

namespace testsupport {

// A new key and a self-signed certificate naming one IP address, valid for a day, in PEM.
struct LocalHttpsCertificate {
  std::string certificatePem;
  std::string privateKeyPem;

  static LocalHttpsCertificate make(const std::string& ipAddress = "127.0.0.1");
  // Writes the certificate alone (what a client trusts) to path; false when it cannot.
  bool writeCertificate(const std::string& path) const;
};

using LocalHttpsFields = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct LocalHttpsRequest {
  std::string method;
  std::string path;                 // without the query
  LocalHttpsFields queryArguments;  // percent-decoded, in order
  LocalHttpsFields headers;
  std::string body;

  // The first header field of that name (compared without case); empty when there is none.
  std::string header(const std::string& name) const;
};

// One part of a multipart/form-data body, as a server reads it.
struct LocalHttpsFormPart {
  std::string name;
  std::string fileName;     // empty when the part names none
  std::string contentType;  // empty when the part names none
  std::string data;
};

// The parts of a multipart/form-data request in body order; empty when the body is not one.
std::vector<LocalHttpsFormPart> localHttpsFormParts(const LocalHttpsRequest& request);

// How the server answers a request.
struct LocalHttpsAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  // Close the connection without answering.
  bool dropConnection = false;
  // Send the body chunked, with no length announced before it.
  bool lengthUnannounced = false;
  // With a pause: send the body chunked, pieceBytes at a time, each after the pause (a server
  // that drips its answer, or with one long pause one that falls silent). The whole answer takes
  // (body size / pieceBytes) pauses, which bounds it; the server's destruction cuts it short.
  std::chrono::milliseconds pause{0};
  std::size_t pieceBytes = 1;
};

class LocalHttpsServer {
 public:
  using Responder = std::function<LocalHttpsAnswer(const LocalHttpsRequest&)>;

  // Listens on 127.0.0.1 on a port the system picks; every request is answered 200 with an empty
  // body until told otherwise. A server that cannot start fails the test.
  explicit LocalHttpsServer(const LocalHttpsCertificate& certificate);
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  // "https://127.0.0.1:<port>" followed by pathAndQuery.
  std::string url(const std::string& pathAndQuery) const;
  // Answers every later request the same way, or as the responder decides (called on the
  // server's thread).
  void answerWith(LocalHttpsAnswer answer);
  void answerWith(Responder responder);
  // Every request received so far, in order.
  std::vector<LocalHttpsRequest> requests() const;
  // Answers that ended before their whole body went out: the client closed the connection (or the
  // answer dropped it).
  std::size_t answersCutShort() const;

 private:
  struct Daemon;
  friend struct Daemon;
  LocalHttpsAnswer answer(const LocalHttpsRequest& request);

  mutable std::mutex m_mutex;
  Responder m_responder;                      // guarded by m_mutex
  std::vector<LocalHttpsRequest> m_requests;  // guarded by m_mutex
  std::size_t m_answersCutShort = 0;          // guarded by m_mutex
  std::unique_ptr<Daemon> m_daemon;
};

// Runs the main run loop's pending work until done() answers true; false when that takes longer
// than the limit (a test's handlers then never ran).
bool runMainLoopUntil(platform::RunLoop& loop, const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(30));

}  // namespace testsupport
