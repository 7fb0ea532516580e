// The start screen: the logo, the information button and the row of bubbles (Albums, Tutorials, Continue).
#pragma once

#include "Retouch/Sources/Controls/CustomTrackingButton.h"
#include "Retouch/Sources/UserInterface/FirstScreenManager.h"
#include "Retouch/Sources/UserInterface/HelpScreens.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <thread>
#include <vector>

namespace platform {
class UserDefaults;
}

class viewGeometry;

// The root of the navigation stack and the first screen the user sees. When its view has loaded
// it starts loading the editing screen on a background thread. The first layout of the bubble row
// plays the split animation: one green drop grows in the middle and splits into the bubbles (at
// most once per process; a size change before it ends shows the final row at once). Main thread
// only, except the one background call to the manager.
class FirstScreenViewController : public ui::ViewController, public CustomTrackingButtonDelegate {
 public:
  // Bubble kinds; the kind is the bubble's tag. The information button uses kInfoTag.
  enum BubbleKind { kAlbums = 0, kTutorials = 1, kInfoTag = 2, kContinue = 3 };

  // The manager and the help screens must outlive the screen. The defaults hold the welcome flag.
  FirstScreenViewController(FirstScreenManager& manager, HelpScreens& helpScreens,
                            platform::UserDefaults& defaults);
  // Waits for the background thread that asks the manager to load the editing screen's view.
  ~FirstScreenViewController() override;

  // Returns once the background thread started when the view loaded has asked the manager to load
  // the editing screen's view. A manager about to go calls it first: on a busy machine that thread
  // may not have run yet when the program quits, and would then call into the destroyed manager.
  void waitForTheEditingViewRequest();

  // Sent by the manager after an image was opened: the next layout shows Continue.
  void setNeedDisplayContinue(bool needDisplayContinue);
  // Sent by the manager when sessions were removed or failed to restore: Continue is offered
  // again exactly when the manager can restore the last session, and the row is laid out anew.
  void refreshContinue();
  // The Albums bubble's frame in the coordinates of this screen view's superview (zero without it).
  ui::Rect getRectForPopover();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;
  // Lays the screen out for that orientation (a tablet for its screen turned that way, other devices
  // with the view's shorter side as width) and stops a pending first-time animation. Older help
  // screens send it after popping themselves, as a rotation may have happened while they showed.
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
  bool prefersStatusBarHidden() const override { return true; }

  // The split animation's easing: 1 - (1 - x)^2.5 for x in [0, 1].
  static float interpolate(float x);
  // The drop's diameter in the layout of the animation's icon: 97 on a tablet, 94 otherwise.
  static float getBubbleWith();

  // Fits the label's font into rect: sizes 11 down to 6 until the text, wrapped at the label's
  // width, is no taller than rect; the last size tried stays.
  static void sizeLabel(ui::Label& label, const ui::Rect& rect);

  // Tracking feedback of the bubbles and the information button.
  void customBtnBeginTracking(CustomTrackingButton& button) override;
  void customBtnContinueTracking(CustomTrackingButton& button, bool outSideControl) override;
  void customBtnEndTracking(CustomTrackingButton& button) override;

 private:
  friend class FirstScreenViewControllerTestApi;

  // Layout (FirstScreenViewController.cpp).
  void layOutForSize(const ui::Size& size);
  void createContentiPhoneQuick();
  void addLogo();
  void addInfoButton();
  void updateInfoBtnPositionWithNewFrameSize(const ui::Size& size);
  // The tablet's bubble size and spacing, logo and information button for a view of the size.
  void fitTabletMeasuresToSize(const ui::Size& size);
  void updateContentToFitSize(const ui::Size& size);
  void updateButtonsCount();
  // Lays the row out for a view of that size, creating the bubbles not made yet.
  void addMenuButtonsWidthSuperViewFrame(const ui::Size& size);
  CustomTrackingButton* createBubble(int kind, double x);
  double firstBubbleX(double width) const;
  double gapBetweenBubbles(size_t count) const;
  void updateMenuButtonsWithSize(const ui::Size& size);
  void placeBubble(CustomTrackingButton& bubble, double x);
  void showMainButtonsAndHideAppIcon();
  ui::Label* createLabelForBtnWithFrame(const ui::Rect& frame, const std::string& title);
  void chooseLogo(double viewWidth);
  double bubbleWidthForTablet(double viewWidth) const;
  bool isNarrowTabletWindow(double viewWidth) const;
  ui::Size getScreenSize() const;
  CustomTrackingButton* bubbleWithTag(int tag) const;
  void removeContinueBubble();
  ui::Label* labelForTag(int tag) const;

  // Buttons and modal screens.
  void onMenuBtnPressed(int tag);
  void onInfoButtonPressed();
  void onHelpButtonPressed();
  // Whether the welcome was presented (none is made for a start that opens a photo).
  bool showWelcomeScreen();
  // In a navigation stack titled by the key's text (no key: the welcome, without a bar). False
  // when there is no screen or another one is presented already.
  bool presentHelpScreen(std::unique_ptr<ui::ViewController> screen, const char* titleKey);
  void DismissHelpController();
  void changeMenuLabelColor(int tag, bool active);
  void setControlsEnabled(bool enabled, const ui::View* except);

  // The split animation (FirstScreenBubbleAnimation.cpp).
  void createRetouchIcon();
  void setBubblesSplitAnimation();
  void animationBubbleGrow();
  void animationBubbleSplit();
  void finishBubblesSplitAnimation();
  void checkWelcomeScreen();
  ui::ImagePtr imageWithViewCircle(const ui::View& view) const;

  FirstScreenManager& m_manager;
  HelpScreens& m_helpScreens;
  platform::UserDefaults& m_defaults;

  std::vector<CustomTrackingButton*> m_menuBtnsArray;
  std::vector<int> m_menuBtnsEnumsArray;
  std::vector<ui::Button*> m_iconImgArray;
  bool m_needDisplayContinue = false;
  bool m_setNeedFirstTimeAnimation = true;
  bool m_setDisruptFirstTimeAnimation = false;
  bool m_setNeedsLayout = false;
  double m_bubbleWidth = 0;
  double m_spaceBetweenBubbles = 0;
  // The view size the tablet's measures were last taken for.
  ui::Size m_tabletMeasuresSize;

  ui::View* m_viewBubblesSplitAnimation = nullptr;
  ui::Label* m_importLabel = nullptr;
  ui::Label* m_tutorialsLabel = nullptr;
  ui::Label* m_continueLabel = nullptr;
  CustomTrackingButton* m_infoButton = nullptr;
  ui::Label* m_infoLabel = nullptr;
  ui::ImageView* m_logoImageView = nullptr;

  // The split animation's step counters and last progress: process-wide, so that the animation
  // plays at most once per process.
  static int s_growStep;
  static int s_splitStep;
  static float s_previousSplitProgress;

  // The split animation's state.
  int m_countStep = 0;
  double m_bubleRadius = 0;
  bool m_needShowContinue = false;
  // The drops that split: the middle one and the outer one or two.
  std::vector<ui::ImageView*> m_metaballArray;
  viewGeometry* m_view = nullptr;
  ui::View* m_viewBubblesSplitAnimationUpperLayer = nullptr;
  ui::ImageView* m_viewSplitBubbleRetouchIcon = nullptr;

  // The thread that asks the manager to load the editing screen's view, until it is waited for.
  std::thread m_editingViewRequest;
};
