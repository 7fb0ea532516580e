// The program's menu factory: the bridge of every menu number.
#include <gtest/gtest.h>

#include <memory>

#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolUIMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolUIMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"
#include "Retouch/UIMenu/CropTool/CropToolUIMenu.h"
#include "Retouch/UIMenu/LiquifyTool/LiquifyToolUIMenu.h"
#include "Retouch/UIMenu/RedEyeTool/RedEyeToolUIMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"

namespace {

// Whether a bridge is of the class a menu number must get.
using MenuFactoryBridgeCheck = bool (*)(PhotoEditorToolMenu*);

// The dynamic_cast succeeds for Bridge or any class derived from it, and yields nullptr when the
// bridge is null, so a factory that returns null fails its row instead of crashing the test.
template <class Bridge>
bool menuFactoryMadeA(PhotoEditorToolMenu* bridge) {
  return dynamic_cast<Bridge*>(bridge) != nullptr;
}

// The menu is held as a plain int so that rows can carry numbers with no named enumerator, such as
// 6, 13, 18 and -1.
struct MenuFactoryRow {
  int menu;
  MenuFactoryBridgeCheck isExpectedBridge;
};

TEST(MendoraMenuFactory, EachToolMenuGetsItsBridgeAndEveryOtherNumberThePlainOne) {
  // Seven tool menus expect their own bridge class; the named non-tool menus and the bare numbers,
  // including the negative one, expect SimpleUIMenu.
  const MenuFactoryRow rows[] = {
      {KMenuRemoval, menuFactoryMadeA<RemovalToolUIMenu>},
      {KMenuCloneStamp, menuFactoryMadeA<CloneStampToolUIMenu>},
      {KMenuCrop, menuFactoryMadeA<CropToolUIMenu>},
      {KMenuAdjustments, menuFactoryMadeA<AdjustmentsToolUIMenu>},
      {KMenuBrushes, menuFactoryMadeA<BrushesToolUIMenu>},
      {KMenuLiquify, menuFactoryMadeA<LiquifyToolUIMenu>},
      {KMenuRedEye, menuFactoryMadeA<RedEyeToolUIMenu>},
      {KMenuIdle, menuFactoryMadeA<SimpleUIMenu>},
      {KMenuDesktop, menuFactoryMadeA<SimpleUIMenu>},
      {KMenuStartScreen, menuFactoryMadeA<SimpleUIMenu>},
      {6, menuFactoryMadeA<SimpleUIMenu>},
      {13, menuFactoryMadeA<SimpleUIMenu>},
      {18, menuFactoryMadeA<SimpleUIMenu>},
      {-1, menuFactoryMadeA<SimpleUIMenu>},
  };
  // One factory serves every row, and each bridge is destroyed at the end of its own iteration,
  // before the next one is made.
  const std::unique_ptr<IMenuFactory> factory = getMenuFactory();
  for (const MenuFactoryRow& row : rows) {
    // The cast lets numbers outside the enumeration reach create unchanged.
    std::unique_ptr<PhotoEditorToolMenu> bridge(factory->create(static_cast<EActiveMenu>(row.menu)));
    EXPECT_TRUE(row.isExpectedBridge(bridge.get())) << "menu " << row.menu;
  }
}

TEST(MendoraMenuFactory, EachCallMakesAFactoryOfItsOwn) {
  std::unique_ptr<IMenuFactory> first = getMenuFactory();
  const std::unique_ptr<IMenuFactory> second = getMenuFactory();
  ASSERT_NE(dynamic_cast<MendoraMenuFactory*>(first.get()), nullptr);
  // Two calls must give two distinct objects, which the next lines rely on when the first is
  // destroyed.
  ASSERT_NE(first.get(), second.get());
  first.reset();
  // The first factory is already gone here, so the second one must still work by itself.
  std::unique_ptr<PhotoEditorToolMenu> bridge(second->create(KMenuRemoval));
  EXPECT_NE(bridge, nullptr) << "the other factory still makes bridges";
}

}  // namespace
