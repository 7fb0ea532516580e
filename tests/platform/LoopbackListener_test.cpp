// The loopback listener with real sockets: what reaches the main run loop, what is answered and
// what is dropped, and that nothing arrives once the listener is closed or gone.
#include "platform/LoopbackListener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LocalHttpsServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using platform::LoopbackListener;
using platform::LoopbackListenerLimits;

// A connection to the listener as a browser or another local program makes it.
class LoopbackTestClient {
 public:
  explicit LoopbackTestClient(uint16_t port, in_addr_t host = INADDR_LOOPBACK)
      : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(host);
    // The connect happens in the constructor, and the result is recorded rather than asserted so
    // that a test can expect a refusal. The host is given in host byte order and converted with
    // htonl, so INADDR_LOOPBACK + 1 becomes 127.0.0.2.
    m_connected = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  }
  // The descriptor is closed even when connect failed, so a refused client still releases its
  // socket.
  ~LoopbackTestClient() { ::close(m_socket); }
  // Copies are deleted so that exactly one object owns and closes the descriptor.
  LoopbackTestClient(const LoopbackTestClient&) = delete;
  LoopbackTestClient& operator=(const LoopbackTestClient&) = delete;

  bool connected() const { return m_connected; }
  // MSG_NOSIGNAL makes a send on a connection the listener already closed fail with an error
  // instead of raising SIGPIPE and ending the test process. A short write fails the assertion,
  // which returns from this void helper.
  void send(const std::string& bytes) {
    ASSERT_EQ(::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the listener sends until it closes the connection; none when it has not closed it
  // within the limit.
  std::optional<std::string> readToEnd(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::string received;
    // The deadline is fixed once, so the limit bounds the whole read and not each poll.
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    for (;;) {
      // The remaining time is recomputed on every pass. The cast truncates, so less than 1 ms left
      // counts as none and ends the wait.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt - std::chrono::steady_clock::now());
      pollfd watched{m_socket, POLLIN, 0};
      // poll returns 0 on timeout and -1 on error, and both give nullopt, which callers read as
      // "still open". For example, readToEnd(900ms) on a connection that stays silent waits once
      // for up to 900 ms, gets 0 and returns nullopt.
      if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t count = ::recv(m_socket, buffer, sizeof(buffer), 0);
      if (count <= 0) return received;  // an orderly close or a reset: either way the end
      // Data is appended and the loop continues until the close, so an answer that arrives in
      // several pieces comes back joined.
      received.append(buffer, static_cast<std::size_t>(count));
    }
  }

 private:
  int m_socket;
  bool m_connected = false;
};

// Builds a complete minimal request: request line, Host and User-Agent fields, and the empty line
// that ends the header fields. For example, loopbackGet("/back") ends in "test\r\n\r\n".
std::string loopbackGet(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

class LoopbackListenerTest : public ::testing::Test {
 protected:
  // Opens the listener on the path "/back" with port 0, which the port test shows yields a nonzero
  // port. The handler records each target and sets the flag if any call ran off the main thread;
  // |= keeps it set once a single call did.
  std::unique_ptr<LoopbackListener> openListener(LoopbackListenerLimits limits = {}) {
    auto listener = LoopbackListener::open(
        "/back",
        [this](const std::string& target) {
          targets.push_back(target);
          handledOffTheMainThread |= !platform::RunLoop::isMainThread();
        },
        0, limits);
    EXPECT_NE(listener, nullptr);
    return listener;
  }
  // Drives the virtual main loop until at least count targets were delivered. Tests assert on the
  // boolean that runMainLoopUntil returns.
  bool runUntilTargets(std::size_t count) {
    return testsupport::runMainLoopUntil(main.loop, [this, count] { return targets.size() >= count; });
  }

  // Targets are appended only when this loop runs, so a target the listener has accepted stays
  // undelivered until a test runs the loop.
  testsupport::VirtualMainRunLoop main;
  std::vector<std::string> targets;
  bool handledOffTheMainThread = false;
};

TEST_F(LoopbackListenerTest, TargetOfTheSignInPathReachesTheMainLoopAndTheAnswerEchoesNothing) {
  auto listener = openListener();
  LoopbackTestClient browser(listener->port());
  ASSERT_TRUE(browser.connected());
  // A request that arrives in pieces is read whole.
  browser.send("GET /back?frob=12-<script>&x=y HTTP/1.1\r\nHost: 127.");
  browser.send("0.0.1\r\n\r\n");
  const std::optional<std::string> answer = browser.readToEnd();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->starts_with("HTTP/1.1 200 OK\r\n")) << *answer;
  EXPECT_NE(answer->find(platform::KLoopbackClosingPageText), std::string::npos);
  // Neither the query name nor the markup from the target may appear in the answer: the page is
  // fixed text.
  EXPECT_EQ(answer->find("frob"), std::string::npos);
  EXPECT_EQ(answer->find("<script>"), std::string::npos);

  ASSERT_TRUE(runUntilTargets(1));
  // The delivered target is the raw request target with its query and markup untouched; only the
  // answer leaves them out.
  EXPECT_EQ(targets, std::vector<std::string>{"/back?frob=12-<script>&x=y"});
  EXPECT_FALSE(handledOffTheMainThread);
}

TEST_F(LoopbackListenerTest, TheClosingPageIsInThePersonsLanguage) {
  struct Case {
    const char* language;
    const char* text;
  };
  for (const Case& c : {Case{"en", "You can close this page and return to Mendora."},
                        Case{"ru", "Эту страницу можно закрыть и вернуться в Mendora."},
                        Case{"uk", "Цю сторінку можна закрити й повернутися до Mendora."}}) {
    SCOPED_TRACE(c.language);
    // LANGUAGE is set before the listener opens, and each iteration uses a fresh listener, so the
    // page text is chosen for that language.
    testsupport::ScopedEnvironment language{"LANGUAGE", c.language};
    auto listener = openListener();
    LoopbackTestClient browser(listener->port());
    browser.send(loopbackGet("/back"));
    const std::optional<std::string> answer = browser.readToEnd();
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find(std::string("<p>") + c.text + "</p>"), std::string::npos) << *answer;
  }
}

