// A session bus of the test's own, with the stand-in portal on it when a test asks for one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScopedEnvironment.h"

namespace testsupport {

// Starts a private dbus-daemon listening in folder and points DBUS_SESSION_BUS_ADDRESS at it for the
// object's life. The bus has no service files: nothing on it starts by activation, so a test without
// the stand-in sees a desktop without a portal, whatever this machine has installed.
class PortalTestBus {
 public:
  // Whether dbus-daemon is installed; tests skip with a message when it is not.
  static bool daemonInstalled();

  explicit PortalTestBus(const std::filesystem::path& folder);
  ~PortalTestBus();
  PortalTestBus(const PortalTestBus&) = delete;
  PortalTestBus& operator=(const PortalTestBus&) = delete;

  // False when the daemon did not start or print its address.
  bool started() const { return m_address.has_value(); }

  // Starts portal-stand-in answering with response (PORTAL_STAND_IN_RESPONSE) and waits until it
  // owns the portal's name; false when it does not within a few seconds.
  bool startStandIn(const std::string& response);

  // The stand-in's call log, one line per call.
  std::vector<std::string> logLines() const;
  // The answers the stand-in has sent, in order, one line per request: "<Method> <code>", or
  // "<Method> left" when it left the bus instead. A request it never answered has none.
  std::vector<std::string> answerLines() const;
  // The bytes of the nth descriptor the stand-in received (from 1).
  std::vector<unsigned char> descriptorBytes(int nth) const;

 private:
  bool portalNameOwned() const;

  std::filesystem::path m_folder;
  std::optional<std::string> m_address;
  std::optional<ScopedEnvironment> m_busAddress;
  int m_daemon = -1;
  int m_standIn = -1;
};

}  // namespace testsupport
