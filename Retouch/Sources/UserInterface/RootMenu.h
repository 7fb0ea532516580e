// The dispatcher between the editing screen, its panels and the engine, as its callers see it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class View;
}
class RetouchViewControllerDelegate;
class CustomMenu;

// The root menu of the editing screen. The screens reach the one installed object through
// rootMenu(); the engine's user interface and the menu bridges, which may outlive it, through
// installedRootMenu(). The full menu and a default that stands in until it is installed both
// implement this.
class RootMenu {
 public:
  virtual ~RootMenu() = default;

  using Maker = std::function<std::unique_ptr<RootMenu>()>;

  // The installed root menu. With none installed, the maker (when one is set) makes one on the
  // main thread, which the process then owns until freeRootMenu(); otherwise asking is a broken
  // invariant.
  static RootMenu& rootMenu();
  // The installed root menu, or null: for callers that may outlive the editing screen. Makes none.
  static RootMenu* installedRootMenu();
  // Installs a root menu (not owned); null removes it.
  static void setRootMenu(RootMenu* menu);
  // Set once by a program whose editing screens come and go in one process (the plug-in): its
  // root menu is made on demand and freed with each screen. An empty maker stops the making.
  static void setRootMenuMaker(Maker maker);
  // Removes the installed root menu and destroys it when rootMenu() made it (with everything it
  // scheduled or shows), so that the next rootMenu() makes a new one. Main thread only.
  static void freeRootMenu();

  virtual void handleTwoFingersDoubleTap() = 0;
  // Starts the removal of the active tool.
  virtual void processImage() = 0;
  // The top toolbar; its frame is in points.
  virtual ui::View* getToolbarView() = 0;
  // In points.
  virtual float getCurrentBottomPanelHeight() = 0;
  // The largest side, in pixels, of the history panel's thumbnails.
  virtual int getHistoryImageMaxWidth() = 0;

