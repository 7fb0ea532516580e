// The plug-in's menu factory: the removal and clone-stamp bridges, the plain bridge for every other menu.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"
#include "extension/MendoraMenuFactory.h"

namespace {

// Answers whether the menu the factory made is of the given bridge type. A null pointer also
// answers false, so a factory that made nothing fails its row.
template <class Bridge>
bool mendoraMenuFactoryExtensionMadeA(PhotoEditorToolMenu* bridge) {
  return dynamic_cast<Bridge*>(bridge) != nullptr;
}

// One row of the table: a menu number and the check its bridge must pass. The number is kept as an
// int and cast to EActiveMenu only where the factory is called.
struct MendoraMenuFactoryExtensionRow {
  int menu;
  bool (*isExpectedBridge)(PhotoEditorToolMenu*);
};

// The program's other tool menus (crop, adjustments, brushes, liquify, red eye) have bridges in the
// program's factory; the plug-in shows none of them.
TEST(MendoraMenuFactoryExtension, RemovalAndCloneStampGetTheirBridgesEveryOtherMenuThePlainOne) {
  // Removal and clone stamp expect their own bridges. The start screen and the five other tool
  // menus all expect SimpleUIMenu.
  const MendoraMenuFactoryExtensionRow rows[] = {
      {KMenuRemoval, mendoraMenuFactoryExtensionMadeA<RemovalToolUIMenu>},
      {KMenuCloneStamp, mendoraMenuFactoryExtensionMadeA<CloneStampToolUIMenu>},
      {KMenuStartScreen, mendoraMenuFactoryExtensionMadeA<SimpleUIMenu>},
      {KMenuCrop, mendoraMenuFactoryExtensionMadeA<SimpleUIMenu>},
      {KMenuAdjustments, mendoraMenuFactoryExtensionMadeA<SimpleUIMenu>},
      {KMenuBrushes, mendoraMenuFactoryExtensionMadeA<SimpleUIMenu>},
      {KMenuLiquify, mendoraMenuFactoryExtensionMadeA<SimpleUIMenu>},
      {KMenuRedEye, mendoraMenuFactoryExtensionMadeA<SimpleUIMenu>},
  };
  const std::unique_ptr<IMenuFactory> factory = sendalix::getMenuFactory();
  for (const MendoraMenuFactoryExtensionRow& row : rows) {
    // The test owns each bridge the factory makes, so each one is deleted at the end of its own
    // iteration, before the next menu is asked for.
    std::unique_ptr<PhotoEditorToolMenu> bridge(factory->create(static_cast<EActiveMenu>(row.menu)));
    EXPECT_TRUE(row.isExpectedBridge(bridge.get())) << "menu " << row.menu;
  }
}

TEST(MendoraMenuFactoryExtension, EachCallMakesAFactoryOfItsOwnAndTheManagerHandsOutTheInstalledOne) {
  std::unique_ptr<IMenuFactory> first = sendalix::getMenuFactory();
  const std::unique_ptr<IMenuFactory> second = sendalix::getMenuFactory();
  ASSERT_NE(first.get(), second.get());
  // The first factory is destroyed before the second makes anything, so the second must make
  // bridges without the first one alive.
  first.reset();
  std::unique_ptr<PhotoEditorToolMenu> removal(second->create(KMenuRemoval));
  EXPECT_TRUE(mendoraMenuFactoryExtensionMadeA<RemovalToolUIMenu>(removal.get()))
      << "the other factory still makes bridges";

  // Installing answers the maker it replaces. That maker is put back as soon as one factory has
  // been handed out, so later tests get the maker they had before.
  const MenuFactoryManager::Maker previous = MenuFactoryManager::installMenuFactoryMaker(sendalix::getMenuFactory);
  const std::unique_ptr<IMenuFactory> handedOut = MenuFactoryManager::getMenuFactory();
  MenuFactoryManager::installMenuFactoryMaker(previous);
  // The factory handed out is owned by the test, so restoring the previous maker does not change
  // its type.
  EXPECT_NE(dynamic_cast<sendalix::MendoraMenuFactory*>(handedOut.get()), nullptr);
}

// A plain bridge declines every action, so that the tool handles it, and never asks for a redraw.
TEST(MendoraMenuFactoryExtension, ThePlainBridgeDeclinesEveryActionWithTheLargestDouble) {
  // The factory is a temporary that is destroyed at the end of this statement; the bridge is used
  // after the factory that made it is gone.
  std::unique_ptr<PhotoEditorToolMenu> bridge(sendalix::getMenuFactory()->create(KMenuStartScreen));
  bridge->createMenu();
  const double declined = std::numeric_limits<double>::max();
  // The numbers include the ones the removal run and background runners use elsewhere in these
  // tests, and -1. Each is tried with zero, positive, negative and the decline value itself as
  // both arguments.
  for (int action : {0, 1, 32, 37, 41, 109, 177, -1})
    for (double argument : {0.0, 1.0, -2.5, declined})
      EXPECT_EQ(bridge->doAction(static_cast<PhotoEditorAction::Action>(action), argument, argument), declined)
          << "action " << action << " with " << argument;
  // The plain bridge does not keep a redraw request: taking one straight after asking answers
  // false.
  bridge->requestRedraw();
  EXPECT_FALSE(bridge->takeRedrawRequest(0));
  EXPECT_EQ(bridge->getToolMenuInterface(), nullptr);
}

}  // namespace
