// The loopback listener: the socket bound to 127.0.0.1 and the weak hand-over to the main run loop.
#include "platform/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/LoopbackListenerWorker.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

constexpr int KLoopbackListenQueueLength = 16;

// A listening socket on 127.0.0.1:port and the port it got; -1 (logged) when it cannot be made.
int listenOnLoopback(uint16_t& port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) {
    ALGOTEST_LOG_ERROR("loopback listener: no socket: %s", std::strerror(errno));
    return -1;
  }
  // A port given by the settings must be usable again at once after the last sign-in's
  // connections (TIME_WAIT); on Linux this never lets two listeners share it.
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(socket, KLoopbackListenQueueLength) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ALGOTEST_LOG_ERROR("loopback listener: cannot listen on 127.0.0.1:%u: %s", static_cast<unsigned>(port),
                       std::strerror(errno));
    ::close(socket);
    return -1;
  }
  port = ntohs(address.sin_port);
  return socket;
}

}  // namespace

struct LoopbackListener::Delivery {
  TargetHandler handler;
};

std::unique_ptr<LoopbackListener> LoopbackListener::open(const std::string& path, TargetHandler handler, uint16_t port,
                                                         LoopbackListenerLimits limits) {
  const int socket = listenOnLoopback(port);
  if (socket < 0) return nullptr;
  auto delivery = std::make_shared<Delivery>(Delivery{std::move(handler)});
  RunLoop& mainLoop = RunLoop::main();
  auto deliver = [&mainLoop, weakDelivery = std::weak_ptr<Delivery>(delivery)](std::string requestTarget) {
    mainLoop.performOnMainThread(
        [weakDelivery, requestTarget = std::move(requestTarget)] {
          // Held for the handler's length: it may close the listener or destroy its owner.
          if (const std::shared_ptr<Delivery> live = weakDelivery.lock()) live->handler(requestTarget);
        },
        false);
  };
  // Read here, on the main thread, in the person's language.
  std::string closingPage = loopbackClosingPage(Bundle::mainBundle().localizedString(KLoopbackClosingPageText));
  std::unique_ptr<Worker> worker = Worker::start(socket, path, std::move(closingPage), limits, std::move(deliver));
  if (!worker) return nullptr;
  return std::unique_ptr<LoopbackListener>(new LoopbackListener(port, std::move(delivery), std::move(worker)));
}

LoopbackListener::LoopbackListener(uint16_t port, std::shared_ptr<Delivery> delivery, std::unique_ptr<Worker> worker)
    : m_port(port), m_delivery(std::move(delivery)), m_worker(std::move(worker)) {}

LoopbackListener::~LoopbackListener() { close(); }

void LoopbackListener::close() {
  m_delivery.reset();
  m_worker->stop();
}

}  // namespace platform
