// The recording root menu of the sub-menu strip's and container's tests, over a parent view.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "tests/support/DefaultRootMenu.h"

class SubMenuNoRetouching : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// Installed for its lifetime over the parent view; answers a main menu mainMenuWidth wide and
// the bottom container's height of 47, and the active main-menu button at activeButton().
class SubMenuRootMenu : public DefaultRootMenu {
 public:
  static ui::Rect activeButton() { return {100, 521, 64, 47}; }

  SubMenuRootMenu(ui::View& parent, double mainMenuWidth) : m_mainMenuWidth(mainMenuWidth) {
    initRootMenuWithView(parent, m_noRetouching);
    RootMenu::setRootMenu(this);
  }
  ~SubMenuRootMenu() override { RootMenu::setRootMenu(nullptr); }

  ui::Size getMainMenuBtnsFrame() override { return {m_mainMenuWidth, KBottomBarHeight}; }
  ui::Rect getMainMenuActiveBtnFrame() override { return activeButton(); }

  // The calls after initialisation, and since a mark.
  std::vector<std::string> callsSince(size_t mark) const {
    const std::vector<std::string> all = calls();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
  }

 private:
  SubMenuNoRetouching m_noRetouching;
  double m_mainMenuWidth;
};
