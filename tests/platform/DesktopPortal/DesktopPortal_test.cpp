// The desktop portal client against a stand-in portal on a session bus of the test's own.
#include "platform/DesktopPortal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"

namespace {

using platform::DesktopPortal;
using platform::PortalParentWindow;
using platform::PortalResponse;

// Joins the log lines, each ending in a newline, for failure messages.
std::string desktopPortalLogText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

class DesktopPortalTest : public testing::Test {
 protected:
  // The skip comes first. The bus is made only afterwards, held in a unique_ptr, and TearDown
  // resets it before the main run loop is unregistered.
  void SetUp() override {
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the portal tests need a session bus of their own";
    platform::RunLoop::setMain(&m_loop);
    m_bus = std::make_unique<testsupport::PortalTestBus>(m_folder.path());
    ASSERT_TRUE(m_bus->started()) << "dbus-daemon did not start";
  }
  void TearDown() override {
    m_bus.reset();
    platform::RunLoop::setMain(nullptr);
  }

  // A failed ASSERT inside a void helper ends only this helper, not the test.
  void startPortal(const std::string& response) { ASSERT_TRUE(m_bus->startStandIn(response)); }

  // Starts a request with a completion and runs the main run loop until the completion has run
  // there; a request that never completes ends the process.
  PortalResponse answer(const std::function<void(DesktopPortal::Completion)>& start) {
    // A loop that stops without a response yields Other.
    const mendora_test::Watchdog watchdog("a desktop portal request", std::chrono::seconds(30));
    std::optional<PortalResponse> response;
    start([this, &response](PortalResponse answered) {
      EXPECT_TRUE(platform::RunLoop::isMainThread());
      response = answered;
      m_loop.stop();
    });
    m_loop.run();
    return response.value_or(PortalResponse::Other);
  }

  // Writes the content to a file in the test folder and returns that file's path.
  std::string fileWith(const std::string& name, const std::string& content) {
    const std::string path = m_folder.file(name);
    testsupport::writeFileBytes(path, {content.begin(), content.end()});
    return path;
  }
  std::vector<unsigned char> bytesOf(const std::string& path) { return testsupport::readFileBytes(path); }

