// The root menu's fixture.
#include "EditingRootMenuTest.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/View.h"

namespace editing_root_menu_test {

namespace {

// Adds nothing to MenuBridge; it only gives the factory a concrete bridge over the recording menu,
// built from a registration.
class EditingRootMenuTestBridge : public MenuBridge<EditingRootMenuTestMenu> {
 public:
  explicit EditingRootMenuTestBridge(MenuRegistration registration) : MenuBridge(std::move(registration)) {}
};

}  // namespace

// A function-local static, so every recording menu and every test share one log for the whole run,
// and it is built on first use.
EditingRootMenuToolLog& EditingRootMenuToolLog::shared() {
  static EditingRootMenuToolLog log;
  return log;
}

// The lock lets calls recorded on another thread append without racing take.
void EditingRootMenuToolLog::add(std::string line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.push_back(std::move(line));
}

// Moves the lines out and clears the member, so each call returns only what was added since the
// previous take; clear leaves the moved-from vector definitely empty.
std::vector<std::string> EditingRootMenuToolLog::take() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> lines = std::move(m_lines);
  m_lines.clear();
  return lines;
}

std::unique_ptr<ui::View> EditingRootMenuTestMenu::createWorkViewWithTitle(const std::string& title,
                                                                           int parameterId) {
  record("createWorkViewWithTitle " + title + " " + std::to_string(parameterId));
  return std::make_unique<ui::View>(ui::Rect(0, 0, 320, 47));
}

void EditingRootMenuTestMenu::createToolWithoughtPanelWithParam(int parameterId) {
  record("createToolWithoughtPanelWithParam " + std::to_string(parameterId));
}

void EditingRootMenuTestMenu::handleOnEditToolChanged(int editTool, int brushSize) {
  record("handleOnEditToolChanged " + std::to_string(editTool) + " " + std::to_string(brushSize));
}

// Records only the action, ignoring both parameters, and answers KActionAnswer so tests can check
// the root menu does not return it.
double EditingRootMenuTestMenu::onAction(unsigned action, double, double) {
  record("onAction " + std::to_string(action));
  return KActionAnswer;
}

// Sizes are truncated to ints, so a 480.7 by 320 size logs "fitScreenWithSize 480x320".
void EditingRootMenuTestMenu::fitScreenWithSize(const ui::Size& size) {
  record("fitScreenWithSize " + std::to_string(static_cast<int>(size.width)) + "x" +
         std::to_string(static_cast<int>(size.height)));
}

// Only the removal and clone stamp menus get recording bridges; every other menu gets a
// SimpleUIMenu that records nothing.
PhotoEditorToolMenu* EditingRootMenuTestMenuFactory::create(EActiveMenu menu) {
  switch (menu) {
    case KMenuRemoval:
      return new EditingRootMenuTestBridge({3, 2, "Remove", 3, false});
    case KMenuCloneStamp:
      return new EditingRootMenuTestBridge({4, 2, "Clone Stamp", 1, false});
    default:
      return new SimpleUIMenu();
  }
}

// The recording fixture sets this flag to true in its own constructor, which runs after this one
// and before SetUp.
EditingRootMenuTest::EditingRootMenuTest() { recordingTools = false; }

void EditingRootMenuTest::SetUp() {
  // Before the recording tools, which install themselves over the program's for their lifetime.
  static const bool installed = [] {
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    return true;
  }();
  (void)installed;
  EditingScreenTest::SetUp();
  // Kept so TearDown can restore it; installed before startScreen so the new screen's editor
  // builds menus through the test factory.
  m_previousFactory = MenuFactoryManager::installMenuFactoryMaker(
      [] { return std::make_unique<EditingRootMenuTestMenuFactory>(); });
  // Drops lines left by earlier tests and the base SetUp.
  EditingRootMenuToolLog::shared().take();
  startScreen();
  rootMenu.initRootMenuWithView(screen->view(), *screen);
  RootMenu::setRootMenu(&rootMenu);
}

void EditingRootMenuTest::TearDown() {
  // The tools go with the editor and unregister their menus from this root menu.
  closeScreen();
  // Cleared only after closeScreen, so the tools still find this root menu while they unregister.
  RootMenu::setRootMenu(nullptr);
  MenuFactoryManager::installMenuFactoryMaker(m_previousFactory);
}

// Pumps before the read so queued switches have run, and after so anything the read queued
// settles; -1 remains if the lambda never ran.
int EditingRootMenuTest::activeEngineMenu() {
  EXPECT_TRUE(pumpUntilIdle());
  int menu = -1;
  screen->retouchView()->performInScope([&] { menu = getPhotoEditor()->getActiveMenu(); });
  EXPECT_TRUE(pumpUntilIdle());
  return menu;
}

void EditingRootMenuTest::choose(int tool, int parameter) {
  rootMenu.mainMenuBtnPressedWithType(tool, parameter, false, ui::Rect());
  EXPECT_TRUE(pumpUntilIdle());
}

void EditingRootMenuTest::switchEngineTo(int menu) {
  screen->retouchView()->performInScope([menu] { getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(menu), true); });
  EXPECT_TRUE(pumpUntilIdle());
}

}  // namespace editing_root_menu_test
