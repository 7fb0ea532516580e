// The program's portal client installed over the stand-in portal on a session bus of the test's
// own: for tests whose taps hand addresses or mails to the desktop and read back what was asked.
#pragma once

#include "platform/DesktopPortal.h"
#include "tests/support/PortalTestBus.h"
#include "tests/support/TemporaryFolder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class InstalledPortalStandIn {
 public:
  // Whether the stand-in can run here; fixtures skip with reason() when it cannot.
  static bool available() { return PortalTestBus::daemonInstalled(); }
  static const char* reason() { return "dbus-daemon is not installed: the desktop hand-over needs a session bus of its own"; }

  InstalledPortalStandIn() = default;
  // Takes the client away again before the bus goes.
  ~InstalledPortalStandIn();
  InstalledPortalStandIn(const InstalledPortalStandIn&) = delete;
  InstalledPortalStandIn& operator=(const InstalledPortalStandIn&) = delete;

  // Starts the bus and the stand-in (answering every request with success) and installs a portal
  // client over them; false when the bus or the stand-in did not start.
  bool start();

  // The stand-in's calls, one line each, once count of them have arrived or ten seconds have passed.
  std::vector<std::string> calls(std::size_t count) const;
  // The addresses of the calls (an OpenURI call's address; any other call as its whole line), once
  // count have arrived; then a short wait shows that no more come.
  std::vector<std::string> openedAddresses(std::size_t count) const;

 private:
  TemporaryFolder m_busFolder;
  std::unique_ptr<PortalTestBus> m_bus;
  std::unique_ptr<platform::DesktopPortal> m_portal;
};

}  // namespace testsupport
