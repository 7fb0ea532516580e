// The older strip over the real root menu, editing screen and engine: Clone Stamp switches the
// engine to the clone stamp, whose menu then registers; the other two buttons leave it alone.
#include <gtest/gtest.h>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolMenu.h"
#include "Retouch/UIMenu/CreatorlessMenus/RetouchingToolsMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "RemovalToolTestFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace removal_tool_test {
namespace {

class RetouchingToolsMenuEngine : public RemovalToolEngineTest {
 protected:
  void SetUp() override {
    RemovalToolEngineTest::SetUp();
    if (HasFatalFailure()) return;
    strip = std::make_unique<RetouchingToolsMenu>(&screen->view(), &rootMenu);
    screen->view().addSubview(strip->takeView());
  }
  void TearDown() override {
    strip.reset();
    RemovalToolEngineTest::TearDown();
  }

  EActiveMenu activeMenu() {
    EXPECT_TRUE(pumpUntilIdle());
    EActiveMenu menu = KMenuIdle;
    screen->retouchView()->performInScope([&] { menu = getPhotoEditor()->getActiveMenu(); });
    return menu;
  }

  // The strip's button with the tag, pressed as a finger does.
  void press(int tag) {
    auto& scroll = dynamic_cast<ui::ScrollView&>(*strip->getView()->subviews().front());
    for (const std::unique_ptr<ui::View>& subview : scroll.subviews())
      if (auto* button = dynamic_cast<ui::Button*>(subview.get()); button && button->tag() == tag) {
        tap(*button);
        return;
      }
    ADD_FAILURE() << "no button " << tag;
  }

  std::unique_ptr<RetouchingToolsMenu> strip;
};

TEST_F(RetouchingToolsMenuEngine, OnlyCloneStampActsAndItSwitchesTheEngineToTheCloneStamp) {
  const EActiveMenu before = activeMenu();
  ASSERT_NE(before, KMenuCloneStamp);
  for (const int tag : {RetouchingToolsMenu::KPatchToolTag, RetouchingToolsMenu::KRedEyeTag}) {
    press(tag);
    EXPECT_EQ(activeMenu(), before) << tag;
    EXPECT_EQ(rootMenu.getToolMenu(), nullptr) << tag;
  }

  press(RetouchingToolsMenu::KCloneStampTag);
  EXPECT_EQ(activeMenu(), KMenuCloneStamp);
  EXPECT_NE(dynamic_cast<CloneStampToolMenu*>(rootMenu.getToolMenu()), nullptr)
      << "the clone stamp's bridge registered its menu with the root menu";
}

}  // namespace
}  // namespace removal_tool_test
