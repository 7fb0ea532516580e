// The menu bridges' shared frame: the menu made with the bridge, built then registered, saved,
// unregistered and released when the bridge goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuBridgeRecording.h"

namespace menu_bridge_test {
namespace {

// Points the test menu's log at this fixture's log before any bridge is made, because the bridge's
// plain-constructed menu reads nextLog. The destructor clears the pointer.
class MenuBridgeFrameTest : public testing::Test {
 protected:
  MenuBridgeFrameTest() { MenuBridgeTestMenu::nextLog() = &log; }
  ~MenuBridgeFrameTest() override { MenuBridgeTestMenu::nextLog() = nullptr; }

  MenuBridgeLog log;
};

TEST_F(MenuBridgeFrameTest, TheMenuIsMadeBareWithTheBridgeAndLinkedBackToIt) {
  MenuBridgeRootMenu root(log);
  auto bridge = std::make_unique<MenuBridgeTestBridge>(MenuRegistration{3, 2, "Remove", 3, true}, "data");
  EXPECT_EQ(log.texts(), MenuBridgeLines{"menu made"}) << "nothing is built or registered before createMenu";
  bridge->createMenu();
  // createMenu registers the menu with the installed root, so the root's registered pointer is how
  // the test reaches it.
  auto* menu = dynamic_cast<MenuBridgeTestMenu*>(root.registered);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getBridgeMenu(), bridge.get());
  EXPECT_EQ(menu->getView(), nullptr);
  EXPECT_EQ(menu->getRootView(), nullptr);
  EXPECT_EQ(menu->getRootMenu(), nullptr);
  EXPECT_EQ(bridge->getToolMenuInterface(), nullptr);
  // With no tool interface set, the bridge answers KNoValue to an action.
  EXPECT_EQ(bridge->doAction(37, 1, 2), PhotoEditorAction::KNoValue);
}

// What the root menu sees over a bridge's life, for bridges that save their menu's values and
// bridges that do not, that build their menu or not, and that unregister with another id.
TEST_F(MenuBridgeFrameTest, BuildsThenRegistersAndOnDestructionSavesUnregistersAndReleasesLast) {
  struct Case {
    MenuRegistration registration;
    std::string buildData;
    MenuBridgeLines expected;
  };
  // The registration fields are menu id, bottom type, title, unregistering id and whether values
  // are saved. For example, the second case registers as 4 2 'Clone Stamp' but unregisters as 1 0
  // ''. The cases with false log no "values saved", and an empty build string logs no build line.
  const std::vector<Case> cases = {
      {{3, 2, "Remove", 3, true},
       "removal",
       {"menu made", "menu built with removal", "register menu 3 2 'Remove'", "values saved", "register null 3 0 ''",
        "menu released"}},
      {{4, 2, "Clone Stamp", 1, true},
       "stamp",
       {"menu made", "menu built with stamp", "register menu 4 2 'Clone Stamp'", "values saved",
        "register null 1 0 ''", "menu released"}},
      {{5, 2, "Crop", 5, false},
       "",
       {"menu made", "register menu 5 2 'Crop'", "register null 5 0 ''", "menu released"}},
      {{8, 0, "", 8, false},
       "filters",
       {"menu made", "menu built with filters", "register menu 8 0 ''", "register null 8 0 ''", "menu released"}},
  };
  for (const Case& tested : cases) {
    SCOPED_TRACE(tested.registration.menuId);
    // Each case gets its own log and root, so lines and registrations from one case never reach
    // the next.
    MenuBridgeLog caseLog;
    MenuBridgeTestMenu::nextLog() = &caseLog;
    MenuBridgeRootMenu root(caseLog);
    auto bridge = std::make_unique<MenuBridgeTestBridge>(tested.registration, tested.buildData);
    bridge->createMenu();
    bridge.reset();
    EXPECT_EQ(caseLog.texts(), tested.expected);
    EXPECT_EQ(root.registered, nullptr);
  }
}

// takeRedrawRequest is false before any request and true right after requestRedraw. It is false
// again on the next call because the request is consumed.
TEST_F(MenuBridgeFrameTest, ARedrawRequestFromTheMenuIsAnsweredTrueOnce) {
  MenuBridgeRootMenu root(log);
  MenuBridgeTestBridge bridge({4, 2, "Clone Stamp", 1, true}, "");
  bridge.createMenu();
  ASSERT_NE(root.registered, nullptr);
  EXPECT_FALSE(bridge.takeRedrawRequest(1));
  root.registered->getBridgeMenu()->requestRedraw();
  EXPECT_TRUE(bridge.takeRedrawRequest(2));
  EXPECT_FALSE(bridge.takeRedrawRequest(3));
}

// With no root menu installed, nothing is registered or unregistered, yet building, saving and
// releasing still happen in order.
TEST_F(MenuBridgeFrameTest, WithoutARootMenuTheMenuIsStillBuiltSavedAndReleased) {
  auto bridge = std::make_unique<MenuBridgeTestBridge>(MenuRegistration{3, 2, "Remove", 3, true}, "removal");
  bridge->createMenu();
  bridge.reset();
  EXPECT_EQ(log.texts(), (MenuBridgeLines{"menu made", "menu built with removal", "values saved", "menu released"}));
}

}  // namespace
}  // namespace menu_bridge_test
