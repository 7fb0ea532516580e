// sendalix-host INPUT OUTPUT ADJUSTMENT: edit one photo with the plug-in and get the edited JPEG and its adjustment record.
#include <memory>

#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "extension/Host/SendalixHost.h"

int main(int argc, char** argv) {
  // Only when a test's environment names a source of commands; they wait for the launch.
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  return runSendalixHost(argc, argv);
}