  // ---- What the editing screen asks (main thread) ----
  // Once, over the editing screen's view, with the screen as the delegate (not owned).
  virtual void initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) = 0;
  // The main menu's buttons, in points.
  virtual ui::Size getMainMenuBtnsFrame() = 0;
  virtual void setNewImageTopMargin(int top, int right, int bottom, int left) = 0;
  virtual void resetBottomContainerBtns() = 0;
  virtual void updateControlsOnRotateToFitWindowSize(const ui::Size& size) = 0;
  // type and parentViewType as the progress view knows them; value is the text shown at start.
  virtual void showProgressViewWithTitle(const std::string& title, const std::string& value, int type,
                                int parentViewType) = 0;
  virtual void hideProgressView() = 0;
  // A Cancel button on the wait now showing, which runs onCancel once; it goes with the wait.
  virtual void offerProgressCancel(std::function<void()> onCancel) = 0;
  // 0 to 1.
  virtual void setProgressValue(double value) = 0;
  virtual void showInfoViewWithTitle(const std::string& title, const std::string& value, int infoType) = 0;
  virtual void hideAdditionalControls() = 0;
  virtual void handleOneFingerMove() = 0;
  virtual void handleFinishDrawing() = 0;
  virtual void handleActiveMenuChangingTo(int menu) = 0;
  virtual void handleActiveMenuChanged() = 0;
  virtual void onApplyChangesFinished() = 0;
  virtual void onNewImageLoaded() = 0;
  virtual void handleRetouchFinished() = 0;
  virtual void setUndoEnabled(bool enabled) = 0;
  virtual void setRedoEnabled(bool enabled) = 0;
  virtual void onEditToolChanged(int editTool, int brushSize) = 0;
  // The history moved (undo, redo, a revert): the active tool menu redoes its end of a drawing.
  virtual void showAdditionalControlsIfNeeded() {}
  // Once after initRootMenuWithView, by a screen that starts with the tools shown: the bottom
  // container goes back to its previous level. Only the plug-in's root menu has something to do.
  virtual void updateBottomContainerView() {}

  // ---- What the editing screen's saving asks (main thread) ----
  // The user's choices on the phone's or the tablet's save-and-share screen last opened: the
  // format ("JPG", "PNG", "TIFF"), the size as a share of the image's, the JPEG quality; "" and 0
  // without a screen.
  virtual std::string getExportViewIPhoneFormat() { return {}; }
  virtual std::string getExportViewIPadFormat() { return {}; }
  virtual float getExportViewIPhoneCoef() { return 0; }
  virtual float getExportViewIPadCoef() { return 0; }
  virtual int getExportViewIPhoneHPGQuality() { return 0; }
  virtual int getExportViewIPadHPGQuality() { return 0; }

  // ---- What the bars and side panels ask (main thread) ----
  virtual void hideSettingsPanelIfVisible() = 0;
  // Closes the open brush settings (the container or the tablet's card) as a tap outside them
  // does; false when none were open.
  virtual bool closeBrushSettings() { return false; }
  // The view the root menu was initialised with; null before.
  virtual ui::View* getParentView() = 0;
  // The parent view's frame; the zero rectangle without one.
  virtual ui::Rect getParentViewFrame() = 0;
  // A top-bar tag (4002 changes, 4003 export), also sent by a side panel closed by hand.
  virtual void onTopToolbarBtnsPressediPad(int tag) = 0;
  // A side panel announced that it was shown (true) or hidden (false).
  virtual void onSideMenuNotificationCame(bool visible) = 0;

  // ---- What the tool menus and the bottom container ask (main thread) ----
  // A menu bridge registers its tool menu (not owned), or unregisters with null, menu id, 0, "".
  virtual void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                                  const std::string& title) = 0;
  // A main-menu button was pressed; the frame is in window coordinates.
  virtual void mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState, const ui::Rect& activeBtnFrame) = 0;
  // Switches the engine to the tool's menu.
  virtual void setNewGlTool(int tool) = 0;
  // The work panel the root menu shows; null without one.
  virtual ui::View* getWorkPanel() = 0;
  // A phone panel laid out for an orientation gives its new size: the work panel shown stands on
  // the parent view's bottom edge with that size. The orientation is the panel's own business.
  virtual void updateWorkPanelSize(const ui::Size& size, bool portrait) = 0;
  virtual bool isIPadSettingsPanelVisible() = 0;
  virtual void hideiPadBrushSettingsPanel() = 0;
  // The active tool menu sent the engine its apply or its cancel.
  virtual void onApplyButtonPressed() = 0;
  virtual void onCancelButtonPressed() = 0;

  // ---- What the removal and clone-stamp menus ask (main thread) ----
  virtual bool isBrushSettingsPanelVisible() = 0;
  // Opens the brush settings: count sliders (or choices) of the panel type under the title, over a
  // dimmed background when bgView is set. An open container is replaced.
  virtual void showBrushSettingsPanelWithParameters(int count, int panelType, const std::string& title,
                                                    bool bgView) = 0;
  // The values the open brush settings show, in their sliders' order.
  virtual void setCurrentBrushSettingsValues(const std::vector<float>& values) = 0;
  // A short hint under the top bar that hides itself after a second.
  virtual void showQuickHintWithText(const std::string& text) = 0;
  // The bottom container's work view; null without one.
  virtual ui::View* getCurrentWorkView() = 0;
  // Runs work that calls the engine in the editing screen's scope: at once when the engine is
  // free, else queued in order behind the work already waiting, never blocking the caller. A root
  // menu without an editing screen runs it at once.
  virtual void performInEngineScope(const char* what, std::function<void()> work) {
    (void)what;
    work();
  }

  // ---- What the history panels ask (main thread) ----
  // A history row was chosen: the photo goes back to that history index (0: the unedited photo).
  virtual void revertToHistoryItemFromPanel(int index) = 0;
  // The phone's history panel: its dimming background was tapped, or its Done button pressed.
  virtual void onHistoryBgTap() = 0;
  virtual void onHistoryDoneBtnPressed() = 0;

  // ---- What the sub-menu container asks (main thread) ----
  // The sub-menu group last opened from the main menu.
  virtual void setCurrentSubmenu(int submenu) = 0;
  // The interface tool number the root menu holds as current.
  virtual int getCurrentToolType() const = 0;
  virtual void setCurrentToolType(int tool) = 0;
  // The main menu's active button; the zero rectangle without a main menu of the root menu's own.
  virtual ui::Rect getMainMenuActiveBtnFrame() = 0;
  // A sub-menu button was pressed (its tag is its index in the strip, its title the sub-tool's).
  virtual void onSubMenuButtonPressed(ui::Button& button) = 0;
  // The pointer triangle under the main menu's active button: moved to frame with the animation
  // type (1 or 2), hidden, or placed again after a rotation.
  virtual void animateTriangleOnPosition(const ui::Rect& frame, int animationType) = 0;
  virtual void hideTriangle() = 0;
  virtual void updateTrianglePositionForPortrait(bool portrait) = 0;
};
