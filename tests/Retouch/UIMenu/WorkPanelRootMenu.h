// A recording root menu for the work-panel tests: it answers the panel it shows, the parent view
// it was given, the main menu's width and whether the tablet's settings popup is open.
#pragma once

#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/ui/View.h"

class WorkPanelRootMenu : private RetouchViewControllerDelegate, public DefaultRootMenu {
 public:
  // Installed as the root menu for its life, over a parent view of the size given.
  explicit WorkPanelRootMenu(const ui::Size& parentSize, double mainMenuWidth = 768)
      : DefaultRootMenu(static_cast<RetouchViewControllerDelegate&>(*this)),
        m_parent({0, 0, parentSize.width, parentSize.height}),
        m_mainMenuWidth(mainMenuWidth) {
    initRootMenuWithView(m_parent, *this);
    RootMenu::setRootMenu(this);
  }
  ~WorkPanelRootMenu() override { RootMenu::setRootMenu(nullptr); }

  ui::View& parent() { return m_parent; }
  // The panel answered to getWorkPanel (not owned).
  void showWorkPanel(ui::View* panel) { m_shown = panel; }
  void setSettingsPanelVisible(bool visible) { m_settingsVisible = visible; }

  ui::View* getWorkPanel() override { return m_shown; }
  bool isIPadSettingsPanelVisible() override { return m_settingsVisible; }
  ui::Size getMainMenuBtnsFrame() override { return {m_mainMenuWidth, KBottomBarHeight}; }

 private:
  void startRetouching() override {}

  ui::View m_parent;
  double m_mainMenuWidth;
  ui::View* m_shown = nullptr;
  bool m_settingsVisible = false;
};
