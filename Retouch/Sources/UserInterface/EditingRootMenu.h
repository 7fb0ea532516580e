// The editing screen's root menu: tool switching, the hosting of the active tool's menu and work
// view, and the forwarding of engine and touch events to that menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/TopToolBarDelegate.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/IRootMenu.h"

class BottomContainerView;
class TopToolBarView;

// Sits between the tools menu in the bottom container (where the user picks a tool), the engine's
// menu bridges (which register the menu of each tool the engine makes), the active tool menu with
// its work view, and the engine, which it switches between menus through the editing screen's
// scope. Every method runs on the main thread and checks it. Destroying the root menu removes its
// notification observers and cancels its delayed steps; its views stay with the root view.
class EditingRootMenu : public RootMenu, public IRootMenu, public TopToolBarDelegate {
 public:
  // Interface tool numbers.
  static constexpr int KToolIdle = 1;
  static constexpr int KToolRemoval = 3;
  static constexpr int KToolCloneStamp = 4;
  static constexpr int KToolCrop = 5;
  static constexpr int KToolAdjustments = 8;
  static constexpr int KToolBrushes = 9;
  static constexpr int KToolLiquify = 16;
  static constexpr int KToolRedEye = 17;
  static constexpr int KToolReserved = 128;
  // The settling step after an apply or a cancel, in seconds.
  static constexpr double KApplyCancelSettleDelay = 0.15;
  // The idle tool's new-image flag.
  static constexpr int KActionNewImageLoaded = 187;

  EditingRootMenu();
  ~EditingRootMenu() override;
  EditingRootMenu(const EditingRootMenu&) = delete;
  EditingRootMenu& operator=(const EditingRootMenu&) = delete;