  testsupport::TemporaryFolder m_folder;
  platform::SystemClock m_clock;
  platform::RunLoop m_loop{m_clock};
  std::unique_ptr<testsupport::PortalTestBus> m_bus;
};

TEST(DesktopPortalParentWindowTest, IsTheX11WindowInHexOrEmpty) {
  // An empty parent gives an empty handle. A window id gives x11: and its lowercase hex without
  // 0x, so 0x4a00007 becomes x11:4a00007.
  EXPECT_EQ(PortalParentWindow{}.handle(), "");
  EXPECT_EQ(PortalParentWindow{0x4a00007}.handle(), "x11:4a00007");
}

TEST_F(DesktopPortalTest, MailCarriesSubjectBodyAndTheAttachmentsBytes) {
  startPortal("0");
  DesktopPortal portal;
  EXPECT_TRUE(portal.canSendMail());
  // The explicit length 18 keeps the bytes after the embedded NUL, so the attachment is checked in
  // full.
  const std::string attachment = fileWith("IMG_0001.jpg", std::string("\xff\xd8 photo \0 bytes\xff\xd9", 18));

  // In this overload the empty first argument is the subject and the second is the body.
  EXPECT_EQ(answer([&](auto done) {
              portal.composeEmail("", "#mendora", attachment, PortalParentWindow{0x2a}, std::move(done));
            }),
            PortalResponse::Done);

  const auto lines = m_bus->logLines();
  ASSERT_EQ(lines.size(), 1u) << desktopPortalLogText(lines);
  // rfind at position 0 checks that the line starts with the method and the parent handle, x11:2a
  // from 0x2a.
  EXPECT_EQ(lines[0].rfind("ComposeEmail ('x11:2a', {", 0), 0u) << lines[0];
  for (const char* option : {"'subject': <''>", "'body': <'#mendora'>", "'attachment_fds': <[handle 0]>"})
    EXPECT_NE(lines[0].find(option), std::string::npos) << option << " missing from " << lines[0];
  // The attachment goes to the portal as a descriptor, and the bytes read through it must equal
  // the file's.
  EXPECT_EQ(m_bus->descriptorBytes(1), bytesOf(attachment));
}

// A mail to a recipient carries the address among its options; one without names none (the mail
// program then asks).
TEST_F(DesktopPortalTest, MailNamesItsRecipientsAndOnlyThem) {
  // The first mail names one address, keeps the subject's double space and the body's newlines
  // (logged escaped), and has an empty attachment, so it has no attachment_fds. The second mail
  // has no addresses key.
  startPortal("0");
  DesktopPortal portal;
  EXPECT_EQ(answer([&](auto done) {
              portal.composeEmail({"support@mendora.example"}, "Mendora  support", "\n\nbody", "", {},
                                  std::move(done));
            }),
            PortalResponse::Done);
  EXPECT_EQ(answer([&](auto done) { portal.composeEmail("", "#mendora", "", {}, std::move(done)); }),
            PortalResponse::Done);

  const auto lines = m_bus->logLines();
  ASSERT_EQ(lines.size(), 2u) << desktopPortalLogText(lines);
  for (const char* option : {"'addresses': <['support@mendora.example']>", "'subject': <'Mendora  support'>",
                             "'body': <'\\n\\nbody'>"})
    EXPECT_NE(lines[0].find(option), std::string::npos) << option << " missing from " << lines[0];
  EXPECT_EQ(lines[0].find("attachment_fds"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].find("addresses"), std::string::npos) << lines[1];
}

// Each hand-over of a file passes the file's descriptor, never its path.
struct DesktopPortalFileCase {
  const char* name;
  // The call each case makes, given the portal, the file path and the completion.
  void (*start)(DesktopPortal&, const std::string&, DesktopPortal::Completion);
  const char* expectedLineStart;
  const char* expectedOption;
};

class DesktopPortalFileTest : public DesktopPortalTest, public testing::WithParamInterface<DesktopPortalFileCase> {};

// Exactly one call is logged per hand-over. Its start and one option are checked, and the
// descriptor's bytes must equal the file's.
TEST_P(DesktopPortalFileTest, PassesTheFilesDescriptorWithItsOptions) {
  startPortal("0");
  DesktopPortal portal;
  const std::string file = fileWith("share.jpg", "the photo's bytes");

  EXPECT_EQ(answer([&](auto done) { GetParam().start(portal, file, std::move(done)); }), PortalResponse::Done);

  const auto lines = m_bus->logLines();
  ASSERT_EQ(lines.size(), 1u) << desktopPortalLogText(lines);
  EXPECT_EQ(lines[0].rfind(GetParam().expectedLineStart, 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().expectedOption), std::string::npos) << lines[0];
  EXPECT_EQ(m_bus->descriptorBytes(1), bytesOf(file));
}

INSTANTIATE_TEST_SUITE_P(
    HandOvers, DesktopPortalFileTest,
    testing::Values(
        DesktopPortalFileCase{"OpenFileAsking",
                              [](DesktopPortal& portal, const std::string& path, DesktopPortal::Completion done) {
                                // ask true and false must show as the 'ask' option. openDirectory
                                // carries a handle_token with a fixed prefix instead, and its
                                // parent 0x1c shows as x11:1c.
                                portal.openFile(path, true, {}, std::move(done));
                              },
                              "OpenFile ('', 0, {", "'ask': <true>"},
        DesktopPortalFileCase{"OpenFileWithoutAsking",
                              [](DesktopPortal& portal, const std::string& path, DesktopPortal::Completion done) {
                                portal.openFile(path, false, {}, std::move(done));
                              },
                              "OpenFile ('', 0, {", "'ask': <false>"},
        DesktopPortalFileCase{"OpenDirectory",
                              [](DesktopPortal& portal, const std::string& path, DesktopPortal::Completion done) {
                                portal.openDirectory(path, PortalParentWindow{0x1c}, std::move(done));
                              },
                              "OpenDirectory ('x11:1c', 0, {", "'handle_token': <'mendora_"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopPortalTest, LinkTextReachesThePortalUnchanged) {
  startPortal("0");
  DesktopPortal portal;
  const std::string link = "tumblr://x-callback-url/photo?caption=%23mendora%20%C3%A9t%C3%A9&tags=a%2Cb";

  // Percent escapes and the query must arrive exactly as given, neither decoded nor re-encoded.
  EXPECT_EQ(answer([&](auto done) { portal.openURI(link, {}, std::move(done)); }), PortalResponse::Done);

  const auto lines = m_bus->logLines();
  ASSERT_EQ(lines.size(), 1u) << desktopPortalLogText(lines);
  EXPECT_EQ(lines[0].rfind("OpenURI ('', '" + link + "', {", 0), 0u) << lines[0];
}

// How the portal's answer, or its silence, reaches the completion.
struct DesktopPortalAnswerCase {
  const char* standInResponse;
  // This is passed to the portal's constructor. 600 keeps the bound out of the way, and 0.2 lets a
  // silent portal run it out.
  double answerBoundSeconds;
  PortalResponse expected;
};

class DesktopPortalAnswerTest : public DesktopPortalTest, public testing::WithParamInterface<DesktopPortalAnswerCase> {};

TEST_P(DesktopPortalAnswerTest, ReachesTheCompletion) {
  startPortal(GetParam().standInResponse);
  DesktopPortal portal(GetParam().answerBoundSeconds);
  EXPECT_EQ(answer([&](auto done) { portal.openURI("https://example.org/", {}, std::move(done)); }),
            GetParam().expected);
}

// 0 is Done and 1 is Cancelled. A 2, a portal that leaves, and a silent one past its 0.2 s bound
// all complete as Other.
INSTANTIATE_TEST_SUITE_P(Responses, DesktopPortalAnswerTest,
                         testing::Values(DesktopPortalAnswerCase{"0", 600, PortalResponse::Done},
                                         DesktopPortalAnswerCase{"1", 600, PortalResponse::Cancelled},
                                         DesktopPortalAnswerCase{"2", 600, PortalResponse::Other},
                                         DesktopPortalAnswerCase{"leave", 600, PortalResponse::Other},
                                         DesktopPortalAnswerCase{"silent", 0.2, PortalResponse::Other}),
                         [](const auto& info) {
                           const std::string response = info.param.standInResponse;
                           // Digit responses become Response0, Response1 and Response2; the others
                           // are used as given. The cast keeps isdigit defined for any char value.
                           return std::isdigit(static_cast<unsigned char>(response[0])) ? "Response" + response
                                                                                          : response;
                         });

TEST_F(DesktopPortalTest, WithoutAPortalNoMailAndEveryRequestCompletesAsOther) {
  // No portal is started on this bus, so mail is unavailable and every request completes as Other.
  DesktopPortal portal;
  EXPECT_FALSE(portal.canSendMail());
  const std::string file = fileWith("share.jpg", "bytes");
  EXPECT_EQ(answer([&](auto done) { portal.composeEmail("", "#mendora", file, {}, std::move(done)); }),
            PortalResponse::Other);
  EXPECT_EQ(answer([&](auto done) { portal.openFile(file, true, {}, std::move(done)); }), PortalResponse::Other);
  EXPECT_EQ(answer([&](auto done) { portal.openURI("https://example.org/", {}, std::move(done)); }),
            PortalResponse::Other);
  EXPECT_EQ(answer([&](auto done) { portal.openDirectory(file, {}, std::move(done)); }), PortalResponse::Other);
}

// A missing file is refused before any call, so nothing is logged even though the portal is
// running.
TEST_F(DesktopPortalTest, AMissingFileIsRefusedWithoutCallingThePortal) {
  startPortal("0");
  DesktopPortal portal;
  const std::string missing = m_folder.file("gone.jpg");
  EXPECT_EQ(answer([&](auto done) { portal.composeEmail("", "#mendora", missing, {}, std::move(done)); }),
            PortalResponse::Other);
  EXPECT_EQ(answer([&](auto done) { portal.openFile(missing, true, {}, std::move(done)); }), PortalResponse::Other);
  EXPECT_TRUE(m_bus->logLines().empty()) << desktopPortalLogText(m_bus->logLines());
}

TEST_F(DesktopPortalTest, ARequestWaitingWhenTheClientClosesCompletesAsOther) {
  startPortal("silent");
  std::optional<PortalResponse> response;
  {
    DesktopPortal portal;
    // The completion only records the answer and does not stop the loop, because the loop is never
    // run in this test.
    portal.openURI("https://example.org/", {}, [&](PortalResponse answered) { response = answered; });
    // The call reaches the stand-in before the client goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits up to 10 s for the call to be logged, so the request is still pending when the portal
    // is destroyed at the end of the block.
    while (m_bus->logLines().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Runs what is queued on the main loop without blocking; after that the pending request must
  // have completed as Other.
  m_loop.runPending();
  EXPECT_EQ(response, PortalResponse::Other);
}

// The program's client outlives its run loop: a request still waiting when the run loop has ended
// ends with the client, telling no one, and the program ends normally.
TEST_F(DesktopPortalTest, ARequestWaitingAfterTheRunLoopHasEndedEndsWithTheClientQuietly) {
  startPortal("silent");
  // The threadsafe style starts the child by running the test binary again, instead of forking a
  // process that already has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child clears the main run loop before the portal is destroyed. It exits 1 if the
  // completion ran and 0 if not, and its stderr must contain "nothing is told".
  EXPECT_EXIT(
      {
        bool completed = false;
        {
          DesktopPortal portal;
          portal.openURI("https://example.org/", {}, [&](PortalResponse) { completed = true; });
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          while (m_bus->logLines().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          platform::RunLoop::setMain(nullptr);
        }
        std::exit(completed ? 1 : 0);
      },
      testing::ExitedWithCode(0), "nothing is told");
}

}  // namespace
