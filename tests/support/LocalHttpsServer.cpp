// The local HTTPS server over libmicrohttpd: one polling thread, requests recorded whole before
// they are answered.
#include "tests/support/LocalHttpsServer.h"

#include "platform/RunLoop.h"
#include "tests/support/LoadScaledDeadline.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace testsupport {

namespace {

// What the server keeps for one request between the calls that bring its parts.
struct LocalHttpsExchange {
  // Created on the first call for a request and freed in completed.
  LocalHttpsRequest request;
};

// Called by libmicrohttpd once per field; a null key or value, such as a query argument given with
// no value, is stored as an empty string. Returning MHD_YES keeps the iteration going.
MHD_Result localHttpsCollectField(void* context, MHD_ValueKind, const char* key, const char* value) {
  static_cast<LocalHttpsFields*>(context)->emplace_back(key ? key : "", value ? value : "");
  return MHD_YES;
}

// Hands out the body in pieces with no length announced, so the client sees it chunked; a paced
// body waits before each piece, in short steps so that the server's end does not wait for it.
struct LocalHttpsChunkedBody {
  // An owned copy, since the answer it came from ends when handle returns.
  std::string body;
  std::chrono::milliseconds pause{0};
  // Set to at least 1 by handle, so a paced read always hands out at least one byte.
  size_t pieceBytes = 0;
  // Points at the Daemon's flag and is checked during a pause so that a pause ends when the server
  // stops.
  const std::atomic<bool>* stopping = nullptr;
};

// position counts the bytes already handed out. Unpaced, each call copies up to max bytes. Paced,
// each call first waits out the pause in 10 ms steps, then copies at most pieceBytes. For example,
// a 10-byte body with pieceBytes 4 and a 100 ms pause goes out as 4, 4 and 2 bytes over about 300
// ms.
ssize_t localHttpsReadChunk(void* context, uint64_t position, char* buffer, size_t max) {
  const auto& chunked = *static_cast<LocalHttpsChunkedBody*>(context);
  const auto& body = chunked.body;
  if (position >= body.size()) return MHD_CONTENT_READER_END_OF_STREAM;
  size_t count = std::min<size_t>(max, body.size() - position);
  if (chunked.pause.count() > 0) {
    const auto end = std::chrono::steady_clock::now() + chunked.pause;
    while (std::chrono::steady_clock::now() < end) {
      // The error return aborts the response, so stopping the daemon does not wait for the rest of
      // a long pause.
      if (chunked.stopping->load()) return MHD_CONTENT_READER_END_WITH_ERROR;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    count = std::min(count, chunked.pieceBytes);
  }
  std::memcpy(buffer, body.data() + position, count);
  return static_cast<ssize_t>(count);
}

// libmicrohttpd calls this when the response is destroyed; it frees the body made in handle.
void localHttpsFreeChunkedBody(void* context) { delete static_cast<LocalHttpsChunkedBody*>(context); }

}  // namespace

struct LocalHttpsServer::Daemon {
  MHD_Daemon* daemon = nullptr;
  uint16_t port = 0;
  // Set by the destructor before the daemon stops.
  std::atomic<bool> stopping = false;

  // libmicrohttpd calls this several times for each request. The first call only records the
  // method, path, headers and query arguments. The calls after it bring pieces of the body. The
  // final call, with a size of zero, answers the request.
  static MHD_Result handle(void* context, MHD_Connection* connection, const char* url, const char* method, const char*,
                           const char* uploadData, size_t* uploadDataSize, void** exchangeSlot) {
    auto* server = static_cast<LocalHttpsServer*>(context);
    auto* exchange = static_cast<LocalHttpsExchange*>(*exchangeSlot);
    if (!exchange) {
      exchange = new LocalHttpsExchange;
      exchange->request.method = method;
      exchange->request.path = url;
      MHD_get_connection_values(connection, MHD_HEADER_KIND, &localHttpsCollectField, &exchange->request.headers);
      MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &localHttpsCollectField,
                                &exchange->request.queryArguments);
      *exchangeSlot = exchange;
      return MHD_YES;
    }
    if (*uploadDataSize > 0) {
      exchange->request.body.append(uploadData, *uploadDataSize);
      *uploadDataSize = 0;
      return MHD_YES;
    }
    // By this point the whole request has been recorded, before the test's responder sees it.
    const LocalHttpsAnswer answer = server->answer(exchange->request);
    // MHD_NO closes the connection, and completed then counts the request as cut short.
    if (answer.dropConnection) return MHD_NO;
    MHD_Response* response = nullptr;
    if (answer.lengthUnannounced || answer.pause.count() > 0) {
      constexpr size_t kChunkBytes = 16 * 1024;
      // The size is unknown, so the body goes out chunked; kChunkBytes is the largest max that
      // localHttpsReadChunk is passed.
      response = MHD_create_response_from_callback(
          MHD_SIZE_UNKNOWN, kChunkBytes, &localHttpsReadChunk,
          new LocalHttpsChunkedBody{answer.body, answer.pause, std::max<size_t>(answer.pieceBytes, 1),
                                    &server->m_daemon->stopping},
          &localHttpsFreeChunkedBody);
    } else {
      // MUST_COPY makes libmicrohttpd copy the body, because answer ends when handle returns.
      response = MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                                 MHD_RESPMEM_MUST_COPY);
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    // This drops only this function's reference; a queued response stays alive until it has been
    // sent.
    MHD_destroy_response(response);
    return queued;
  }