// Other machines must never reach the sign-in: the listener takes 127.0.0.1 alone, so even
// another address of the loopback net (which a listener on every interface would answer) is refused.
TEST_F(LoopbackListenerTest, ListensOn127001AloneNotOnOtherAddresses) {
  auto listener = openListener();
  // Each temporary client is destroyed at the end of its full expression, so its socket is closed
  // before the next line runs.
  EXPECT_TRUE(LoopbackTestClient(listener->port()).connected());
  EXPECT_FALSE(LoopbackTestClient(listener->port(), INADDR_LOOPBACK + 1).connected());
}

TEST_F(LoopbackListenerTest, OtherPathsAreAnsweredNotFoundAndGoNowhere) {
  auto listener = openListener();
  // The target is exact: the root, another file, a longer name sharing the prefix, a trailing
  // slash and a different letter case all get 404.
  for (const std::string target : {"/", "/favicon.ico", "/backdoor", "/back/", "/Back"}) {
    LoopbackTestClient client(listener->port());
    client.send(loopbackGet(target));
    const std::optional<std::string> answer = client.readToEnd();
    ASSERT_TRUE(answer) << target;
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 404 Not Found\r\n")) << target;
  }
  // The one request for the path afterwards is the only target delivered.
  LoopbackTestClient browser(listener->port());
  browser.send(loopbackGet("/back"));
  ASSERT_TRUE(browser.readToEnd());
  ASSERT_TRUE(runUntilTargets(1));
  EXPECT_EQ(targets, std::vector<std::string>{"/back"});
}

TEST_F(LoopbackListenerTest, RequestsThatAreNotOneReadableGetWithinTheLimitsAreDroppedUnanswered) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // One field of 11 + 8192 + 2 = 8205 bytes, just over the 8 KiB in the case name.
  const std::string oversizedHeader = "X-Padding: " + std::string(8 * 1024, 'a') + "\r\n";
  const std::vector<Case> cases = {
      {"header fields over 8 KiB", "GET /back HTTP/1.1\r\n" + oversizedHeader + "\r\n"},
      {"a request line that never ends", "GET /back?" + std::string(9 * 1024, 'q')},
      {"another method", "POST /back HTTP/1.1\r\nContent-Length: 0\r\n\r\n"},
      {"an absolute target", "GET http://127.0.0.1/back HTTP/1.1\r\n\r\n"},
      {"no version", "GET /back\r\n\r\n"},
      {"a control character in the target", "GET /back?\x01 HTTP/1.1\r\n\r\n"},
      {"not HTTP", "\x16\x03\x01\x02\x05\xfc\r\n\r\n"},
  };
  auto listener = openListener();
  for (const Case& testCase : cases) {
    LoopbackTestClient client(listener->port());
    client.send(testCase.bytes);
    const std::optional<std::string> answer = client.readToEnd();
    // nullopt means the listener kept the connection open for the full 10 s read limit.
    ASSERT_TRUE(answer) << testCase.what << ": the connection stayed open";
    // Dropped means closed with no bytes at all, unlike the 404 case, which gets an answer.
    EXPECT_EQ(*answer, "") << testCase.what;
  }
  // Runs everything that was queued, so an empty list proves that none of the cases queued a
  // target.
  main.loop.runPending();
  EXPECT_TRUE(targets.empty());
}

