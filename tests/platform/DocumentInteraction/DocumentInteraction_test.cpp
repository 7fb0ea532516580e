// The open-in menu: the desktop's chooser through a stand-in portal, and the Instagram type through
// a stand-in program registered for "instagram:" links.
#include "platform/DocumentInteraction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/DesktopPortal.h"
#include "platform/RunLoop.h"
#include "tests/support/LinkHandlerStandIn.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"

namespace {

using platform::DesktopPortal;
using platform::DocumentInteractionController;

// Records how each hand-over ended and stops the run loop.
class DocumentInteractionRecordingDelegate : public platform::DocumentInteractionDelegate {
 public:
  // The delegate holds the loop by reference; the fixture declares the loop before the delegate,
  // so the loop outlives it.
  explicit DocumentInteractionRecordingDelegate(platform::RunLoop& loop) : m_loop(loop) {}

  // The reported application is appended after "sent ", so a hand-over whose application name is
  // empty records just "sent ". Both callbacks require the main thread and a controller that
  // already counts as not presented.
  void documentInteractionController(DocumentInteractionController& controller, const std::string& application) override {
    EXPECT_TRUE(platform::RunLoop::isMainThread());
    EXPECT_FALSE(controller.isPresented());
    ends.push_back("sent " + application);
    m_loop.stop();
  }
  void documentInteractionControllerDidDismissOpenInMenu(DocumentInteractionController& controller) override {
    EXPECT_TRUE(platform::RunLoop::isMainThread());
    EXPECT_FALSE(controller.isPresented());
    // A dismissal is recorded as "failed" or "dismissed" according to the controller's
    // handOverFailed flag.
    ends.push_back(controller.handOverFailed() ? "failed" : "dismissed");
    m_loop.stop();
  }

  std::vector<std::string> ends;

 private:
  platform::RunLoop& m_loop;
};

class DocumentInteractionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The link handler is registered once for the whole suite. Its record file lives in a
    // function-static folder, so it outlives every test that reads it.
    static testsupport::TemporaryFolder handlerFolder;
    s_handlerRecord = handlerFolder.path() / "instagram-handler.log";
    testsupport::installLinkHandlerStandIn("instagram", s_handlerRecord);
  }

  void SetUp() override {
    // Without dbus-daemon every test of the fixture is skipped. Otherwise each test gets a session
    // bus of its own, rooted in its temporary folder.
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the hand-over tests need a session bus of their own";
    platform::RunLoop::setMain(&m_loop);
    m_bus = std::make_unique<testsupport::PortalTestBus>(m_folder.path());
    ASSERT_TRUE(m_bus->started()) << "dbus-daemon did not start";
  }
  void TearDown() override {
    // The program-wide portal is cleared before the object it pointed at is destroyed. Then the
    // bus goes, and last the main loop is unset.
    DesktopPortal::install(nullptr);
    m_portal.reset();
    m_bus.reset();
    platform::RunLoop::setMain(nullptr);
  }

  // The stand-in portal answering every request with response, installed as the program's.
  void installPortal(const std::string& response) {
    ASSERT_TRUE(m_bus->startStandIn(response));
    // The portal is created only after the test portal has started on the bus, and it is installed
    // program-wide for the controller to find.
    m_portal = std::make_unique<DesktopPortal>(2.0);
    DesktopPortal::install(m_portal.get());
  }

  std::string fileWith(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = m_folder.file(name);
    // The file is written into the test's temporary folder, which removes it when the fixture
    // ends.
    testsupport::writeFileBytes(path, bytes);
    return path;
  }

  // Runs the main run loop until the delegate heard the end; a hand-over that never ends ends
  // the process.
  void runUntilTheEnd() {
    // The watchdog lives exactly as long as the run call, so only the wait for the delegate is
    // bounded by 30 seconds.
    const mendora_test::Watchdog watchdog("a hand-over's end", std::chrono::seconds(30));
    m_loop.run();
  }

  // Shared by every test of the suite so each can read what the link handler recorded.
  static inline std::filesystem::path s_handlerRecord;
  testsupport::TemporaryFolder m_folder;
  platform::SystemClock m_clock;
  // The loop is built from the clock declared just before it; members are initialised in
  // declaration order.
  platform::RunLoop m_loop{m_clock};
  std::unique_ptr<testsupport::PortalTestBus> m_bus;
  std::unique_ptr<DesktopPortal> m_portal;
  // Declared after the loop it refers to, and destroyed before it.
  DocumentInteractionRecordingDelegate m_delegate{m_loop};
};

// A small TIFF's first bytes: the chooser gets the file as it is, whatever its kind.
const std::vector<unsigned char> KDocumentInteractionTiffBytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0xff};

struct DocumentInteractionEndCase {
  // The response the test portal gives to every request, and the single record the delegate is
  // expected to hold afterwards.
  const char* response;
  const char* end;
};

// Gives gtest a readable label for the parameter in failure messages instead of raw bytes.
void PrintTo(const DocumentInteractionEndCase& c, std::ostream* os) { *os << "response " << c.response; }

class DocumentInteractionChooserTest : public DocumentInteractionTest,
                                       public testing::WithParamInterface<DocumentInteractionEndCase> {};

