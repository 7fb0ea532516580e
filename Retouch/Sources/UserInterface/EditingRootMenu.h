// The editing screen's root menu: tool switching, the hosting of the active tool's menu and work
// view, and the forwarding of engine and touch events to that menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/TopToolBarDelegate.h"
#include "Retouch/Sources/Export/ExportViewDelegate.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "Retouch/Sources/UserInterface/HistoryPanels.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenuDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/IRootMenu.h"
#include "platform/ui/InterfaceOrientation.h"

class ApplyMenu;
class BottomContainerView;
class ExportDestinations;
class ExportViewController;
class NewExportScreen;
class TopToolBarView;

// Sits between the tools menu in the bottom container (where the user picks a tool), the engine's
// menu bridges (which register the menu of each tool the engine makes), the active tool menu with
// its work view, and the engine, which it switches between menus through the editing screen's
// scope. Every method runs on the main thread and checks it. Destroying the root menu removes its
// notification observers and cancels its delayed steps; the application's leaves its views with
// the root view, which goes with it.
//
// The plug-in's variant (the build variant when the root menu is made) sits under the host's top
// bar, has no Home, history, export or help, and is freed and made anew for each photo while the
// root view may stay: destroying it also takes its furniture off the root view.
class EditingRootMenu : public RootMenu, public IRootMenu, public TopToolBarDelegate,
                        public NewExportViewControllerDelegate, public ExportViewControllerDelegate,
                        public ExportViewDelegate, public ApplyMenuDelegate {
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
  // Gives the tool menu handleFinishDrawAction after the history moved (undo, redo, revert).
  void showAdditionalControlsIfNeeded() override;
  // The plug-in's: the bottom container back to its previous level.
  void updateBottomContainerView() override;
  void hideSettingsPanelIfVisible() override;
  bool closeBrushSettings() override;
  ui::View* getParentView() override;
  ui::Rect getParentViewFrame() override;
  void onTopToolbarBtnsPressediPad(int tag) override;
  void onSideMenuNotificationCame(bool visible) override;
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType, const std::string& title) override;
  void mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState, const ui::Rect& activeBtnFrame) override;
  void setNewGlTool(int tool) override;
  ui::View* getWorkPanel() override;
  void updateWorkPanelSize(const ui::Size& size, bool portrait) override;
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
  // No screen makes a sub-menu container: its calls arrive only from a caller that plays its
  // part. getCurrentToolType and setCurrentToolType below are the tool state's.
  void setCurrentSubmenu(int submenu) override;
  ui::Rect getMainMenuActiveBtnFrame() override;
  void onSubMenuButtonPressed(ui::Button& button) override;
  void animateTriangleOnPosition(const ui::Rect& frame, int animationType) override;
  void hideTriangle() override;
  void updateTrianglePositionForPortrait(bool portrait) override;

  // ---- Brush settings, loupe, information, progress and hints ----
  // Every top-bar press hides the information view first.
  void hideInfoView();
  // The brush settings' countdowns, in seconds: the radius preview fades after the first, the
  // settings close after the second, both counted from the last slider change; the second also
  // from the last touch on the settings' strip or panel.
  static constexpr double KRadiusInfoCountdown = 1.0;
  static constexpr double KSettingsPanelCountdown = 3.0;
  // The plug-in's are shorter.
  static constexpr double KExtensionRadiusInfoCountdown = 0.5;
  static constexpr double KExtensionSettingsPanelCountdown = 2.0;
  // The tablet's brush-settings card 13 points above the bottom container.
  void showiPadBrushSettingsPanelWithCount(int count, const std::string& title, bool bgView);
  double getSettingsPanelHeight() const;
  // A slider of the settings container moved; without a tool menu nothing happens.
  void settingsSliderValueChanged(float value, int parameter);
  // A slider of the tablet's card moved.
  void brushSettingsSliderValueChanged(float value, int parameter);
  // The settings container closed itself; it is released once its own call has returned.
  void handleSettingsPanelDisappear();
  void onBrushSettingsApplyCancelBtnPressed();
  // Fades the radius preview.
  void hideBrushSettingsPanel();
  // Closes the brush settings and brings the bottom container back.
  void hideBrushsettingsPanels();
  void startRadiusInfoCountdown();
  void startToolbarCountdown();
  void hideRadiusInfo();
  void hideAdditionalToolbar();
  // The loupe panels, shown with these values; the applied values are kept.
  void showLoupeWithZoomValue(float zoom, float radius);
  void showLoupeWithZoomValueIPad(float zoom, float radius);
  void setValueLoupeZoom(float zoom, float radius);
  // The information panel hides this long after a message (type 1), a read-out (other types) or
  // the end of a wait.
  static constexpr double KMessageHideDelay = 1.0;
  static constexpr double KReadOutHideDelay = 0.6;
  static constexpr double KProgressHideDelay = 1.0;
  static constexpr double KProgressDimmingFadeDuration = 0.2;
  // A quick hint stays this long after its last text.
  static constexpr double KQuickHintDuration = 1.0;
  static constexpr double KQuickHintFadeDuration = 0.3;
  static constexpr double KHelpViewFadeDuration = 0.2;
  void hideQuickHint();
  // The tool-help overlay over the root view.
  void showHelpViewWithText(const std::string& text);
  // The tool tip of a tool choice, in lower case (upper case in the Cyrillic look).
  void showTooltipForActiveTool(int tool, int parameter);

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
  // Slides the top bar away when it rests where it is shown, else back there; counted.
  void hideOrShowTopToolBarPanel();
  // The layout for an interface orientation (the root view's sides taken in its order).
  void updateControlsOnRotate(ui::InterfaceOrientation orientation);
  // The sub-menu group whose buttons switch the engine to the button's tool.
  static constexpr int KSubmenuExtras = 1;
  static constexpr double KWorkToolbarHeight = 34;
  // Phones only: the top bar's container swaps its bar for a work toolbar of type 3 (for 3) or 4
  // (any other type), which fades in; the plug-in's shows at once, right under the host's bar.
  void showToolBarWithType(int type);
  bool isFullScreenEnabled() const { return m_isFullScreenEnabled; }
  // The dimming layer of the tablet's layers panel is never shown: a tap on it does nothing.
  void handleTapPanelLayer() {}
  // The Undo press's revert: the removal's selection cleared, history item 0, the tools menu back.
  void revertToOriginal();
  TopToolBarView* getTopToolBar() const { return m_topToolBar; }
  BottomContainerView* getBottomContainer() const { return m_bottomContainerView; }

  // ---- History panels, side panels, save and share ----
  // The history of changes as the panels list it. While a job holds the engine the root menu
  // cannot ask it: no items, the active index -1.
  int getHistoryItemsCount();
  int getHistoryActiveIndex();
  // One state's record: its localised title, and its thumbnail when a picture can be made of it;
  // none while a job holds the engine.
  std::optional<HistoryItemRecord> getHistoryItemData(int index);
  // The records of every state in history order: a row's position is the index a revert sends.
  std::vector<HistoryItemRecord> getHistoryItems();
  // The phone's history strip over the bottom of the screen (no button of this program opens it).
  void showIPhoneHistory();
  // Closes the strip; a revert chosen in it leaves the engine in the idle tool. The top bar
  // comes back in every case.
  void hideiPhoneHistory();
  HistoryStripPanel* getHistoryStripPanel() const { return m_historyStrip.get(); }
  // Slides the tablet's side panel out; a revert chosen in it leaves the engine in the idle tool.
  void hideSideMenu();
  // The tablet's side panel while one is shown.
  SideMenuView* getSidePanel() const { return m_sidePanel.get(); }
  // The tag that opens the EXIF sample panel through onTopToolbarBtnsPressediPad; no button of the
  // bar sends it.
  static constexpr int KExifPanelTag = 4007;
  // The tablet's side-panel width and slide times.
  static constexpr double KSidePanelWidth = 250;
  static constexpr double KSidePanelSlideInDuration = 0.2;
  static constexpr double KSidePanelSlideOutDuration = 0.3;
  static constexpr double KHistoryStripSlideDuration = 0.3;
  // The history thumbnails' side in pixels, for every image with a side.
  static constexpr int KHistoryThumbnailSide = 256;

  // The save-and-share screen over the editing screen.
  void createExportViewIPhone();
  // The user's choices on the save-and-share screen last opened, else those of the older panel whose
  // destination was pressed last (whose JPEG quality is the best, as it offers no choice of it):
  // "" and 0 without either.
  std::string getExportViewIPhoneFormat() override;
  std::string getExportViewIPadFormat() override;
  float getExportViewIPhoneCoef() override;
  float getExportViewIPadCoef() override;
  int getExportViewIPhoneHPGQuality() override;
  int getExportViewIPadHPGQuality() override;
  // The screens' default format: the editing screen's; the plug-in's is fixed.
  std::string getCurrentImageProvider() override;
  static constexpr const char* KExtensionImageProvider = "PNG";
  // The top bar's Export button in the root view, where the "open in" menus point; the zero
  // rectangle without one.
  ui::Rect getExportBtnFrame();
  // NewExportViewControllerDelegate.
  float getCurrenAticropFrameWidth() override;
  float getCurrenAticropFrameHeight() override;
  void saveToClipboard() override;
  void saveToLibrary() override;
  void postToSocialNetwork(int option) override;
  void sendEmail() override;
  void openFileOnInstagram() override;
  void openInOtherApps() override;
  void saveWithHistory() override;
  // Passed on to the editing screen's destinations; false and "" while it offers none.
  bool canShowOpenInMenuForInstagram();
  std::string getExportImageFilePath() override;
  std::string getFilePathToShare();
  // The editing screen prepared a file to share: it goes to the phone's save-and-share screen
  // when that screen is the one the user sees.
  void shareProcessedImageToInstagrammWithFilePath(const std::string& path);
  void shareProcessImageToOtherAppsWithFilePath(const std::string& path);
  // The phone's older Save/Share panel: put in the slot (owned by the root view, waiting hidden past
  // its right edge; null empties the slot), slid in under the top bar over a dimming overlay, and
  // slid out and dropped.
  void setExportViewController(std::unique_ptr<ExportViewController> panel);
  ExportViewController* getExportViewController() const { return m_exportViewController.get(); }
  void showExportView();
  void hideExportView() override;
  void useExportPanelChoices(const ExportPanelChoices& choices) override;

  // ---- Tool state ----
  // For 1, 3, 4 and 9: switches to that tool; other numbers do nothing.
  void setNewTool(int tool);
  // For 1, 3, 4, 9, 16 and 17: switches to that tool; other numbers do nothing.
  void setCurrenGLExtrasToolWithType(int tool);
  int getCurrentToolType() const override { return m_currentTool; }
  void setCurrentToolType(int tool) override { m_currentTool = tool; }
  // The interface tool number of the last registration.
  int getNewTool() const { return m_newTool; }
  int getParamId() const { return m_paramId; }
  CustomMenu* getToolMenu() const { return m_toolMenu; }
  // An apply or a cancel is settling.
  bool isApplyCancelSettling() const { return m_isApplyCancelBtnPressed; }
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
  // The plug-in's: the host's bar height read again from the delegate.
  void readExtensionTopBarHeight();
  // Where the top bar rests when shown: under the host's bar.
  double topBarRestingY() const { return m_extensionTopPanelHeight; }
  // The plug-in's phone apply bar, made and hidden at once.
  void createApplyMenu();
  // The plug-in's teardown: the views the root menu put on the root view come off it.
  void removeFurnitureFromRootView();
  double radiusInfoCountdown() const;
  double settingsPanelCountdown() const;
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
  // ---- Brush settings, loupe, information, progress and hints ----
  friend class EditingRootMenuTransientTestApi;
  friend class RootMenuExtensionTestApi;
  // The information panel over the root view, under the top bar.
  void createInfoPanel();
  // The loupe panel of the device, hidden.
  void createLoupePanel(bool pad);
  void notifyToolMenuAboutSettingsPanelApper();
  void handleBrushSettingsPanelDisappear();
  void hideProgressViewOnWorkView();
  // The full-screen toggle takes the information panel away at once.
  void hideInfoViewQuickly();
  // An open brush-settings container laid out for the root view's new size.
  void fitBrushSettingsToSize(const ui::Size& size);
  // The save-and-share screen when it is what the user sees; null otherwise.
  class NewExportScreen* visibleExportScreen() const;
  // The transient views' state and their delegate calls back to the root menu.
  std::unique_ptr<class EditingRootMenuTransientViews> m_transientViews;

  // The plug-in's variant; fixed when the root menu is made.
  const bool m_isExtension;
  // The host's bar height as last read from the delegate; 0 in the application.
  double m_extensionTopPanelHeight = 0;
  // The plug-in's apply bar on phones, made hidden.
  std::unique_ptr<ApplyMenu> m_applyBottomMenu;
  RetouchViewControllerDelegate* m_delegate = nullptr;
  ui::View* m_rootMenuView = nullptr;
  // Expires with the root view: the plug-in's teardown takes nothing off a root view that went.
  std::weak_ptr<const void> m_rootMenuViewAlive;
  BottomContainerView* m_bottomContainerView = nullptr;  // owned by the root view
  CustomMenu* m_toolMenu = nullptr;                        // owned by its bridge
  ui::View* m_workView = nullptr;                          // owned by the bottom container
  ui::View* m_topToolbarView = nullptr;                    // owned by the root view
  TopToolBarView* m_topToolBar = nullptr;                  // owned by m_topToolbarView
  int m_newTool = 0;
  int m_currentTool = 0;
  int m_paramId = 0;
  int m_futureTool = 0;
  int m_currentSubmenu = 0;
  bool m_isPreviousToolActive = false;
  bool m_isApplyCancelBtnPressed = false;
  bool m_isFullScreenEnabled = false;
  bool m_isTopBarAnimating = false;
  // Animation completions reach the root menu only while it lives.
  std::shared_ptr<EditingRootMenu*> m_self = std::make_shared<EditingRootMenu*>(this);

  // ---- History panels, side panels, save and share ----
  // A link to an object the root menu does not own, which reads null once the object is gone.
  template <class T>
  class UnownedLink {
   public:
    void set(T* object, std::weak_ptr<const void> lifetime) {
      m_object = object;
      m_lifetime = std::move(lifetime);
    }
    void reset() { set(nullptr, {}); }
    T* get() const { return m_lifetime.expired() ? nullptr : m_object; }

   private:
    T* m_object = nullptr;
    std::weak_ptr<const void> m_lifetime;
  };
  // A save-and-share screen: the controller the navigation shows and its answers.
  struct KeptExportScreen {
    UnownedLink<ui::ViewController> controller;
    NewExportScreen* screen = nullptr;
    NewExportScreen* get() const { return controller.get() ? screen : nullptr; }
  };
  // Makes the panel or screen a top-bar tag opens on a tablet: 4002 history, 4003 save and share,
  // 4007 EXIF sample.
  void createSidePanelForTag(int tag);
  void createHistoryView();
  void createExifViewiPad();
  void createExportViewiPad();
  // The tablet's sheet shows the sizes of the photo it was opened over and would save whichever
  // photo is open: it closes when another photo comes.
  void closeExportSheetOfPreviousPhoto();
  // Makes the phone's save-and-share screen and pushes it.
  void pushExportViewIPhone();
  // Keeps the made screen and hands its controller back; null (logged) when the maker made none.
  std::unique_ptr<ui::ViewController> keepExportScreen(std::unique_ptr<ui::ViewController> controller,
                                                       KeptExportScreen& kept);
  // A revert chosen in a history panel ends, when the panel closes, with the idle tool.
  void leaveToolAfterHistoryRevert();
  // Slides the side panel in to rest beside the root view's right edge, then runs done.
  void slideSidePanelIn(std::function<void()> done);
  // Slides the panel out past the root view's right edge, then runs done.
  void slideSidePanelOut(SideMenuView& panel, std::function<void()> done);
  // Takes the panel off the root view; forgets it when it is the shown one.
  void removeSidePanel(SideMenuView& panel);
  // The editing screen's destinations, or null (logged, naming what was asked).
  ExportDestinations* exportDestinations(const char* what);
  // The phone's save-and-share screen when it is the controller the user sees.
  NewExportScreen* visibleExportViewIPhone();

  UnownedLink<SideMenuView> m_sidePanel;         // owned by the root view
  UnownedLink<HistoryStripPanel> m_historyStrip;  // owned by the root view
  KeptExportScreen m_exportViewControllerNew;
  KeptExportScreen m_exportViewControllerNewIPad;
  // The overlay's tap closes the older panel as a swipe on it does.
  void handleTapExport();
  UnownedLink<ExportViewController> m_exportViewController;  // owned by the root view
  // Forgotten when a save-and-share screen opens, whose choices then count.
  std::optional<ExportPanelChoices> m_olderPanelChoices;
  UnownedLink<ui::View> m_layersSidePanelExport;              // owned by the root view
  // The work view a sub-menu button built over the root view, which owns it.
  UnownedLink<ui::View> m_subMenuWorkView;
  bool m_isActiveHistoryElementChanged = false;
};
