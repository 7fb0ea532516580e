// The installed root menu.
#include "Retouch/Sources/UserInterface/RootMenu.h"

#include <atomic>

#include "algotest/algotest/algotest_assert.h"

namespace {

std::atomic<RootMenu*> g_rootMenu{nullptr};

}  // namespace

RootMenu& RootMenu::rootMenu() {
  RootMenu* menu = g_rootMenu.load();
  ALGOTEST_ASSERT(menu != nullptr);
  return *menu;
}

RootMenu* RootMenu::installedRootMenu() { return g_rootMenu.load(); }

void RootMenu::setRootMenu(RootMenu* menu) { g_rootMenu.store(menu); }
