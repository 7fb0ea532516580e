// The brushes menu's fixture.
#include "tests/Retouch/UIMenu/BrushesToolTestFixture.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "tests/support/ControlTouch.h"

namespace brushes_test {

// The double factory is emplaced and the recording root menu registered before startScreen, so
// both already exist while the screen starts.
void BrushesToolScreenTest::SetUp() {
  RemovalToolScreenTest::SetUp();
  brushesTools.emplace();
  RootMenu::setRootMenu(&recorder);
  startScreen();
}

void BrushesToolScreenTest::TearDown() {
  // The bridge goes before its tool, as the tool's destructor deletes it.
  bridge.reset();
  RemovalToolScreenTest::TearDown();
  // The factory is dropped only after the base teardown has run.
  brushesTools.reset();
}

void BrushesToolScreenTest::showPanel(int brushType) {
  // The switch runs inside the screen's engine scope, and pumping until idle lets the engine
  // finish it before the double the factory made last is read back as the tool.
  screen->performInEngineScope("switching to the brushes", [] { getPhotoEditor()->switchToMenu(KMenuBrushes, true); });
  ASSERT_TRUE(pumpUntilIdle());
  tool = brushesTools->lastMade;
  ASSERT_NE(tool, nullptr);
  // The bridge comes from the program's menu factory for the brushes menu and is bound to the
  // double; createMenu registers the menu with the recorder, which is why the menu is read back
  // from registeredMenu.
  bridge.reset(getMenuFactory()->create(KMenuBrushes));
  bridge->setToolMenuInterface(tool);
  bridge->createMenu();
  menu = dynamic_cast<BrushesToolMenu*>(recorder.registeredMenu);
  ASSERT_NE(menu, nullptr);
  panelView = screen->view().addSubview(menu->createWorkViewWithTitle("", brushType));
  // The recorder reports this panel as the work panel, so root-menu queries about the work panel
  // see the one shown here.
  recorder.workPanel = panelView;
  ASSERT_TRUE(pumpUntilIdle());
  // Calls made while showing are taken and dropped, so each test's first take holds only what the
  // test itself caused.
  takeBrushesCalls();
  takeRootCalls();
}

std::vector<std::string> BrushesToolScreenTest::takeBrushesCalls() {
  // Keeps only the double's calls, those starting with its label and a space, and strips that
  // prefix; for example the label followed by " setMaskMode 3" is kept as "setMaskMode 3". Every
  // other call is still removed from the record. "getFiltersList" has no trailing space, so it
  // matches with or without arguments.
  const std::string prefix = std::string(MDBrushPhotoEditorToolDouble::KLabel) + " ";
  std::vector<std::string> kept;
  for (const std::string& call : mendora_test::RecordingTool::takeCalls()) {
    if (call.rfind(prefix, 0) != 0) continue;
    const std::string operation = call.substr(prefix.size());
    for (const char* asked : {"doAction ", "setMaskMode ", "onFilterChanged ", "onBrushParametersChanged ",
                              "getFiltersList"})
      if (operation.rfind(asked, 0) == 0) {
        kept.push_back(operation);
        break;
      }
  }
  return kept;
}

CustomButton* BrushesToolScreenTest::button(int tag) const {
  // Null when no panel is shown, and also when the tagged view is not a CustomButton.
  return panelView ? dynamic_cast<CustomButton*>(panelView->viewWithTag(tag)) : nullptr;
}

void BrushesToolScreenTest::press(int tag) {
  CustomButton* pressed = button(tag);
  ASSERT_NE(pressed, nullptr) << tag;
  tap(*pressed);
}

void BrushesToolScreenTest::finishAnimations(double seconds) {
  // Advances the virtual main loop, then runs what became due; EXPECT rather than ASSERT lets the
  // calling test go on.
  mainLoop.advance(seconds);
  EXPECT_TRUE(pumpUntilIdle());
}

}  // namespace brushes_test
