// The menu bridge tests' doubles: a tool menu and a root menu that write what happens to one log.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"
#include "platform/ui/View.h"

namespace menu_bridge_test {

using MenuBridgeLines = std::vector<std::string>;

// One line per event, with the thread it happened on; written from any thread.
class MenuBridgeLog {
 public:
  struct Entry {
    std::string text;
    std::thread::id thread;
  };

  void add(std::string text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back({std::move(text), std::this_thread::get_id()});
  }
  MenuBridgeLines texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    MenuBridgeLines texts;
    for (const Entry& entry : m_entries) texts.push_back(entry.text);
    return texts;
  }
  std::vector<Entry> entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Entry> m_entries;
};

// A tool menu as a bridge makes it: notes its making, building, saving and end.
class MenuBridgeTestMenu : public CustomMenu {
 public:
  // The log the next menu made writes to (the bridge makes its menu with the plain constructor).
  static MenuBridgeLog*& nextLog() {
    static MenuBridgeLog* log = nullptr;
    return log;
  }

  MenuBridgeTestMenu() : m_log(*nextLog()) { m_log.add("menu made"); }
  ~MenuBridgeTestMenu() override { m_log.add("menu released"); }

  void build(const std::string& with) { m_log.add("menu built with " + with); }
  void saveCurrentToolsValues() override { m_log.add("values saved"); }

 private:
  MenuBridgeLog& m_log;
};

// A bridge over the test menu with the registration it is given; its menu builds itself with
// buildData when that is not empty.
class MenuBridgeTestBridge : public MenuBridge<MenuBridgeTestMenu> {
 public:
  MenuBridgeTestBridge(MenuRegistration registration, std::string buildData)
      : MenuBridge(std::move(registration)), m_buildData(std::move(buildData)) {}

 protected:
  std::function<void(MenuBridgeTestMenu&)> buildMenu() override {
    if (m_buildData.empty()) return {};
    return [data = m_buildData](MenuBridgeTestMenu& menu) { menu.build(data); };
  }

 private:
  std::string m_buildData;
};

class MenuBridgeNoScreen : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// The root menu installed for its lifetime; a registration is noted as "register" with the menu
// ("menu" or "null"), its id, bottom type and title.
class MenuBridgeRootMenu : public DefaultRootMenu {
 public:
  explicit MenuBridgeRootMenu(MenuBridgeLog& log) : DefaultRootMenu(noScreen()), m_log(log) {
    RootMenu::setRootMenu(this);
  }
  ~MenuBridgeRootMenu() override { RootMenu::setRootMenu(nullptr); }

  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                          const std::string& title) override {
    registered = menu;
    m_log.add("register " + std::string(menu ? "menu" : "null") + " " + std::to_string(menuId) + " " +
              std::to_string(bottomMenuType) + " '" + title + "'");
  }

  // The menu of the last registration.
  CustomMenu* registered = nullptr;

 private:
  static MenuBridgeNoScreen& noScreen() {
    static MenuBridgeNoScreen screen;
    return screen;
  }

  MenuBridgeLog& m_log;
};

}  // namespace menu_bridge_test
