// A tool over the common base for tests: counts the per-finger callbacks and answers its own actions.
#include "BaseTestTool.h"

namespace mendora_test {

BaseTestTool::BaseTestTool(bool withBridge) {
  if (withBridge) createMenuBridge(KMenuRemoval, nullptr);
}

}  // namespace mendora_test
