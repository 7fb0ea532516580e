// The installed root menu, and the one the process owns when it makes root menus on demand.
#include "Retouch/Sources/UserInterface/RootMenu.h"

#include <atomic>
#include <utility>

#include "algotest/algotest/algotest_assert.h"
#include "platform/RunLoop.h"

namespace {

std::atomic<RootMenu*> g_rootMenu{nullptr};
// Touched on the main thread only: the maker and the root menu it made.
RootMenu::Maker g_rootMenuMaker;
std::unique_ptr<RootMenu> g_ownedRootMenu;

}  // namespace

RootMenu& RootMenu::rootMenu() {
  RootMenu* menu = g_rootMenu.load();
  // Made on the main thread only: the root menu is a main-thread object, and the making is not
  // guarded against a second thread.
  const bool onMainThread = !platform::RunLoop::hasMain() || platform::RunLoop::isMainThread();
  if (menu == nullptr && g_rootMenuMaker && onMainThread) {
    g_ownedRootMenu = g_rootMenuMaker();
    menu = g_ownedRootMenu.get();
    g_rootMenu.store(menu);
  }
  ALGOTEST_ASSERT(menu != nullptr);
  return *menu;
}

RootMenu* RootMenu::installedRootMenu() { return g_rootMenu.load(); }

void RootMenu::setRootMenu(RootMenu* menu) { g_rootMenu.store(menu); }

void RootMenu::setRootMenuMaker(Maker maker) { g_rootMenuMaker = std::move(maker); }

void RootMenu::freeRootMenu() {
  // Removed first: what the root menu's teardown sets off reaches no half-destroyed menu.
  g_rootMenu.store(nullptr);
  std::unique_ptr<RootMenu> owned = std::move(g_ownedRootMenu);
  owned.reset();
}
