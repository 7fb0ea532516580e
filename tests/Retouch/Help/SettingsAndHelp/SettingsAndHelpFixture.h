// The help screens' window with the program's desktop-portal client on a session bus of the test's
// own; the stand-in portal answers there when the test starts it.
#pragma once

#include "platform/DesktopPortal.h"
#include "platform/ui/AlertController.h"
#include "tests/Retouch/Help/HelpScreenFixture.h"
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
  // desktop without a portal).
  void installPortal(const std::string& response) {
    if (!response.empty()) {
      ASSERT_TRUE(bus->startStandIn(response));
    }
    portal = std::make_unique<platform::DesktopPortal>(5);
    platform::DesktopPortal::install(portal.get());
  }

  // The stand-in's calls once there are count of them and the answers have come back to the main
  // run loop.
  std::vector<std::string> portalCalls(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bus->logLines().size() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    settlePortal();
    return bus->logLines();
  }
  // Real time for the portal's answers to reach the main run loop, then the run loop runs them.
  void settlePortal() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    advance(0.5);
  }

  ui::AlertController* alertOver(ui::ViewController& screen) const {
    return dynamic_cast<ui::AlertController*>(screen.presentedViewController());
  }

  testsupport::TemporaryFolder busFolder;
  std::unique_ptr<testsupport::PortalTestBus> bus;
  std::unique_ptr<platform::DesktopPortal> portal;
};