TEST_F(LoopbackListenerTest, SilentConnectionIsDroppedAfterTheTimeLimitWithoutHoldingUpOthers) {
  LoopbackListenerLimits limits;
  limits.timeLimit = std::chrono::milliseconds(1000);
  auto listener = openListener(limits);
  LoopbackTestClient silent(listener->port());
  LoopbackTestClient slow(listener->port());
  // This client sends a request line but never the empty line that ends the header fields.
  slow.send("GET /back HTTP/1.1\r\n");  // never finishes its header fields

  LoopbackTestClient browser(listener->port());
  browser.send(loopbackGet("/back?ok"));
  // The 900 ms limit is below the listener's 1000 ms time limit, so the browser's answer cannot
  // have waited for the two idle connections to be dropped.
  ASSERT_TRUE(browser.readToEnd(std::chrono::milliseconds(900))) << "the browser waited for the silent connection";

  // Both idle connections are closed with no bytes once the time limit passes, well within
  // readToEnd's default 10 s.
  EXPECT_EQ(silent.readToEnd(), "");
  EXPECT_EQ(slow.readToEnd(), "");
  ASSERT_TRUE(runUntilTargets(1));
  EXPECT_EQ(targets, std::vector<std::string>{"/back?ok"});
}

TEST_F(LoopbackListenerTest, ClosedListenerRefusesConnectionsAndForgetsQueuedTargets) {
  auto listener = openListener();
  const uint16_t port = listener->port();
  LoopbackTestClient browser(port);
  browser.send(loopbackGet("/back?late"));
  // Once the answer is read the target is queued for the main loop, which has not run yet.
  ASSERT_TRUE(browser.readToEnd());
  listener->close();
  // The loop runs only after close, so the target queued before the close must be discarded, not
  // delivered.
  main.loop.runPending();
  EXPECT_TRUE(targets.empty());
  // The port is no longer listening, so a new connect is refused.
  EXPECT_FALSE(LoopbackTestClient(port).connected());
  listener->close();  // a second close does nothing
}

TEST_F(LoopbackListenerTest, NothingReachesAnOwnerDestroyedBeforeTheMainLoopRan) {
  // The owner holds the listener and is what the handler would reach.
  struct LoopbackTestOwner {
    std::vector<std::string>* reached;
    std::unique_ptr<LoopbackListener> listener;
  };
  // The owner points at the fixture's list, so any delivery would show up in targets.
  auto owner = std::make_unique<LoopbackTestOwner>(LoopbackTestOwner{&targets, nullptr});
  owner->listener = LoopbackListener::open(
      "/back", [raw = owner.get()](const std::string& target) { raw->reached->push_back(target); });
  ASSERT_NE(owner->listener, nullptr);
  LoopbackTestClient browser(owner->listener->port());
  browser.send(loopbackGet("/back"));
  ASSERT_TRUE(browser.readToEnd());
  // Destroying the owner destroys its listener before the main loop has run the queued delivery.
  owner.reset();
  main.loop.runPending();
  EXPECT_TRUE(targets.empty());
}

TEST_F(LoopbackListenerTest, HandlerMayDestroyTheListenerAndLaterTargetsAreForgotten) {
  std::unique_ptr<LoopbackListener> listener;
  // The handler captures the listener variable by reference and resets it from inside the
  // delivery.
  listener = LoopbackListener::open("/back", [this, &listener](const std::string& target) {
    targets.push_back(target);
    listener.reset();
  });
  ASSERT_NE(listener, nullptr);
  // Both requests are answered, so both targets are queued before the loop runs; listener->port()
  // is still valid on the second pass because nothing has been delivered yet.
  for (const char* target : {"/back?first", "/back?second"}) {
    LoopbackTestClient browser(listener->port());
    browser.send(loopbackGet(target));
    ASSERT_TRUE(browser.readToEnd());
  }
  // The first delivery destroys the listener inside the handler, and the second queued target is
  // then dropped.
  main.loop.runPending();
  EXPECT_EQ(targets, std::vector<std::string>{"/back?first"});
  EXPECT_EQ(listener, nullptr);
}

TEST_F(LoopbackListenerTest, PortIsTheOneGivenAndAPortInUseCannotBeHadTwice) {
  auto first = openListener();
  EXPECT_GT(first->port(), 0);
  // Opening a port that is already taken returns nullptr rather than a listener.
  EXPECT_EQ(LoopbackListener::open(
                "/back", [](const std::string&) {}, first->port()),
            nullptr);
  const uint16_t port = first->port();
  // Destroying the first listener frees the port, and it can be opened again at once with the same
  // number.
  first.reset();
  auto again = LoopbackListener::open(
      "/back", [](const std::string&) {}, port);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->port(), port);
}

}  // namespace
