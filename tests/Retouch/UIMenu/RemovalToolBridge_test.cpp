// The removal menu's bridge: registration as menu 3, no action or redraw of its own, and on its
// end the radii written before the menu is unregistered.
#include <gtest/gtest.h>

#include <memory>

#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"
#include "RemovalToolTestFixture.h"
#include "platform/UserDefaults.h"

namespace removal_tool_test {
namespace {

// Notes the remembered brush radius when the menu is unregistered.
class RemovalBridgeRootMenu : public RemovalToolRecordingRootMenu {
 public:
  // When the menu argument is null, this reads the stored radius before forwarding the call, so
  // the test can tell whether the radius was written before or after unregistration.
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                          const std::string& title) override {
    if (menu == nullptr)
      radiusAtUnregistration = platform::UserDefaults::standardUserDefaults().floatForKey("RemovalBrushRadius");
    RemovalToolRecordingRootMenu::setCurrentToolMenu(menu, menuId, bottomMenuType, title);
  }
  // This stays 0 unless an unregistration is seen.
  float radiusAtUnregistration = 0;
};

class RemovalToolBridge : public testing::Test {
 protected:
  // Tool parameters are reset so that no earlier test's radius leaks in; the root is installed
  // globally, and the destructor clears it again so that the global never outlives this fixture's
  // member.
  RemovalToolBridge() {
    EditingRootMenu::resetAllToolsParamsToDefaultValues();
    RootMenu::setRootMenu(&root);
  }
  ~RemovalToolBridge() override { RootMenu::setRootMenu(nullptr); }

  RemovalBridgeRootMenu root;
};

TEST_F(RemovalToolBridge, RegistersAsMenuThreeAndWritesTheRadiiBeforeItUnregisters) {
  auto bridge = std::make_unique<RemovalToolUIMenu>();
  EXPECT_EQ(root.take({"setCurrentToolMenu"}), std::vector<std::string>{}) << "nothing before createMenu";
  bridge->createMenu();
  // The recorded call reads as: a non-null menu, id 3, bottom menu type 2, title "Remove".
  EXPECT_EQ(root.take({"setCurrentToolMenu"}), std::vector<std::string>{"setCurrentToolMenu:menu,3,2,Remove"});
  auto* menu = dynamic_cast<RemovalToolMenu*>(root.registeredMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getBridgeMenu(), bridge.get());

  // Any action code, here 9, yields KNoValue.
  EXPECT_EQ(bridge->doAction(9, 0, 0), PhotoEditorAction::KNoValue);
  bridge->requestRedraw();
  EXPECT_FALSE(bridge->takeRedrawRequest(0)) << "the bridge never asks for a redraw";

  // A value of 44 on parameter 0 is the brush radius, so destroying the bridge at the next line
  // must leave 44 in the defaults by the time the null registration arrives with id 3, type 0 and
  // an empty title.
  menu->setBrushSliderValue(44, 0);
  bridge.reset();
  EXPECT_EQ(root.take({"setCurrentToolMenu"}), std::vector<std::string>{"setCurrentToolMenu:null,3,0,"});
  EXPECT_EQ(root.radiusAtUnregistration, 44) << "written before the menu is unregistered";
}

}  // namespace
}  // namespace removal_tool_test
