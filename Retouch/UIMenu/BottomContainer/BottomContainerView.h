// The strip at the bottom of the editing screen: the tools menu, and a tool's work view in its place.
#pragma once

#include <memory>

#include "Retouch/UIMenu/UIToolsMenu/ToolsMenuDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

class ToolsMenu;

// Level 1 shows the tools menu. When a tool is chosen the menu slides up and out and the tool's
// work view slides in from below (level 2); when the tool ends the menu slides back and the work
// view stays hidden below until the next one replaces it. The container owns its tools menu and
// forwards the menu's choices to the root menu. Main thread only.
class BottomContainerView : public ui::ScrollView, public ToolsMenuDelegate {
 public:
  // The frame's height is one level's height.
  explicit BottomContainerView(const ui::Rect& frame);
  ~BottomContainerView() override;

  float getHeightForLevel(int level) const { return static_cast<float>(level * m_defaultHeight); }
  int getCurrentLevel() const { return m_currentLevel; }
  void setCurrentLevel(int level) { m_currentLevel = level; }
  float getCurrentHeight() const { return static_cast<float>(m_currentHeight); }
  // The button state of the last main-menu press.
  bool isPreviousToolActive() const { return m_isPreviousToolActive; }

  // The menu's choice goes on to the root menu with the pressed button's frame in the window.
  void mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState) override;

  // Shows a tool's work view in place of the tools menu (level 2); the previous work view goes.
  // Once the view is in place (about 0.67 s later) the application posts
  // KMainMenuBtnPressedNotification with the container as object; the extension posts nothing.
  ui::View* setWorkView(std::unique_ptr<ui::View> view);
  // The tablet form: the first work view simply appears (the extension lifts the whole strip by
  // its height); a view of the current one's class changes nothing; another one slides in while
  // a picture of the old one slides out.
  ui::View* showWorkViewiPad(std::unique_ptr<ui::View> view);
  // Back to the tools menu, animated or at once. The work view stays, hidden below; the level is
  // not changed.
  void showPreviousMenu();
  void showPreviousMenuQuickly();
  // Level 1, the container's own rectangle scrolled into view.
  void showMainMenu();
  // Level 3: a settings view below the work view; the content grows by what a tall view needs
  // and the container comes to the front of its superview.
  ui::View* setSettingsView(std::unique_ptr<ui::View> view);
  // With a settings view only: the container grows to three levels over the root menu's parent
  // view, or shrinks back to one.
  void resizeBottomContainerView();
  // Hands the tool to the root menu to switch the engine to it.
  void addWorkViewWithToolType(int tool);
  ui::View* getWorkView() const { return m_workView; }
  ui::View* getSettingsView() const { return m_settingsView; }
  ui::View* getToolsView() const { return m_toolsView; }
  ToolsMenu* getMainMenu() const { return m_mainMenu.get(); }

  // A picture of the view at the main screen's scale.
  static ui::ImagePtr imageWithView(ui::View& view);

  // The tools menu and the work view back at the top left, the menu's buttons laid out again.
  void updatePanelsForPortraitOrientation(bool portrait);
  void updatePanelsToFitSize(const ui::Size& size);
  static float getSmallScreenSideWidth(bool smaller);
  // The application reads the interface orientation, the extension the main screen's shape.
  static bool isPortraitOrientation();
  // The tools menu's button panel width; the container's width without a menu.
  float getMainMenuBtnsTotalWidth() const;
  // The application's tools menu buttons back to normal; the extension keeps them.
  void resetMainMenuButtons();

  static constexpr const char* KMainMenuBtnPressedNotification = "MainMenuBtnPressedNotification";

 private:
  friend class BottomContainerViewTestApi;

  void addToolsView();

  ui::View* m_toolsView = nullptr;
  ui::View* m_workView = nullptr;
  ui::View* m_settingsView = nullptr;
  std::unique_ptr<ToolsMenu> m_mainMenu;
  double m_defaultHeight;
  double m_currentHeight;
  int m_currentLevel = 1;
  bool m_isPreviousToolActive = false;
};
