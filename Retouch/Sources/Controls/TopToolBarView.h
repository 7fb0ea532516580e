// The row of buttons at the top of the editing screen: Home, Undo, Redo, Original and Export.
#pragma once

#include "Retouch/Sources/Controls/TopToolBarDelegate.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class CustomButton;
namespace ui {
class Control;
}

// The toolbar only builds and lays out its buttons, reports presses and releases to its delegate
// and announces every press ("TopPanelBtnPressedNotification", object: the toolbar); what a
// button does is the delegate's business. The application's bar has Home, Undo, Redo, Original
// and Export; the extension's has Undo, Redo and Original, centred, with Undo and Redo acting on
// touch-down. The class also holds a tablet layout of the same bar with two halves that swap;
// no screen builds it yet.
class TopToolBarView : public ui::View {
 public:
  static constexpr int kHomeTag = 4000;
  static constexpr int kOriginalTag = 4001;
  static constexpr int kChangesTag = 4002;
  static constexpr int kExportTag = 4003;
  static constexpr int kCompareTag = 4004;
  static constexpr int kUndoTag = 4005;
  static constexpr int kRedoTag = 4006;
  static constexpr int kHelpTag = 4007;

  // The main bar on a phone, on a tablet; only these two follow size and orientation changes.
  static constexpr int kPhoneToolbarType = 3;
  static constexpr int kTabletToolbarType = 4;

  static constexpr const char* kButtonPressedNotification = "TopPanelBtnPressedNotification";
  static constexpr double kHalfSwitchDuration = 0.3;

  // Builds the main bar; rootViewFrame's shorter side sizes the buttons.
  TopToolBarView(const ui::Rect& frame, int toolbarType, const ui::Rect& rootViewFrame);
  // The tablet layout (application build only; no screen builds it).
  static std::unique_ptr<TopToolBarView> makeTabletLayout(const ui::Rect& frame, const ui::Rect& rootViewFrame);
  ~TopToolBarView() override;

  void setDelegate(TopToolBarDelegate* delegate) { m_delegate = delegate; }
  TopToolBarDelegate* delegate() const { return m_delegate; }
  int toolbarType() const { return m_toolbarType; }
  int buttonsCount() const { return m_buttonsCount; }

  void onToolBarBtnPressed(ui::View& button);
  void onToolBarBtnReleased(ui::View& button);
  void onUndoLongPress(ui::GestureRecognizer& recognizer);
  // A press reported by the sender's view; no control is wired to it.
  void onToolBarUndoBtnPressed(ui::View& senderView);

  // Undo and Redo as a click on their buttons: nothing while the button is disabled or the bar
  // takes no touches.
  bool performKeyCommand(ui::KeyCommand command) override;

  void setUndoEnabled(bool enabled);
  void setRedoEnabled(bool enabled);
  void resetButtonsActiveState();
  // While the user draws on the picture the bar ignores touches.
  void handleStartDrawAction() { setUserInteractionEnabled(false); }
  void handleFinishDrawAction() { setUserInteractionEnabled(true); }

  // The buttons share the size's width equally (types 3 and 4).
  void updateToolBarToFitSize(const ui::Size& size);
  void updateButtonsPositioningForOrientation(ui::InterfaceOrientation orientation);

  float getSmallScreenSideWidth() const;
  float getBigScreenSideWidth() const;
  // The root menu's parent view's shorter (portrait) or longer side.
  static float getScreenSideWidth(bool portrait);
  static bool isPortraitOrientation();

  // The Export button (application build), else null.
  CustomButton* getExportBtnView();
  // Enables Original and Changes (application build).
  void handleFirstApplyPressed();
  // Swap the halves of the tablet layout (application build).
  void hideHistoryAndExportBtns();
  void showHistoryAndExportBtns();

  void infoViewBecomeVisible() {}
  void infoViewBecomeUnvisible() {}

 private:
  struct TabletLayout {};
  TopToolBarView(const ui::Rect& frame, const ui::Rect& rootViewFrame, TabletLayout);
  void observeInfoPanel();

  void createMainTopToolBarWithFrame(const ui::Rect& frame);
  std::unique_ptr<CustomButton> createHorizontalButtonWithFrame(const ui::Rect& frame, const std::string& icon,
                                                                const std::string& activeIcon, const std::string& title);
  // Presses on the events given, releases on the others (0: none).
  void wireButton(ui::Control& button, unsigned pressEvents, unsigned releaseEvents);
  void setEnabledForTag(int tag, bool enabled);

  // The tablet layout, in TopToolBarTabletLayout.cpp.
  void createiPadTopToolBarWithFrame(const ui::Rect& frame);
  int calculateBtnSizeForiPadWithFontSize(double fontSize) const;
  int calculateRightBtnSizeForiPadWithFontSize(double fontSize, double imageWidth, const std::string& text) const;
  void setAlphaForTag(int tag, double alpha);
  void setHiddenForTag(int tag, bool hidden);

  ui::Rect m_rootMenuFrame;
  int m_toolbarType;
  int m_buttonsCount = 0;
  ui::View* m_rightControlsContentView = nullptr;
  TopToolBarDelegate* m_delegate = nullptr;
};
