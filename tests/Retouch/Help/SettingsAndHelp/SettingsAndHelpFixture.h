// The help screens' window with the program's desktop-portal client on a session bus of the test's
// own; the stand-in portal answers there when the test starts it.
#pragma once

#include "platform/DesktopPortal.h"
#include "platform/ui/AlertController.h"
#include "tests/Retouch/Help/HelpScreenFixture.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class SettingsAndHelpTest : public HelpScreenTest {
 protected:
  void SetUp() override {
    HelpScreenTest::SetUp();
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the help screens' mails need a session bus of their own";
    bus = std::make_unique<testsupport::PortalTestBus>(busFolder.path());
    ASSERT_TRUE(bus->started()) << "dbus-daemon did not start";
  }
  void TearDown() override {
    HelpScreenTest::TearDown();
    platform::DesktopPortal::install(nullptr);
    portal.reset();
    bus.reset();
  }

  // The program's portal client, with the stand-in answering response unless it is empty (a
  // desktop without a portal). The client waits for answers as long as the program does, far
  // beyond any wait of a test: what a test sees comes from the portal's own answer, never from the
  // client giving up on one (which the screens tell with the same words as a failure).
  void installPortal(const std::string& response) {
    if (!response.empty()) {
      ASSERT_TRUE(bus->startStandIn(response));
    }
    portal = std::make_unique<platform::DesktopPortal>();
    platform::DesktopPortal::install(portal.get());
  }

  // Waits until the stand-in has been called count times and has sent its answer to each of those
  // requests (or left the bus instead).
  testing::AssertionResult standInAnswered(size_t count) const {
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while (bus->logLines().size() < count || bus->answerLines().size() < count) {
      if (deadline.passed())
        return testing::AssertionFailure() << "the stand-in was called " << bus->logLines().size() << " times and answered "
                                           << bus->answerLines().size() << " requests within " << deadline.waitedSeconds()
                                           << " s; " << count << " of each were expected";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return testing::AssertionSuccess();
  }

  // The stand-in's calls once there are count of them, the stand-in has answered each and the
  // answers have come back to the main run loop and run there; a failure is recorded when any of
  // that does not come.
  std::vector<std::string> portalCalls(size_t count) {
    EXPECT_TRUE(standInAnswered(count));
    const std::vector<std::string> calls = bus->logLines();
    EXPECT_TRUE(portalAnswered());
    return calls;
  }
  // Runs the main run loop until the answers to the requests made so far have run on it: a request
  // of the test's own through the same client comes back after them, since the stand-in answers
  // each request before it reads the next and the client hands answers to the main run loop in the
  // order they come. Then time for what they started (an alert's presentation).
  testing::AssertionResult portalAnswered() {
    bool answered = false;
    portal->openURI("https://example.org/after-the-answers", {}, [&answered](platform::PortalResponse) { answered = true; });
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while (!answered) {
      if (deadline.passed())
        return testing::AssertionFailure() << "the portal's answers did not come within " << deadline.waitedSeconds() << " s";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      advance(0);
    }
    advance(0.5);
    return testing::AssertionSuccess();
  }
  // Runs the main run loop until an alert is presented over the screen; null when none is within a
  // limit stretched by the machine's load.
  ui::AlertController* alertComesOver(ui::ViewController& screen) {
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while (alertOver(screen) == nullptr && !deadline.passed()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      advance(0);
    }
    advance(0.5);
    return alertOver(screen);
  }

  ui::AlertController* alertOver(ui::ViewController& screen) const {
    return dynamic_cast<ui::AlertController*>(screen.presentedViewController());
  }

  testsupport::TemporaryFolder busFolder;
  std::unique_ptr<testsupport::PortalTestBus> bus;
  std::unique_ptr<platform::DesktopPortal> portal;
};
