// sendalix-host INPUT OUTPUT ADJUSTMENT: edit one photo with the plug-in and get the edited JPEG and its adjustment record.
#include <memory>

#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "extension/Host/SendalixHost.h"
#include "platform/ProgramName.h"

int main(int argc, char** argv) {
  // Before anything reads a folder or a setting: the plug-in's own, never the program's.
  platform::ProgramName::fix(KPlugInProgramName);
  // Only when a test's environment names a source of commands; they wait for the launch.
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  return runSendalixHost(argc, argv);
}
