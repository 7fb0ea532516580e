#include "tests/support/InstalledPortalStandIn.h"

#include <chrono>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// Only a start() that got as far as creating the client installed one.
InstalledPortalStandIn::~InstalledPortalStandIn() {
  if (m_portal) platform::DesktopPortal::install(nullptr);
}

bool InstalledPortalStandIn::start() {
  m_bus = std::make_unique<PortalTestBus>(m_busFolder.path());
  if (!m_bus->started() || !m_bus->startStandIn("0")) return false;
  m_portal = std::make_unique<platform::DesktopPortal>(10);
  platform::DesktopPortal::install(m_portal.get());
  return true;
}

// Polls every 10 ms. When the wait ends, it returns what is logged even if that is fewer than
// count.
std::vector<std::string> InstalledPortalStandIn::calls(std::size_t count) const {
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (m_bus->logLines().size() < count && !deadline.passed())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return m_bus->logLines();
}

std::vector<std::string> InstalledPortalStandIn::openedAddresses(std::size_t count) const {
  calls(count);
  // Lets any extra calls arrive, so that the result shows them.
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

}  // namespace testsupport