TEST_P(DocumentInteractionChooserTest, AsksTheChooserWithTheFilesBytesAndReportsHowItEnded) {
  installPortal(GetParam().response);
  const std::string file = fileWith("share.tiff", KDocumentInteractionTiffBytes);
  DocumentInteractionController controller(file, "", &m_delegate);
  EXPECT_TRUE(controller.canPresentOpenInMenu());

  // On success the controller counts as presented until the delegate hears the end.
  ASSERT_TRUE(controller.presentOpenInMenu());
  EXPECT_TRUE(controller.isPresented());
  runUntilTheEnd();

  EXPECT_EQ(m_delegate.ends, std::vector<std::string>{GetParam().end});
  const std::vector<std::string> lines = m_bus->logLines();
  // Exactly one portal call is made: an OpenFile request asking the user to choose. The bytes
  // passed through the descriptor equal the file's, and the file stays in place afterwards.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("OpenFile ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("'ask': <true>"), std::string::npos) << lines[0];
  EXPECT_EQ(m_bus->descriptorBytes(1), KDocumentInteractionTiffBytes) << "a TIFF stays a TIFF";
  EXPECT_TRUE(std::filesystem::exists(file)) << "the receiving program may still open the file";
}

INSTANTIATE_TEST_SUITE_P(Responses, DocumentInteractionChooserTest,
                         testing::Values(DocumentInteractionEndCase{"0", "sent "},
                                         DocumentInteractionEndCase{"1", "dismissed"},
                                         DocumentInteractionEndCase{"2", "failed"},
                                         DocumentInteractionEndCase{"leave", "failed"}),
                         [](const auto& info) {
                           // Test names may not hold spaces, so "sent " becomes "sent" and the
                           // leave case keeps its word, giving names such as sent_0 and
                           // failed_leave.
                           return std::string(info.param.end == std::string("sent ") ? "sent" : info.param.end) +
                                  "_" + (info.param.response[0] == 'l' ? "leave" : info.param.response);
                         });

TEST_F(DocumentInteractionTest, WithoutAPortalNoMenuIsShownAndNothingIsReported) {
  const std::string file = fileWith("share.jpg", {0xff, 0xd8, 0xff, 0xd9});
  DocumentInteractionController controller(file, "", &m_delegate);
  // No portal is installed, so the probe fails and presenting logs "No desktop portal" and returns
  // false. Running pending work then delivers no delegate call.
  EXPECT_FALSE(controller.canPresentOpenInMenu());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(controller.presentOpenInMenu());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No desktop portal"), std::string::npos);
  EXPECT_FALSE(controller.isPresented());
  m_loop.runPending();
  EXPECT_TRUE(m_delegate.ends.empty());
}

TEST_F(DocumentInteractionTest, OneMenuAtATimeAndAnAnswerAfterTheControllerWentReachesNobody) {
  // The "silent" portal never answers, so the first menu stays up. A second present on the same
  // controller is refused with an "already up" log and leaves the first menu presented.
  installPortal("silent");
  const std::string file = fileWith("share.png", {0x89, 'P', 'N', 'G'});
  auto controller = std::make_unique<DocumentInteractionController>(file, "", &m_delegate);
  ASSERT_TRUE(controller->presentOpenInMenu());
  EXPECT_FALSE(controller->canPresentOpenInMenu());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(controller->presentOpenInMenu());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("already up"), std::string::npos);
  EXPECT_TRUE(controller->isPresented());

  // The portal's request ends (unanswered, at the client's bound) after the controller went.
  controller.reset();
  // Runs pending work for three seconds of wall time, sleeping 10 ms between passes, so any late
  // answer would have had time to reach the delegate.
  const double end = m_clock.now() + 3;
  while (m_clock.now() < end) {
    m_loop.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(m_delegate.ends.empty());
  // The bus log still holds the first request alone.
  EXPECT_EQ(m_bus->logLines().size(), 1u) << "the refused second menu asked nothing of the portal";
}

TEST_F(DocumentInteractionTest, TheInstagramTypeLaunchesTheProgramForItsLinksWithTheFilesUri) {
  const std::string file = fileWith("insta.igo", {0xff, 0xd8, 0xff, 0xd9});
  // No portal is installed here. This type goes to the program registered for its links in
  // SetUpTestSuite, and canPresentOpenInMenu only probes for that program.
  DocumentInteractionController controller(file, DocumentInteractionController::KInstagramPhotoType, &m_delegate);
  EXPECT_TRUE(controller.canPresentOpenInMenu());
  EXPECT_TRUE(m_delegate.ends.empty()) << "the probe launches nothing";

  ASSERT_TRUE(controller.presentOpenInMenu());
  runUntilTheEnd();

  // The reported application is the desktop file name of the registered link handler.
  EXPECT_EQ(m_delegate.ends, std::vector<std::string>{"sent link-handler-instagram.desktop"});
  // GIO hands a local file's URI to the program as its path where the entry's Exec allows.
  const std::vector<std::string> started = testsupport::linkHandlerStandInRecord(s_handlerRecord, 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started[0] == file || started[0] == "file://" + file) << started[0];
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
