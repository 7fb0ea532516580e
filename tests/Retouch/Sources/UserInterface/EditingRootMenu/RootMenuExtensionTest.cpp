// The plug-in's root menu fixture.
#include "RootMenuExtensionTest.h"

#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Sources/Controls/BuildVariant.h"

namespace editing_root_menu_test {

// The base fixture's recordingTools flag is cleared here in the constructor, before SetUp runs.
RootMenuExtensionTest::RootMenuExtensionTest() { recordingTools = false; }

void RootMenuExtensionTest::SetUp() {
  // A function-local static is initialised once per process, so the tool session types and tools
  // are registered once however many tests run.
  static const bool installed = [] {
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    return true;
  }();
  (void)installed;
  // The device profile, at scale 1, is installed before the base SetUp builds the screen. TearDown
  // resets it last.
  m_device.emplace(SysInfoTestApi::profile(GetParam().idiom, GetParam().width, GetParam().height, 1));
  setBuildVariant(BuildVariant::Extension);
  EditingScreenTest::SetUp();
  // The previous factory maker is kept so that TearDown can put it back.
  m_previousFactory = MenuFactoryManager::installMenuFactoryMaker(
      [] { return std::make_unique<EditingRootMenuTestMenuFactory>(); });
  EditingRootMenuToolLog::shared().take();
  startScreen();
  hostScreen.editingScreen = screen;
  // The screen set itself up on the recording root menu; the plug-in's comes from the maker.
  RootMenu::setRootMenu(nullptr);
  RootMenu::setRootMenuMaker([] { return std::make_unique<EditingRootMenu>(); });
  setUpRootMenu();
}

void RootMenuExtensionTest::TearDown() {
  // The tools go with the editor and unregister their menus from the root menu.
  closeScreen();
  // These steps undo SetUp in reverse: the maker is cleared and the factory, build variant and
  // device are restored.
  RootMenu::freeRootMenu();
  RootMenu::setRootMenuMaker({});
  MenuFactoryManager::installMenuFactoryMaker(m_previousFactory);
  setBuildVariant(BuildVariant::Application);
  m_device.reset();
}

// A dynamic_cast to a reference throws std::bad_cast if the installed root menu is not an
// EditingRootMenu.
EditingRootMenu& RootMenuExtensionTest::rootMenu() { return dynamic_cast<EditingRootMenu&>(RootMenu::rootMenu()); }

void RootMenuExtensionTest::setUpRootMenu() {
  RootMenu& menu = RootMenu::rootMenu();
  menu.initRootMenuWithView(rootView(), hostScreen);
  menu.updateBottomContainerView();
}

void RootMenuExtensionTest::choose(int tool, int parameter) {
  rootMenu().mainMenuBtnPressedWithType(tool, parameter, false, ui::Rect());
  EXPECT_TRUE(pumpUntilIdle());
}

// Takes the whole log, so it always empties it. A line is kept when it starts with one of the
// names (rfind at position 0 is a prefix test), at most once, in log order. For example,
// toolCalls({}) just discards the log.
std::vector<std::string> RootMenuExtensionTest::toolCalls(const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (std::string& line : EditingRootMenuToolLog::shared().take()) {
    for (const std::string& name : names) {
      if (line.rfind(name, 0) == 0) {
        kept.push_back(std::move(line));
        break;
      }
    }
  }
  return kept;
}

}  // namespace editing_root_menu_test