  // ---- RootMenu ----
  void handleTwoFingersDoubleTap() override;
  void processImage() override;
  ui::View* getToolbarView() override;
  float getCurrentBottomPanelHeight() override;
  int getHistoryImageMaxWidth() override;
  void initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) override;
  ui::Size getMainMenuBtnsFrame() override;
  void setNewImageTopMargin(int top, int right, int bottom, int left) override;
  void resetBottomContainerBtns() override;
  void updateControlsOnRotateToFitWindowSize(const ui::Size& size) override;
  void showProgressViewWithTitle(const std::string& title, const std::string& value, int type, int parentViewType) override;
  void hideProgressView() override;
  void setProgressValue(double value) override;
  void showInfoViewWithTitle(const std::string& title, const std::string& value, int infoType) override;
  void hideAdditionalControls() override;
  void handleOneFingerMove() override;
  void handleFinishDrawing() override;
  void handleActiveMenuChangingTo(int menu) override;
  void handleActiveMenuChanged() override;
  void onApplyChangesFinished() override;
  void onNewImageLoaded() override;
  void handleRetouchFinished() override;
  void setUndoEnabled(bool enabled) override;
  void setRedoEnabled(bool enabled) override;
  void onEditToolChanged(int editTool, int brushSize) override;
  void hideSettingsPanelIfVisible() override;
  ui::View* getParentView() override;
  ui::Rect getParentViewFrame() override;
  void onTopToolbarBtnsPressediPad(int tag) override;
  void onSideMenuNotificationCame(bool visible) override;
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType, const std::string& title) override;
  void mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState, const ui::Rect& activeBtnFrame) override;
  void setNewGlTool(int tool) override;
  ui::View* getWorkPanel() override;
  bool isIPadSettingsPanelVisible() override;
  void hideiPadBrushSettingsPanel() override;
  void onApplyButtonPressed() override;
  void onCancelButtonPressed() override;
  bool isBrushSettingsPanelVisible() override;
  void showBrushSettingsPanelWithParameters(int count, int panelType, const std::string& title, bool bgView) override;
  void setCurrentBrushSettingsValues(const std::vector<float>& values) override;
  void showQuickHintWithText(const std::string& text) override;
  ui::View* getCurrentWorkView() override;
  void revertToHistoryItemFromPanel(int index) override;
  void onHistoryBgTap() override;
  void onHistoryDoneBtnPressed() override;

  // ---- Brush settings, loupe, information, progress and hints ----
  // Every top-bar press hides the information view first.
  void hideInfoView();

  // ---- IRootMenu ----
  void showBottomMenu() override;
  void hideBottomMenu() override;
  void showBottomMenuWithType(int type) override;
  void hideToolMenu() override;
  void showToolMenu() override;
  void showToolMenuWithType(int type) override;
  void showMenuForTool(int tool) override;
  void hideActiveToolMenu() override;
  ui::Rect getBottomMenuFrame() override;
  ui::Rect getToolMenuFrame() override;
  // Forwarded to the tool menu; the answer is always PhotoEditorAction::KNoValue.
  double onAction(unsigned action, double param1, double param2) override;

  // ---- TopToolBarDelegate ----
  void onTopMainToolbarBtnPressed(ui::View& button) override;
  void onTopMainToolbarBtnReleased(ui::View& button) override;
  void onTopWorkToolbarBtnpressed(ui::View& button) override;
  void onTopWorkToolbarBtnReleased(ui::View& button) override;
  void onActionHistoryOpen(ui::View& button) override;
  // Offers "Revert to Original" in a popover at the pressed button.
  void onTopMainToolBarLongPressed(ui::GestureRecognizer& recognizer) override;

  // ---- Bars ----
  // 47 points on a 5.5-inch display, else 44.
  static double topBarHeight();
  static constexpr double KBottomContainerHeight = 47;
  static constexpr double KBarSlideDuration = 0.3;
  // The image margin added to the fit margins on every side.
  static constexpr int KImageMargin = 50;
  void showTopToolBarPanel();
  void hideTopToolBarPanelQuickly(bool quickly);
  void showBottomPanelPanel();
  void hideBottomPanel();
  // The full-screen toggle: both bars away, or back.
  void viewWasDoubleTouched();
  bool isFullScreenEnabled() const { return m_isFullScreenEnabled; }
  // The dimming layer of the tablet's layers panel is never shown: a tap on it does nothing.
  void handleTapPanelLayer() {}
  // The Undo press's revert: the removal's selection cleared, history item 0, the tools menu back.
  void revertToOriginal();
  TopToolBarView* getTopToolBar() const { return m_topToolBar; }
  BottomContainerView* getBottomContainer() const { return m_bottomContainerView; }

  // ---- History panels, side panels, save and share ----
  // The save-and-share screen over the editing screen.
  void createExportViewIPhone();

  // ---- Tool state ----
  // For 1, 3, 4 and 9: switches to that tool; other numbers do nothing.
  void setNewTool(int tool);
  // For 1, 3, 4, 9, 16 and 17: switches to that tool; other numbers do nothing.
  void setCurrenGLExtrasToolWithType(int tool);
  int getCurrentToolType() const { return m_currentTool; }
  void setCurrentToolType(int tool) { m_currentTool = tool; }
  // The interface tool number of the last registration.
  int getNewTool() const { return m_newTool; }
  int getParamId() const { return m_paramId; }
  CustomMenu* getToolMenu() const { return m_toolMenu; }
  // An apply or a cancel is settling.
  bool isApplyCancelSettling() const { return m_isApplyCancelBtnPressed; }
  // Gives the tool menu handleFinishDrawAction after the history moved (undo, redo, revert).
  void showAdditionalControlsIfNeeded();
  // The engine menu an interface tool number switches to.
  static int engineMenuForTool(int tool);
  // The values the tool menus remember, back to their defaults (user defaults, then written).
  static void resetAllToolsParamsToDefaultValues();

  static constexpr const char* KLastOpenedMenuKey = "lastOpenedMenu";
  static constexpr const char* KLastOpenedSubMenuKey = "lastOpenedSubMenu";
  static constexpr const char* KOpenedNewImageFromCameraGalleryNotification = "OpenedNewImageFromCameraGallery";

 private:
  void checkMainThread() const;
  // Runs engine work in the editing screen's scope (queued while a job holds the locks).
  void performInEngineScope(const char* what, std::function<void()> work) override;
  void createBottomContainerView();
  // The top bar's container over the root view, of the phone's (3) or the tablet's (4) bar type.
  void createTopToolbar(const ui::Rect& frame, int toolbarType);
  void initMainScreenControls();
  void goHome();
  // Undo or redo in the engine, then the tool menu's end of a drawing.
  void stepThroughHistory(const char* what, std::function<void()> step);
  void updateTopToolBarViewToFitSize(const ui::Size& size);
  void addNotificationObservers();
  // Builds the registered menu's work view, for the user's choice or a restored tool.
  void createWorkViewForTool(const std::string& title);
  void afterApplyCancelActions();
  void repositionPhoto();

  RetouchViewControllerDelegate* m_delegate = nullptr;
  ui::View* m_rootMenuView = nullptr;
  BottomContainerView* m_bottomContainerView = nullptr;  // owned by the root view
  CustomMenu* m_toolMenu = nullptr;                        // owned by its bridge
  ui::View* m_workView = nullptr;                          // owned by the bottom container
  ui::View* m_topToolbarView = nullptr;                    // owned by the root view
  TopToolBarView* m_topToolBar = nullptr;                  // owned by m_topToolbarView
  int m_newTool = 0;
  int m_currentTool = 0;
  int m_paramId = 0;
  int m_futureTool = 0;
  bool m_isPreviousToolActive = false;
  bool m_isApplyCancelBtnPressed = false;
  bool m_isFullScreenEnabled = false;
  bool m_isTopBarAnimating = false;
  // Animation completions reach the root menu only while it lives.
  std::shared_ptr<EditingRootMenu*> m_self = std::make_shared<EditingRootMenu*>(this);
};
