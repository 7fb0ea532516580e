// The menu bridges' engine side: the plain bridge, the common defaults and the installed factory.
#include "OpenGL/Tools/IMenuFactory.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/SimpleUIMenu.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers only code 7, with 70, so a bridge from the installed factory can be told apart from a
// plain one by its answer.
class RedrawingMenu : public PhotoEditorToolMenuCommon {
 public:
  double doAction(PhotoEditorAction::Action code, double, double) override { return code == 7 ? 70 : PhotoEditorAction::KNoValue; }
  void createMenu() override {}
};

TEST(MenuFactory, WithoutAnInstalledFactoryEveryMenuGetsAPlainBridge) {
  // Includes -1 and values past the others, so even an unlisted menu value gets a plain bridge.
  for (int menu : {0, 1, 2, 3, 4, 6, 17, 18, -1}) {
    std::unique_ptr<PhotoEditorToolMenu> bridge(MenuFactoryManager::getMenuFactory()->create(static_cast<EActiveMenu>(menu)));
    ASSERT_NE(dynamic_cast<SimpleUIMenu*>(bridge.get()), nullptr) << menu;
    bool handled = false;
    bridge->handleTouchStart(1, 2, 3, handled);
    bridge->handleTouchMove(1, 2, 3, 4, 5, handled);
    bridge->handleTouchLong(1, 2, 3, handled);
    // None of the three touch kinds sets handled, so all three leave it false.
    EXPECT_FALSE(handled);
    EXPECT_EQ(bridge->doAction(16, 0, 0), PhotoEditorAction::KNoValue);
    bridge->requestRedraw();
    EXPECT_FALSE(bridge->takeRedrawRequest(0)) << "the plain bridge ignores redraw requests";
    EXPECT_EQ(bridge->getToolMenuInterface(), nullptr);
  }
  // Both returned pointers are alive until the end of the full expression, so their differing
  // addresses show that each call builds a new factory.
  EXPECT_NE(MenuFactoryManager::getMenuFactory().get(), MenuFactoryManager::getMenuFactory().get());
}

TEST(MenuFactory, CommonBridgeAnswersARedrawRequestOnceAndTheInstalledFactoryIsUsed) {
  class Factory : public IMenuFactory {
   public:
    PhotoEditorToolMenu* create(EActiveMenu) override { return new RedrawingMenu(); }
  };
  // The maker is swapped back right after the one create call. This way a later failing assertion
  // cannot leave the test's factory installed for other tests.
  MenuFactoryManager::Maker previous =
      MenuFactoryManager::installMenuFactoryMaker([] { return std::make_unique<Factory>(); });
  std::unique_ptr<PhotoEditorToolMenu> bridge(MenuFactoryManager::getMenuFactory()->create(KMenuRemoval));
  MenuFactoryManager::installMenuFactoryMaker(previous);
  ASSERT_NE(dynamic_cast<RedrawingMenu*>(bridge.get()), nullptr);
  // The redraw request acts as a one-shot flag: it is false before any request, true once after
  // one, and false again after being taken.
  EXPECT_FALSE(bridge->takeRedrawRequest(0));
  bridge->requestRedraw();
  EXPECT_TRUE(bridge->takeRedrawRequest(0));
  EXPECT_FALSE(bridge->takeRedrawRequest(0));
  EXPECT_EQ(bridge->doAction(7, 0, 0), 70);
  std::unique_ptr<PhotoEditorToolMenu> plain(MenuFactoryManager::getMenuFactory()->create(KMenuRemoval));
  EXPECT_NE(dynamic_cast<SimpleUIMenu*>(plain.get()), nullptr) << "the previous maker is back";
}

}  // namespace
