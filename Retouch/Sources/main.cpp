// mendora [FILE]: the photo-retouching program.
#include <memory>

#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "platform/ProgramName.h"

int main(int argc, char** argv) {
  // Before anything reads a folder or a setting.
  platform::ProgramName::fix(KMendoraProgramName);
  // Only when a test's environment names a source of commands; they wait for the launch.
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  return runMendora(argc, argv);
}
