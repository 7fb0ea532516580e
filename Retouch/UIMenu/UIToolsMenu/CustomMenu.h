// The base of every menu of the editing screen: the tools menu and the menus of the engine's
// tools. The root menu sends the current tool menu one fixed set of hooks; a menu overrides those
// it cares about, and the defaults here do nothing or answer "nothing".
#pragma once

#include <memory>
#include <string>

#include "Retouch/UIMenu/UIToolsMenu/ICustomMenu.h"

class PhotoEditorToolMenuCommon;
namespace ui {
class Control;
}

class CustomMenu : public ICustomMenu {
 public:
  // A menu made by a bridge: no root view, root menu or view of its own.
  CustomMenu();
  // A menu laid out on a root view (not owned), with its own view of frame (0, 0, 1, 1),
  // flexible in its margins and width. The root menu, when given, is not owned either.
  explicit CustomMenu(ui::View* rootView, IRootMenu* rootMenu = nullptr);
  ~CustomMenu() override;

  CustomMenu(const CustomMenu&) = delete;
  CustomMenu& operator=(const CustomMenu&) = delete;

  void show() override;
  void hide() override;
  bool isVisible() const override;
  IRootMenu* getRootMenu() const { return m_rootMenu; }
  ui::View* getRootView() const { return m_rootView; }
  // Null for a menu made by a bridge.
  ui::View* getView() const { return m_customView; }
  // Hands the menu's view to the caller, who puts it in a view tree; the menu keeps a plain
  // pointer, so the tree must outlive the menu's use of it.
  std::unique_ptr<ui::View> takeView() { return std::move(m_ownedView); }
  // The menu's view's frame; the zero rectangle without one.
  ui::Rect getMenuFrame() const override;
  // The bridge that made the menu (not owned).
  void setBridgeMenu(PhotoEditorToolMenuCommon* bridge) { m_bridgeMenu = bridge; }
  PhotoEditorToolMenuCommon* getBridgeMenu() const { return m_bridgeMenu; }
  // An empty view of zero frame for the caller.
  static std::unique_ptr<ui::View> createMenuOnView(ui::View* view);

  // ---- Hooks ----
  void initControls() override {}
  double onAction(unsigned action, double param1, double param2) override;
  void fitScreenWithSize(const ui::Size&) override {}
  virtual void onSubMenuButtonPressed(ui::Control*) {}
  // The tool's work view for the caller; null by default.
  virtual std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title, int parameterId);
  virtual std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title);
  virtual void createToolWithoughtPanelWithParam(int) {}
  virtual void setBrushSliderValue(float, int) {}
  virtual void handleStartDrawAction() {}
  virtual void handleFinishDrawAction() {}
  virtual void handleTapAction() {}
  virtual void handleOnEditToolChanged(int, int) {}
  virtual void setDefaultToolParameters() {}
  virtual void onBrushSetingsPanelAppear() {}
  virtual void onBrushSetingsPanelDisappear() {}
  virtual void afterProcessRetouch() {}
  virtual void onMainMenuPanelHide() {}
  virtual void onMainMenuPanelBecomeVisible() {}
  virtual void onSettingsTitlePanelBtnPressed(ui::Control*) {}
  virtual bool checkIfCurrentActiveToolBrush() { return false; }
  virtual bool isQuickMode() { return false; }
  virtual int getCurrentParamId() { return 0; }
  virtual int getParametersCount() { return 1; }
  virtual void setAllBrushSlidersValue(float, int) {}
  virtual void onApplyBtnPressed() {}
  virtual void onCancelButtonPressed() {}
  virtual void createShowAnimation(bool) {}
  virtual void workViewBecomeVisible() {}
  // The menu writes its brush values to the user defaults; its bridge asks before it goes.
  virtual void saveCurrentToolsValues() {}

 private:
  ui::View* m_rootView = nullptr;
  IRootMenu* m_rootMenu = nullptr;
  std::unique_ptr<ui::View> m_ownedView;  // until takeView
  ui::View* m_customView = nullptr;
  bool m_visible = false;
  PhotoEditorToolMenuCommon* m_bridgeMenu = nullptr;
};
