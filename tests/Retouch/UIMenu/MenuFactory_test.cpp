// The program's menu factory: the bridge of every menu number.
#include <gtest/gtest.h>

#include <memory>

#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"

namespace {

TEST(MendoraMenuFactory, EveryMenuNumberGetsThePlainBridgeUntilItsBridgeArrives) {
  const std::unique_ptr<IMenuFactory> factory = getMenuFactory();
  for (int menu = -1; menu <= 20; ++menu) {
    if (menu == KMenuCloneStamp || menu == KMenuBrushes) continue;
    std::unique_ptr<PhotoEditorToolMenu> bridge(factory->create(static_cast<EActiveMenu>(menu)));
    if (menu == KMenuRemoval)
      EXPECT_NE(dynamic_cast<RemovalToolUIMenu*>(bridge.get()), nullptr);
    else
      EXPECT_NE(dynamic_cast<SimpleUIMenu*>(bridge.get()), nullptr) << menu;
  }
}

TEST(MendoraMenuFactory, EachCallMakesAFactoryOfItsOwn) {
  std::unique_ptr<IMenuFactory> first = getMenuFactory();
  const std::unique_ptr<IMenuFactory> second = getMenuFactory();
  ASSERT_NE(dynamic_cast<MendoraMenuFactory*>(first.get()), nullptr);
  ASSERT_NE(first.get(), second.get());
  first.reset();
  std::unique_ptr<PhotoEditorToolMenu> bridge(second->create(KMenuRemoval));
  EXPECT_NE(bridge, nullptr) << "the other factory still makes bridges";
}

}  // namespace