  // Runs once when libmicrohttpd ends a request. Any request that got past its first call, and so
  // has an exchange, counts as cut short when it ends other than OK.
  static void completed(void* context, MHD_Connection*, void** exchangeSlot, MHD_RequestTerminationCode code) {
    auto* server = static_cast<LocalHttpsServer*>(context);
    if (*exchangeSlot && code != MHD_REQUEST_TERMINATED_COMPLETED_OK) {
      std::lock_guard lock(server->m_mutex);
      ++server->m_answersCutShort;
    }
    delete static_cast<LocalHttpsExchange*>(*exchangeSlot);
    *exchangeSlot = nullptr;
  }
};

// A linear search that returns the first match; a missing header and an empty one both give an
// empty string.
std::string LocalHttpsRequest::header(const std::string& name) const {
  for (const auto& [fieldName, value] : headers) {
    if (strcasecmp(fieldName.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

// The default responder returns a default LocalHttpsAnswer: status 200, an empty body and
// text/plain.
LocalHttpsServer::LocalHttpsServer(const LocalHttpsCertificate& certificate)
    : m_responder([](const LocalHttpsRequest&) { return LocalHttpsAnswer{}; }), m_daemon(std::make_unique<Daemon>()) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the system pick a port, which is read back once the daemon runs.
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The key and certificate are given from memory, and this server is the context of both
  // callbacks. If the start fails, port stays 0.
  m_daemon->daemon = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_TLS | MHD_USE_ERROR_LOG, 0, nullptr, nullptr, &Daemon::handle, this,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address), MHD_OPTION_HTTPS_MEM_KEY,
      certificate.privateKeyPem.c_str(), MHD_OPTION_HTTPS_MEM_CERT, certificate.certificatePem.c_str(),
      MHD_OPTION_NOTIFY_COMPLETED, &Daemon::completed, this, MHD_OPTION_END);
  if (!m_daemon->daemon) {
    ADD_FAILURE() << "the local HTTPS server did not start";
    return;
  }
  m_daemon->port = MHD_get_daemon_info(m_daemon->daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
}

LocalHttpsServer::~LocalHttpsServer() {
  // The flag is set first because MHD_stop_daemon waits for the polling thread, and a paced reader
  // sees the flag within about 10 ms.
  m_daemon->stopping = true;
  if (m_daemon->daemon) MHD_stop_daemon(m_daemon->daemon);
}

std::string LocalHttpsServer::url(const std::string& pathAndQuery) const {
  return "https://127.0.0.1:" + std::to_string(m_daemon->port) + pathAndQuery;
}

void LocalHttpsServer::answerWith(LocalHttpsAnswer answer) {
  // Each request gets a copy of the same answer.
  answerWith([answer](const LocalHttpsRequest&) { return answer; });
}

void LocalHttpsServer::answerWith(Responder responder) {
  std::lock_guard lock(m_mutex);
  // Applies to requests answered after this; answer takes a copy, so a call already running keeps
  // the previous responder.
  m_responder = std::move(responder);
}

std::vector<LocalHttpsRequest> LocalHttpsServer::requests() const {
  std::lock_guard lock(m_mutex);
  // Returns a copy under the lock, while the server thread may be appending.
  return m_requests;
}

std::size_t LocalHttpsServer::answersCutShort() const {
  std::lock_guard lock(m_mutex);
  return m_answersCutShort;
}

// The request is recorded and the responder copied under the lock, then the responder is called
// unlocked. That lets it call requests or answerWith without deadlocking on the non-recursive
// mutex.
LocalHttpsAnswer LocalHttpsServer::answer(const LocalHttpsRequest& request) {
  Responder responder;
  {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    responder = m_responder;
  }
  return responder(request);
}

// done is asked after each pass, so it can answer true without any sleep; between passes the loop
// sleeps 2 ms.
bool runMainLoopUntil(platform::RunLoop& loop, const std::function<bool()>& done, std::chrono::seconds limit) {
  LoadScaledDeadline end(limit);
  for (;;) {
    loop.runPending();
    if (done()) return true;
    if (end.passed()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace testsupport
