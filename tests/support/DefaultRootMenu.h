// The recording root menu of the tests of the screens, panels and menus that call the root menu.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Retouch/Sources/UserInterface/RootMenu.h"

class RetouchViewControllerDelegate;

// Forwards processImage to the editing screen's startRetouching (the delegate given at
// construction, or the one of initRootMenuWithView), so that a removal runs to its end; answers the bar heights of the screen layout (top 44 points, 47 on a 5.5-inch display;
// bottom 47), a history thumbnail side of 256 and the parent view's geometry; records every other
// call by name, in order.
class DefaultRootMenu : public RootMenu {
 public:
  // The delegate is not owned and must outlive the menu.
  explicit DefaultRootMenu(RetouchViewControllerDelegate& delegate);
  // Without a delegate until initRootMenuWithView gives one: installed before the screen exists.
  DefaultRootMenu();
  ~DefaultRootMenu() override;

  static constexpr double KTopBarHeight = 44;
  static constexpr double KTopBarHeight5_5Inch = 47;
  static constexpr float KBottomBarHeight = 47;
  static constexpr int KHistoryImageMaxWidth = 256;

  void handleTwoFingersDoubleTap() override;
  void processImage() override;
  ui::View* getToolbarView() override;
  float getCurrentBottomPanelHeight() override;
  int getHistoryImageMaxWidth() override;

  void initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) override;
  // The bottom bar's height, the screen's width.
  ui::Size getMainMenuBtnsFrame() override;
  void setNewImageTopMargin(int top, int right, int bottom, int left) override;
  void resetBottomContainerBtns() override;
  void updateControlsOnRotateToFitWindowSize(const ui::Size& size) override;
  void showProgressViewWithTitle(const std::string& title, const std::string& value, int type, int parentViewType) override;
  void hideProgressView() override;
  void offerProgressCancel(std::function<void()> onCancel) override;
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
  // The view given to initRootMenuWithView.
  ui::View* getParentView() override;
  ui::Rect getParentViewFrame() override;
  void onTopToolbarBtnsPressediPad(int tag) override;
  void onSideMenuNotificationCame(bool visible) override;

  // The menu is recorded as "menu" or "null".
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType, const std::string& title) override;
  void mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState, const ui::Rect& activeBtnFrame) override;
  void setNewGlTool(int tool) override;
  // No work panel: null.
  ui::View* getWorkPanel() override;
  // Recorded with the size and the orientation flag.
  void updateWorkPanelSize(const ui::Size& size, bool portrait) override;
  // No brush-settings popup: false.
  bool isIPadSettingsPanelVisible() override;
  void hideiPadBrushSettingsPanel() override;
  void onApplyButtonPressed() override;
  void onCancelButtonPressed() override;
  // No brush settings: false.
  bool isBrushSettingsPanelVisible() override;
  void showBrushSettingsPanelWithParameters(int count, int panelType, const std::string& title, bool bgView) override;
  void setCurrentBrushSettingsValues(const std::vector<float>& values) override;
  void showQuickHintWithText(const std::string& text) override;
  // No work view: null.
  ui::View* getCurrentWorkView() override;
  // Drops the work: a root menu without an editing screen has no engine to run it on.
  void performInEngineScope(const char* what, std::function<void()> work) override;
  void revertToHistoryItemFromPanel(int index) override;
  void onHistoryBgTap() override;
  void onHistoryDoneBtnPressed() override;
  void setCurrentSubmenu(int submenu) override;
  // The tool type last set, 0 before.
  int getCurrentToolType() const override;
  void setCurrentToolType(int tool) override;
  // No main menu of its own: the zero rectangle.
  ui::Rect getMainMenuActiveBtnFrame() override;
  // Recorded with the button's tag and title.
  void onSubMenuButtonPressed(ui::Button& button) override;
  void animateTriangleOnPosition(const ui::Rect& frame, int animationType) override;
  void hideTriangle() override;
  void updateTrianglePositionForPortrait(bool portrait) override;

  // The recorded calls so far: the name, then the arguments after a colon, comma-separated.
  std::vector<std::string> calls() const;
  // Presses the Cancel the last wait offered, as a person would; false when none was offered.
  // Main thread.
  bool pressWaitCancel();

 protected:
  // Subclasses record the calls they add in the same log.
  void record(std::string call);

 private:

  RetouchViewControllerDelegate* m_delegate = nullptr;
  ui::View* m_parentView = nullptr;
  std::unique_ptr<ui::View> m_toolbar;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_calls;  // guarded by m_mutex
  int m_currentToolType = 0;
  // The last wait's Cancel, until pressed or the wait is hidden.
  std::function<void()> m_waitCancel;
};
