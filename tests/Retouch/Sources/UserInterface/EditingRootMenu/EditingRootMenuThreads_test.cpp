// The engine's reports from a job's thread (a history revert, a session restore) reach the root
// menu on the main thread, which it checks on every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingRootMenuTest.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Sessions/SessionManagerImpl.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "tests/common/Sessions/SessionManagerTestApi.h"

namespace editing_root_menu_test {
namespace {

class EditingRootMenuThreads : public EditingRootMenuTest {
 protected:
  void openPhoto() {
    const std::string path = temporaryFile("root-menu-threads.jpg");
    writeJpeg(path, 64, 48, 16, 12, 16);
    ASSERT_TRUE(screen->openImageFromURL(path));
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
  }
};

TEST_F(EditingRootMenuThreads, AHistoryRevertFromTheRemovalToolReachesTheRootMenuOnTheMainThread) {
  openPhoto();
  choose(EditingRootMenu::KToolRemoval, 0);
  ASSERT_NE(rootMenu.getToolMenu(), nullptr);
  screen->revertToHistoryItem(0);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(activeEngineMenu(), 1);
  EXPECT_EQ(rootMenu.getToolMenu(), nullptr) << "the removal menu went with its tool";
}

TEST_F(EditingRootMenuThreads, ASessionRestoredIntoTheRemovalToolRegistersItsMenuOnTheMainThread) {
  openPhoto();
  choose(EditingRootMenu::KToolRemoval, 0);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(UndoDataManager::flushCache(true));
  screen->retouchView()->performInScope(
      [] { Settings::sharedSettings().setLastSessionId(getSessionManager()->getActiveSessionId()); });
  ASSERT_TRUE(pumpUntilIdle());
  closeScreen();
  SessionManagerTestApi::reset();
  EditingRootMenuToolLog::shared().take();

  // As at a new launch: a new screen and editor restore the session into the removal tool.
  startScreen();
  ASSERT_TRUE(RetouchViewController::canRestoreLastSession());
  rootMenu.initRootMenuWithView(screen->view(), *screen);
  RootMenu::setRootMenu(&rootMenu);
  screen->restoreLastSession();
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(activeEngineMenu(), 3);
  EXPECT_NE(rootMenu.getToolMenu(), nullptr) << "the restored removal tool's menu registered";
}

}  // namespace
}  // namespace editing_root_menu_test
