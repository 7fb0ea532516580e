// mendora [FILE]: the photo-retouching program.
#include <memory>

#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"

int main(int argc, char** argv) {
  // Only when a test's environment names a source of commands; they wait for the launch.
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  return runMendora(argc, argv);
}
