// The editing screen alone in a real window, under the scripted driver: the program the editing screen's end-to-end test runs in child processes.
#include <memory>

#include "tests/support/EditingScreenWindowRun.h"

int main() {
  testsupport::EditingScreenWindowRun run;
  if (!run.driven()) return 2;
  if (run.openWindow("Editing screen", {640, 480}) == nullptr) return 2;
  run.show(std::make_unique<RetouchViewController>(run.host(), run.contextMaker()));
  return run.runToEnd();
}
