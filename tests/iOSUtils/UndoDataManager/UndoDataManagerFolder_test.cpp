// The process's undo store kept in the folder its program names, and that folder fixed once the store is made.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "iOSUtils/UndoDataManager/UndoDataManager.h"

namespace {

// In a fresh process (threadsafe style), in its own user folders: the store of this test process
// stays where it is.
TEST(UndoDataManagerFolderDeathTest, TheStoreIsKeptInTheNamedFolderWhichCannotMoveOnceItIsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string state = std::getenv("XDG_STATE_HOME");
  const std::string own = state + "/process-1-sessions";
  EXPECT_EXIT(
      {
        UndoDataManager::keepStoreIn(own);
        if (UndoDataManager::getSessionsDirectory() != own + "/sessions") std::_Exit(3);
        UndoDataManager::keepStoreIn(own);  // the same folder again changes nothing
        UndoDataManager::keepStoreIn(state + "/elsewhere");
        std::_Exit(4);
      },
      testing::KilledBySignal(SIGABRT), "already kept in .*process-1-sessions; it cannot move to .*elsewhere");
}

}  // namespace
