// Help screens whose taps hand addresses to the desktop: the program's portal client talks to a
// stand-in portal on a session bus of the test's own, and the test reads the addresses it was asked
// to open.
#pragma once

#include "WhatsNewWelcomeFixture.h"
#include "tests/support/InstalledPortalStandIn.h"

#include <string>
#include <vector>

class PromotionLinksTest : public WhatsNewWelcomeTest {
 protected:
  void SetUp() override {
    WhatsNewWelcomeTest::SetUp();
    if (!testsupport::InstalledPortalStandIn::available()) GTEST_SKIP() << testsupport::InstalledPortalStandIn::reason();
    ASSERT_TRUE(m_desktop.start()) << "the session bus or the stand-in portal did not start";
  }

  // The addresses the stand-in was asked to open, once count of them have arrived (or ten seconds).
  std::vector<std::string> openedAddresses(size_t count) { return m_desktop.openedAddresses(count); }

 private:
  testsupport::InstalledPortalStandIn m_desktop;
};
