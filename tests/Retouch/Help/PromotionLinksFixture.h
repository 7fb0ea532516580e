// Help screens whose taps hand addresses to the desktop: the program's portal client talks to a
// stand-in portal on a session bus of the test's own, and the test reads the addresses it was asked
// to open.
#pragma once

#include "WhatsNewWelcomeFixture.h"
#include "platform/DesktopPortal.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class PromotionLinksTest : public WhatsNewWelcomeTest {
 protected:
  void SetUp() override {
    WhatsNewWelcomeTest::SetUp();
    if (!testsupport::PortalTestBus::daemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed: the links need a session bus of the test's own";
    m_bus = std::make_unique<testsupport::PortalTestBus>(m_busFolder.path());
    ASSERT_TRUE(m_bus->started()) << "dbus-daemon did not start";
    ASSERT_TRUE(m_bus->startStandIn("0"));
    m_portal = std::make_unique<platform::DesktopPortal>(10);
    platform::DesktopPortal::install(m_portal.get());
  }
  void TearDown() override {
    WhatsNewWelcomeTest::TearDown();
    platform::DesktopPortal::install(nullptr);
    m_portal.reset();
    m_bus.reset();
  }

  // The addresses the stand-in was asked to open, once count of them have arrived (or ten seconds);
  // after that, a short wait shows that no more come.
  std::vector<std::string> openedAddresses(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_bus->logLines().size() < count && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> addresses;
    for (const std::string& line : m_bus->logLines()) {
      // OpenURI ('<parent>', '<address>', {...})
      const size_t start = line.find("', '");
      const size_t stop = line.find("', {", start);
      addresses.push_back(line.rfind("OpenURI ", 0) == 0 && start != std::string::npos && stop != std::string::npos
                              ? line.substr(start + 4, stop - start - 4)
                              : line);
    }
    return addresses;
  }

 private:
  testsupport::TemporaryFolder m_busFolder;
  std::unique_ptr<testsupport::PortalTestBus> m_bus;
  std::unique_ptr<platform::DesktopPortal> m_portal;
};
