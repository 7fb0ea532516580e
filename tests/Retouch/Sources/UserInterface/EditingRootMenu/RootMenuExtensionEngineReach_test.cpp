// The plug-in's engine may outlive its root menu: once the root menu was freed, the engine's calls
// through its user interface make no new one, and a root menu made but not yet set up gives the
// engine no bar heights rather than a bar it does not have.
#include <gtest/gtest.h>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "RootMenuExtensionTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

namespace editing_root_menu_test {
namespace {

using RootMenuExtensionEngineReach = RootMenuExtensionTest;

TEST_P(RootMenuExtensionEngineReach, AFreedRootMenuIsNotMadeAgainByTheEngine) {
  RootMenu::freeRootMenu();
  screen->retouchView()->performInScope([] {
    PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface();
    ui->doUICommand(retouch_codes::KUIProcessImage, 0, 0);
    EXPECT_EQ(ui->getToolbarHeight(), 0);
    EXPECT_EQ(ui->getBottomPanelHeight(), 0);
  });
  EXPECT_EQ(RootMenu::installedRootMenu(), nullptr);
}

TEST_P(RootMenuExtensionEngineReach, ARootMenuNotSetUpYetGivesTheEngineNoBarHeights) {
  RootMenu::freeRootMenu();
  // The plug-in's screen makes its root menu before it sets it up.
  RootMenu::rootMenu();
  screen->retouchView()->performInScope([] {
    PhotoEditorUserInterface* ui = getPhotoEditor()->getUserInterface();
    EXPECT_EQ(ui->getToolbarHeight(), 0);
    EXPECT_EQ(ui->getBottomPanelHeight(), 0);
  });
  setUpRootMenu();
  int toolbarHeight = 0;
  screen->retouchView()->performInScope([&] { toolbarHeight = getPhotoEditor()->getUserInterface()->getToolbarHeight(); });
  EXPECT_EQ(toolbarHeight, 44) << "scale 1";
}

INSTANTIATE_TEST_SUITE_P(Devices, RootMenuExtensionEngineReach, rootMenuExtensionDevices(),
                         rootMenuExtensionDeviceName);

}  // namespace
}  // namespace editing_root_menu_test
