// The start screen's content, its bubble row layout, its buttons and the help screens it presents.
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/Controls/viewGeometry.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TransitionCoordinator.h"

#include <algorithm>
#include <cmath>

namespace {

// The screen's geometry and colours.
const ui::Color kBackgroundColour = ui::Color::rgb(1, 40, 55);
// Label colour while its button is tracked with the touch inside it; changeMenuLabelColor applies
// it.
const ui::Color kActiveLabelColour = ui::Color::rgb(0, 199, 140);
// Resting colour of the information label; the bubble labels rest in white instead.
const ui::Color kInfoLabelColour = ui::Color::rgb(124, 135, 141);
// Text colour of the one-space label that viewDidLoad lays across the top of the view.
const ui::Color kSpaceLabelColour = ui::Color::rgb(255, 165, 0);
constexpr double kSpacingDivisor = 36;
// Bubble diameters by device: a phone, a phone with a 5.5-inch display, a tablet, and a tablet in
// a narrow window.
constexpr double kPhoneBubbleWidth = 73;
constexpr double kLargePhoneBubbleWidth = 94;
constexpr double kTabletBubbleWidth = 97;
constexpr double kNarrowTabletBubbleWidth = 88;
// A tablet window narrower than this share of the screen's smaller side counts as narrow.
constexpr double kNarrowWindowShare = 0.7;
// sizeLabel tries the label font sizes from this one down to the smallest, one point at a time.
constexpr double kLabelFontSize = 11;
constexpr double kSmallestLabelFontSize = 6;
// Vertical gap between a bubble's bottom and its label: labels sit at y = bubble width + 14 inside
// the row container.
constexpr double kLabelGap = 14;
constexpr double kLabelHeight = 15;
// The information button's side is the icon's width but at least 50, and the button is inset from
// the right by width / 8.6 and from the bottom by height / 11.36.
constexpr double kInfoButtonMinimumSide = 50;
constexpr double kInfoButtonWidthDivisor = 8.6;
constexpr double kInfoButtonHeightDivisor = 11.36;
// The information label ends this far left of the button, and its first width before sizeToFit is
// 1.5 times the button's side.
constexpr double kInfoLabelGap = 7;
constexpr double kInfoLabelWidthFactor = 1.5;
// Logo origins for a phone, a tablet and a narrow tablet window; chooseLogo picks one.
const ui::Point kPhoneLogoOrigin{35, 48};
const ui::Point kTabletLogoOrigin{70, 88};
const ui::Point kNarrowTabletLogoOrigin{35, 88};

// What a bubble shows, by kind.
struct BubbleLook {
  // One of the BubbleKind values; lookOf finds an entry by this field.
  int kind;
  const char* labelKey;
  const char* background;
  const char* image;
  const char* activeImage;
};
// Highlighted background shared by every bubble, whatever its kind.
const char* const kActiveBubbleBackground = "menu_button_quick_bg_active";
// Exactly one entry for each of kAlbums, kTutorials and kContinue; kInfoTag has none because the
// information button is built separately.
const BubbleLook kBubbleLooks[] = {
    {FirstScreenViewController::kAlbums, "Albums", "import_button_quick_bg_normal", "open_quick_normal",
     "open_quick_active"},
    {FirstScreenViewController::kTutorials, "Tutorials", "tutorials_button_quick_bg_normal", "tutorials_quick_normal",
     "tutorials_quick_active"},
    {FirstScreenViewController::kContinue, "Continue", "info_button_quick_bg_normal", "continue_quick_reset_normal",
     "continue_quick_reset_active"},
};

// Linear search of kBubbleLooks; the caller must pass a kind that has an entry, as createBubble
// does with the kinds from m_menuBtnsEnumsArray.
const BubbleLook& lookOf(int kind) {
  return *std::find_if(std::begin(kBubbleLooks), std::end(kBubbleLooks),
                       [kind](const BubbleLook& look) { return look.kind == kind; });
}

// Looks the key up in the main bundle's localized strings.
std::string localized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key, ""); }

// The screen titles: upper case in the languages that ask for it, else lower case.
std::string screenTitle(const std::string& key) { return LanguageLook::current().titleCase(localized(key)); }

// Asks about the device, not the window, so a tablet window of any size still counts as a tablet.
bool isPad() { return SysInfo::sharedInfo().getIsiPadDevice(); }

}  // namespace

// Only stores the references; nothing is built until loadView and viewDidLoad run.
FirstScreenViewController::FirstScreenViewController(FirstScreenManager& manager, HelpScreens& helpScreens,
                                                     platform::UserDefaults& defaults)
    : m_manager(manager), m_helpScreens(helpScreens), m_defaults(defaults) {}

// Joins the loading thread first so its call into the manager has ended, then drops any delayed
// calls on the main run loop that target this object, when a main run loop exists.
FirstScreenViewController::~FirstScreenViewController() {
  waitForTheEditingViewRequest();
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

// A default-constructed or already joined thread is not joinable, so calling this before
// viewDidLoad or twice is a no-op.
void FirstScreenViewController::waitForTheEditingViewRequest() {
  if (m_editingViewRequest.joinable()) m_editingViewRequest.join();
}

// The device's screen, not the window: on a tablet a split window's view can be narrower than
// this.
ui::Size FirstScreenViewController::getScreenSize() const {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  return {profile.screenWidth, profile.screenHeight};
}

// A 768 by 1024 screen gives a threshold of 0.7 × 768 = 537.6, so a 507-wide view is narrow and a
// 694-wide one is not.
bool FirstScreenViewController::isNarrowTabletWindow(double viewWidth) const {
  const ui::Size screen = getScreenSize();
  return viewWidth < kNarrowWindowShare * std::min(screen.width, screen.height);
}

double FirstScreenViewController::bubbleWidthForTablet(double viewWidth) const {
  return isNarrowTabletWindow(viewWidth) ? kNarrowTabletBubbleWidth : kTabletBubbleWidth;
}

// The view starts at the full screen size; the layout callbacks later fit the content to the real
// frame.
void FirstScreenViewController::loadView() { setView(std::make_unique<ui::View>(ui::Rect{{0, 0}, getScreenSize()})); }

// m_needDisplayContinue starts false; the first row layout in addMenuButtonsWidthSuperViewFrame
// asks the manager whether Continue belongs in it.
void FirstScreenViewController::viewDidLoad() {
  m_countStep = 0;
  m_needDisplayContinue = false;
  createContentiPhoneQuick();

  // A full-width, 40-high strip near the top holding a single space; its margins and width stretch
  // with the view.
  auto spaceLabel = std::make_unique<ui::Label>(ui::Rect{0, 10, view().bounds().size.width, 40});
  spaceLabel->setText(" ");
  spaceLabel->setTextColor(kSpaceLabelColour);
  spaceLabel->setTextAlignment(ui::TextAlignment::Center);
  spaceLabel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                                  ui::kAutoresizingFlexibleRightMargin);
  view().addSubview(std::move(spaceLabel));

  // A phone's stack shows the start screen upright only.
  sendOrientationSelector(navigationController(), KSetSupportedVCOrientationPortrait);

  // The editing screen's view (GL context, engine, root menu) loads meanwhile; it reports its end
  // on the main thread by itself. The thread is waited for before the screen or its manager goes.
  waitForTheEditingViewRequest();
  // The lambda captures the manager reference, not this, so the thread never touches the
  // controller itself.
  m_editingViewRequest = std::thread([&manager = m_manager] { manager.loadRetouchView(); });
}

void FirstScreenViewController::createContentiPhoneQuick() {
  view().setBackgroundColor(kBackgroundColour);
  const double width = view().bounds().size.width;
  m_spaceBetweenBubbles = width / kSpacingDivisor;
  m_bubbleWidth = isPad() ? bubbleWidthForTablet(width)
                          : (SysInfo::is5_5InchDisplay() ? kLargePhoneBubbleWidth : kPhoneBubbleWidth);
  addLogo();
  addInfoButton();
  m_tabletMeasuresSize = view().bounds().size;
}

// Only a tablet in a narrow window gets the small logo; the frame keeps its current size and only
// its origin moves.
void FirstScreenViewController::chooseLogo(double viewWidth) {
  const bool narrow = isPad() && isNarrowTabletWindow(viewWidth);
  m_logoImageView->setImage(ui::Image::imageNamed(narrow ? "launch_logos_small.png" : "launch_logos.png"));
  const ui::Point origin = !isPad() ? kPhoneLogoOrigin : narrow ? kNarrowTabletLogoOrigin : kTabletLogoOrigin;
  m_logoImageView->setFrame({origin, m_logoImageView->frame().size});
}

// TopLeft keeps the image unscaled at the frame's corner; chooseLogo at once replaces the image
// and sets the origin for the device.
void FirstScreenViewController::addLogo() {
  auto logo = std::make_unique<ui::ImageView>(ui::Image::imageNamed("launch_logos"));
  logo->setContentMode(ui::ContentMode::TopLeft);
  m_logoImageView = static_cast<ui::ImageView*>(view().addSubview(std::move(logo)));
  chooseLogo(view().bounds().size.width);
}

// The pad is half the difference between 50 and the icon's width. For a 40-wide icon on a 375 by
// 667 phone, side is 50 and pad 5, so x = 5 + 375 − 43.60 − 50 = 286.40 and y = 5 + 667 − 58.71 −
// 50 = 563.29.
void FirstScreenViewController::addInfoButton() {
  const ui::ImagePtr icon = ui::Image::imageNamed("big_info_icon_normal");
  const double iconWidth = icon ? icon->size().width : 0;
  const double side = std::max(iconWidth, kInfoButtonMinimumSide);
  const double pad = std::fabs(kInfoButtonMinimumSide - iconWidth) / 2;
  // Fractions are dropped from the view size before the position is computed.
  const double width = std::trunc(view().bounds().size.width), height = std::trunc(view().bounds().size.height);
  const double x = pad + width - width / kInfoButtonWidthDivisor - side;
  const double y = pad + height - height / kInfoButtonHeightDivisor - side;

  // The label is first made below the button only to size its text; after sizeToFit it moves left
  // of the button, at its y and with height equal to side.
  m_infoLabel = createLabelForBtnWithFrame({x, y + side + kLabelGap, kInfoLabelWidthFactor * side, kLabelHeight},
                                           utf8ChangeCase(localized("Info"), false));
  // Label and button start transparent; placeBubble later sets both alphas to 1.
  m_infoLabel->setAlpha(0);
  m_infoLabel->setTextColor(kInfoLabelColour);
  m_infoLabel->sizeToFit();
  const double labelWidth = m_infoLabel->frame().size.width;
  m_infoLabel->setFrame({x - labelWidth - kInfoLabelGap, y, labelWidth, side});

  auto button = std::make_unique<CustomTrackingButton>(ui::Rect{x, y, side, side});
  button->setTag(kInfoTag);
  // A person reads the word and clicks it: the word and the icon are one button.
  button->setCaption(m_infoLabel);
  // A press goes through onMenuBtnPressed with kInfoTag, like the bubbles.
  button->addTarget(this, [this](ui::Control& sender) { onMenuBtnPressed(sender.tag()); }, ui::kControlEventTouchUpInside);
  button->setDelegate(this);
  // On a tablet the button is moved by updateInfoBtnPositionWithNewFrameSize instead of by
  // autoresizing.
  if (!isPad()) button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);
  button->setImage(icon, ui::kControlStateNormal);
  button->setImage(icon, ui::kControlStateDisabled);
  button->setImage(ui::Image::imageNamed("big_info_icon_active"), ui::kControlStateHighlighted);
  button->setAlpha(0);
  m_infoButton = static_cast<CustomTrackingButton*>(view().addSubview(std::move(button)));
}

// Uses the button's current width, already at least 50, so a 50-wide button gets pad 0. For 1024
// by 768: x = 1024 − 119.07 − 50 = 854.93 and y = 768 − 67.61 − 50 = 650.39; the label keeps its
// size and goes left of the button.
void FirstScreenViewController::updateInfoBtnPositionWithNewFrameSize(const ui::Size& size) {
  const double buttonWidth = m_infoButton->frame().size.width;
  const double side = std::max(buttonWidth, kInfoButtonMinimumSide);
  const double pad = std::fabs(kInfoButtonMinimumSide - buttonWidth) / 2;
  const double x = pad + size.width - size.width / kInfoButtonWidthDivisor - side;
  const double y = pad + size.height - size.height / kInfoButtonHeightDivisor - side;
  m_infoButton->setFrame({x, y, side, side});
  const ui::Size label = m_infoLabel->frame().size;
  m_infoLabel->setFrame({x - label.width - kInfoLabelGap, y, label.width, label.height});
}

// Marks the next layout pass as the one that lays the row out, and re-enables controls a tracking
// touch may have left disabled when another screen opened.
void FirstScreenViewController::viewWillAppear(bool) {
  updateButtonsCount();
  m_setNeedsLayout = true;
  view().setNeedsLayout();
  setControlsEnabled(true, nullptr);
}

// Only the pass flagged by viewWillAppear does work; any other layout pass leaves the row alone.
void FirstScreenViewController::viewDidLayoutSubviews() {
  if (m_setNeedsLayout) {
    const ui::Size frame = view().frame().size;
    // The window may have changed size while another screen covered this one, which then heard
    // nothing of it: the tablet's measures and information button follow the size it comes back at.
    if (isPad() && frame != m_tabletMeasuresSize) fitTabletMeasuresToSize(frame);
    // A phone's start screen is laid out upright.
    updateContentToFitSize(isPad() ? frame
                                   : ui::Size{std::min(frame.width, frame.height), std::max(frame.width, frame.height)});
  }
  // Cleared unconditionally so later passes, such as those caused by the row's own subviews, do
  // not lay it out again.
  m_setNeedsLayout = false;
}

// Same upright rule as the layout pass: only a tablet keeps the size it is given.
void FirstScreenViewController::viewWillTransitionToSize(const ui::Size& newSize, ui::TransitionCoordinator&) {
  layOutForSize(isPad() ? newSize
                        : ui::Size{std::min(newSize.width, newSize.height), std::max(newSize.width, newSize.height)});
}

// A tablet takes its screen's size, not the view's: a 768 by 1024 screen turned to landscape gives
// 1024 by 768. The flags stop a first-time animation from being started later, so bubbles are
// placed directly.
void FirstScreenViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  ui::Size size = isPad() ? getScreenSize() : view().bounds().size;
  const double shorter = std::min(size.width, size.height);
  const double longer = std::max(size.width, size.height);
  size = isPad() && ui::isLandscape(orientation) ? ui::Size{longer, shorter} : ui::Size{shorter, longer};
  m_setNeedFirstTimeAnimation = false;
  m_setDisruptFirstTimeAnimation = true;
  layOutForSize(size);
}

// Once the row exists it is laid out again, then every existing bubble is placed and shown, the
// animation's icon hidden and all controls enabled.
void FirstScreenViewController::layOutForSize(const ui::Size& size) {
  // On a phone the information button follows the corner by its autoresizing.
  if (isPad()) fitTabletMeasuresToSize(size);
  // The flags are set before updateContentToFitSize so that addMenuButtonsWidthSuperViewFrame
  // places bubbles instead of starting an animation.
  if (m_viewBubblesSplitAnimation) {
    m_setDisruptFirstTimeAnimation = true;
    m_setNeedFirstTimeAnimation = false;
    updateContentToFitSize(size);
  }
  updateMenuButtonsWithSize(size);
  showMainButtonsAndHideAppIcon();
  setControlsEnabled(true, nullptr);
}

// For a 1024-wide view: spacing 28.44 and bubble width 97, or 88 when the window is narrow for its
// screen.
void FirstScreenViewController::fitTabletMeasuresToSize(const ui::Size& size) {
  m_spaceBetweenBubbles = size.width / kSpacingDivisor;
  m_bubbleWidth = bubbleWidthForTablet(size.width);
  chooseLogo(size.width);
  updateInfoBtnPositionWithNewFrameSize(size);
  m_tabletMeasuresSize = size;
}

// The kinds list is rebuilt first so the row layout creates exactly the bubbles now wanted.
void FirstScreenViewController::updateContentToFitSize(const ui::Size& size) {
  updateButtonsCount();
  addMenuButtonsWidthSuperViewFrame(size);
}

// Continue comes first, as createBubble inserts it at the front of m_menuBtnsArray, so both lists
// run left to right in the same order.
void FirstScreenViewController::updateButtonsCount() {
  m_menuBtnsEnumsArray = m_needDisplayContinue ? std::vector<int>{kContinue, kAlbums, kTutorials}
                                               : std::vector<int>{kAlbums, kTutorials};
}

// Only sets the flag; it takes effect at the next updateButtonsCount.
void FirstScreenViewController::setNeedDisplayContinue(bool needDisplayContinue) {
  m_needDisplayContinue = needDisplayContinue;
}

// Returns early when the manager's answer, the bubble's presence and the flag all agree. When
// Continue is newly offered, this does not make its bubble: the layout started below reaches
// addMenuButtonsWidthSuperViewFrame, which does.
void FirstScreenViewController::refreshContinue() {
  const bool offered = m_manager.canRestoreLastSession() && !m_manager.checkIfSessionIsGoigBeRemoved();
  const bool shown = bubbleWithTag(kContinue) != nullptr;
  if (offered == shown && offered == m_needDisplayContinue) return;
  setNeedDisplayContinue(offered);
  if (!offered) removeContinueBubble();
  updateButtonsCount();
  // Before the first layout the row is still to be made, and that layout asks the manager itself.
  if (!isViewLoaded() || m_viewBubblesSplitAnimation == nullptr) return;
  // As for a new size: a split animation under way ends at once and the row is laid out anew.
  ui::TransitionCoordinator withoutAnimation(0);
  viewWillTransitionToSize(view().frame().size, withoutAnimation);
}

// The bubble leaves m_menuBtnsArray before it is destroyed, so no later walk of the list meets it;
// reset destroys the view removeFromSuperview hands back.
void FirstScreenViewController::removeContinueBubble() {
  if (CustomTrackingButton* bubble = bubbleWithTag(kContinue)) {
    std::erase(m_menuBtnsArray, bubble);
    bubble->removeFromSuperview().reset();
  }
  if (m_continueLabel != nullptr) {
    m_continueLabel->removeFromSuperview().reset();
    m_continueLabel = nullptr;
  }
}

// Centres the row: three bubbles take 3w + 2s, so they start at W/2 − 1.5w − s; two take 2w + 3s.
// For W 375, w 73, s 10.42: 67.58 with Continue, 98.88 without.
double FirstScreenViewController::firstBubbleX(double width) const {
  return m_needDisplayContinue ? width / 2 - 1.5 * m_bubbleWidth - m_spaceBetweenBubbles
                               : width / 2 - m_bubbleWidth - 1.5 * m_spaceBetweenBubbles;
}

// Two bubbles are spread wider, three times the spacing apart.
double FirstScreenViewController::gapBetweenBubbles(size_t count) const {
  return count >= 3 ? m_spaceBetweenBubbles : 3 * m_spaceBetweenBubbles;
}

// Can only switch Continue on; switching it off is left to refreshContinue.
void FirstScreenViewController::addMenuButtonsWidthSuperViewFrame(const ui::Size& size) {
  if (m_manager.canRestoreLastSession() && !m_manager.checkIfSessionIsGoigBeRemoved()) {
    setNeedDisplayContinue(true);
    updateButtonsCount();
  }
  const double gap = gapBetweenBubbles(m_menuBtnsEnumsArray.size());
  double x = firstBubbleX(size.width);

  // The container is made once, centred vertically at half the height with the bubble width as its
  // height; bubbles sit at its top and labels below them.
  if (!m_viewBubblesSplitAnimation) {
    auto container = std::make_unique<ui::View>(ui::Rect{0, size.height / 2, size.width, m_bubbleWidth});
    container->setBackgroundColor(ui::Color::clear());
    m_viewBubblesSplitAnimation = view().addSubview(std::move(container));
    if (m_setNeedFirstTimeAnimation) createRetouchIcon();
  }
  // Later layouts move and widen the container but keep its height.
  m_viewBubblesSplitAnimation->setFrame(
      {0, size.height / 2, size.width, m_viewBubblesSplitAnimation->frame().size.height});

  for (const int kind : m_menuBtnsEnumsArray) {
    if (CustomTrackingButton* bubble = bubbleWithTag(kind)) {
      // While the first-time animation is wanted, an existing bubble stays where it is, but its
      // label is still centred under it.
      if (!m_setNeedFirstTimeAnimation) placeBubble(*bubble, x);
      ui::Label* label = labelForTag(kind);
      const ui::Rect bubbleFrame = bubble->frame();
      label->setFrame({bubbleFrame.midX() - label->frame().size.width / 2, m_bubbleWidth + kLabelGap,
                       label->frame().size.width, label->frame().size.height});
    } else {
      createBubble(kind, x);
    }
    // x advances for every kind, whether the bubble was moved or just made.
    x += m_bubbleWidth + gap;
  }

  // The animation starts only when wanted, not disrupted by a rotation or resize, and with no
  // upper layer made yet; the four labels go transparent first.
  if (m_setNeedFirstTimeAnimation && !m_setDisruptFirstTimeAnimation && !m_viewBubblesSplitAnimationUpperLayer) {
    for (ui::Label* label : {m_importLabel, m_tutorialsLabel, m_infoLabel, m_continueLabel}) {
      if (label) label->setAlpha(0);
    }
    setBubblesSplitAnimation();
  }
}

// x is truncated to whole points and y is 0 in the container. The upper layer is hidden and the
// labels and information button are made visible; the Continue label only while Continue is
// wanted.
void FirstScreenViewController::placeBubble(CustomTrackingButton& bubble, double x) {
  bubble.setFrame({std::trunc(x), 0, m_bubbleWidth, m_bubbleWidth});
  if (m_viewBubblesSplitAnimationUpperLayer) m_viewBubblesSplitAnimationUpperLayer->setHidden(true);
  for (ui::View* shown : {static_cast<ui::View*>(m_importLabel), static_cast<ui::View*>(m_tutorialsLabel),
                          static_cast<ui::View*>(m_infoLabel), static_cast<ui::View*>(m_infoButton)}) {
    if (shown) shown->setAlpha(1);
  }
  if (m_infoButton) m_infoButton->setHidden(false);
  if (m_continueLabel && m_needDisplayContinue) m_continueLabel->setAlpha(1);
}

// During the first-time animation every new bubble starts centred in the container instead of at
// x, e.g. 375 / 2 − 73 / 2 = 151.
CustomTrackingButton* FirstScreenViewController::createBubble(int kind, double x) {
  const BubbleLook& look = lookOf(kind);
  if (m_setNeedFirstTimeAnimation) x = m_viewBubblesSplitAnimation->frame().size.width / 2 - m_bubbleWidth / 2;
  auto bubble = std::make_unique<CustomTrackingButton>(ui::Rect{x, 0, m_bubbleWidth, m_bubbleWidth});
  bubble->addTarget(this, [this](ui::Control& sender) { onMenuBtnPressed(sender.tag()); }, ui::kControlEventTouchUpInside);
  bubble->setDelegate(this);
  bubble->setTag(kind);
  bubble->setBackgroundImage(ui::Image::imageNamed(kActiveBubbleBackground), ui::kControlStateHighlighted);
  bubble->layer().setCornerRadius(m_bubbleWidth / 2);
  bubble->setClipsToBounds(true);
  // Bubbles start hidden; showMainButtonsAndHideAppIcon later unhides them.
  bubble->setHidden(true);
  const ui::ImagePtr background = ui::Image::imageNamed(look.background);
  const ui::ImagePtr image = ui::Image::imageNamed(look.image);
  bubble->setBackgroundImage(background, ui::kControlStateNormal);
  bubble->setBackgroundImage(background, ui::kControlStateDisabled);
  bubble->setImage(image, ui::kControlStateNormal);
  bubble->setImage(image, ui::kControlStateDisabled);
  bubble->setImage(ui::Image::imageNamed(look.activeImage), ui::kControlStateHighlighted);
  // Outside the first-time animation, a new Continue bubble shows at once, as it can appear after
  // the row is already on screen.
  if (kind == kContinue && !m_setNeedFirstTimeAnimation) {
    bubble->setAlpha(1);
    bubble->setHidden(false);
  }
  auto* added = static_cast<CustomTrackingButton*>(m_viewBubblesSplitAnimation->addSubview(std::move(bubble)));

  // createLabelForBtnWithFrame adds the label to the screen's view; it is then moved into the
  // container so it moves with the row.
  ui::Label* label =
      createLabelForBtnWithFrame({x, m_bubbleWidth + kLabelGap, m_bubbleWidth, kLabelHeight}, utf8ChangeCase(localized(look.labelKey), false));
  label = static_cast<ui::Label*>(m_viewBubblesSplitAnimation->addSubview(label->removeFromSuperview()));
  label->setAlpha(1);
  (kind == kAlbums ? m_importLabel : kind == kTutorials ? m_tutorialsLabel : m_continueLabel) = label;

  // Continue goes to the front to match its first place in m_menuBtnsEnumsArray.
  if (kind == kContinue) {
    m_menuBtnsArray.insert(m_menuBtnsArray.begin(), added);
  } else {
    m_menuBtnsArray.push_back(added);
  }
  return added;
}

// Moves only the bubbles that already exist; the gap comes from their count, and the container's
// height is reset because a tablet's bubble width can change.
void FirstScreenViewController::updateMenuButtonsWithSize(const ui::Size& size) {
  if (m_viewBubblesSplitAnimation) m_viewBubblesSplitAnimation->setFrame({0, size.height / 2, size.width, m_bubbleWidth});
  const double gap = gapBetweenBubbles(m_menuBtnsArray.size());
  double x = firstBubbleX(size.width);
  for (CustomTrackingButton* bubble : m_menuBtnsArray) {
    if (!m_setNeedFirstTimeAnimation) {
      placeBubble(*bubble, x);
      // The radius follows the bubble width, which can switch between 97 and 88 on a tablet.
      bubble->layer().setCornerRadius(m_bubbleWidth / 2);
    }
    ui::Label* label = labelForTag(bubble->tag());
    const ui::Size labelSize = label->frame().size;
    label->setFrame({bubble->frame().midX() - labelSize.width / 2, m_bubbleWidth + kLabelGap, labelSize.width,
                     labelSize.height});
    x += m_bubbleWidth + gap;
  }
}

void FirstScreenViewController::showMainButtonsAndHideAppIcon() {
  if (m_viewSplitBubbleRetouchIcon) m_viewSplitBubbleRetouchIcon->setHidden(true);
  for (CustomTrackingButton* bubble : m_menuBtnsArray) bubble->setHidden(false);
}

// Null when that kind has not been made yet or was removed.
CustomTrackingButton* FirstScreenViewController::bubbleWithTag(int tag) const {
  for (CustomTrackingButton* bubble : m_menuBtnsArray) {
    if (bubble->tag() == tag) return bubble;
  }
  return nullptr;
}

// Null for any other tag; changeMenuLabelColor checks for it.
ui::Label* FirstScreenViewController::labelForTag(int tag) const {
  switch (tag) {
    case kAlbums:
      return m_importLabel;
    case kTutorials:
      return m_tutorialsLabel;
    case kInfoTag:
      return m_infoLabel;
    case kContinue:
      return m_continueLabel;
    default:
      return nullptr;
  }
}

// Converts the bubble's own origin into the coordinates of the screen view's superview; an empty
// rect before the first layout has made Albums.
ui::Rect FirstScreenViewController::getRectForPopover() {
  const CustomTrackingButton* albums = bubbleWithTag(kAlbums);
  if (!albums) return {};
  const ui::Point origin = albums->convertPoint({0, 0}, view().superview());
  return {origin, albums->frame().size};
}

// The font comes from the current language, and Cyrillic languages get title case. The label ends
// with exactly the requested frame and the font sizeLabel chose; the view owns it and a raw
// pointer is returned.
ui::Label* FirstScreenViewController::createLabelForBtnWithFrame(const ui::Rect& frame, const std::string& title) {
  const LanguageLook look = LanguageLook::current();
  auto label = std::make_unique<ui::Label>(frame);
  if (auto font = ui::Font::fontWithName(look.fontName(), kLabelFontSize)) label->setFont(*font);
  label->setText(look.cyrillic ? look.titleCase(title) : title);
  label->setTextColor(ui::Color::white());
  label->setNumberOfLines(1);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->sizeToFit();
  label->setFrame({frame.origin, {frame.size.width, label->frame().size.height}});
  sizeLabel(*label, frame);
  label->setNumberOfLines(1);
  label->sizeToFit();
  label->setFrame(frame);
  return static_cast<ui::Label*>(view().addSubview(std::move(label)));
}

// With a 15-high rect, sizes 11, 10 and down are tried and the first whose wrapped text is 15 high
// or less stays; if none fits, 6 stays.
void FirstScreenViewController::sizeLabel(ui::Label& label, const ui::Rect& rect) {
  label.setFrame(rect);
  ui::TextStyle wrapped;
  wrapped.numberOfLines = 0;
  wrapped.lineBreakMode = ui::LineBreakMode::WordWrap;
  for (double size = kLabelFontSize; size >= kSmallestLabelFontSize; --size) {
    label.setFont(label.font().withSize(size));
    wrapped.font = label.font();
    // The wrap width is the label's bounds width, which the setFrame above made the rect's width.
    const ui::TextLayout layout({label.text(), {}, 0}, wrapped, label.bounds().size.width);
    if (layout.size().height <= rect.size.height) return;
  }
}

// The except button stays as it is, so a tracked button is not disabled along with the others.
void FirstScreenViewController::setControlsEnabled(bool enabled, const ui::View* except) {
  for (CustomTrackingButton* bubble : m_menuBtnsArray) {
    if (bubble != except) bubble->setEnabled(enabled);
  }
  if (m_infoButton && m_infoButton != except) m_infoButton->setEnabled(enabled);
}

// Not tracked: the information label returns to its own colour and the bubble labels to white.
void FirstScreenViewController::changeMenuLabelColor(int tag, bool active) {
  ui::Label* label = labelForTag(tag);
  if (!label) return;
  label->setTextColor(active ? kActiveLabelColour : tag == kInfoTag ? kInfoLabelColour : ui::Color::white());
}

// Disables all other buttons so only one can be pressed at a time.
void FirstScreenViewController::customBtnBeginTracking(CustomTrackingButton& button) {
  setControlsEnabled(false, &button);
  changeMenuLabelColor(button.tag(), true);
}

// While the touch is outside the button, its label shows the resting colour.
void FirstScreenViewController::customBtnContinueTracking(CustomTrackingButton& button, bool outSideControl) {
  changeMenuLabelColor(button.tag(), !outSideControl);
}

// Re-enables every button, including the tracked one, and resets its label.
void FirstScreenViewController::customBtnEndTracking(CustomTrackingButton& button) {
  setControlsEnabled(true, nullptr);
  changeMenuLabelColor(button.tag(), false);
}

// Unknown tags are ignored.
void FirstScreenViewController::onMenuBtnPressed(int tag) {
  switch (tag) {
    case kAlbums:
      m_manager.loadImageFromGallery();
      break;
    case kTutorials:
      onHelpButtonPressed();
      break;
    case kInfoTag:
      onInfoButtonPressed();
      break;
    case kContinue:
      m_manager.continueLastSession();
      break;
    default:
      break;
  }
}

// The welcome screen gets no title and no bar. With a title, phones get a Done button that
// dismisses the stack, and tablets present it as a form sheet.
bool FirstScreenViewController::presentHelpScreen(std::unique_ptr<ui::ViewController> screen, const char* titleKey) {
  // One modal stack at a time; the help screens are not part of every build.
  if (!screen || presentedViewController()) return false;
  const bool welcome = titleKey == nullptr;
  if (!welcome) {
    screen->setTitle(screenTitle(titleKey));
    if (!isPad()) {
      screen->navigationItem().rightBarButtonItem =
          std::make_shared<ui::BarButtonItem>("Done", [this] { DismissHelpController(); });
    }
  }
  auto stack = std::make_unique<ui::NavigationController>(std::move(screen));
  if (welcome) stack->setNavigationBarHidden(true);
  if (isPad()) stack->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  presentViewController(std::move(stack), true);
  return true;
}

// The result is ignored, so a press while another screen is presented does nothing.
void FirstScreenViewController::onInfoButtonPressed() { presentHelpScreen(m_helpScreens.createInfoScreen(*this), "Info"); }

void FirstScreenViewController::onHelpButtonPressed() {
  presentHelpScreen(m_helpScreens.createTutorialsList(), "Tutorials");
}

// Returns presentHelpScreen's result, which is false when no welcome screen is made.
bool FirstScreenViewController::showWelcomeScreen() {
  return presentHelpScreen(m_helpScreens.createWelcomeScreen(), nullptr);
}

// Dismisses whatever this controller presented, with animation; the phone's Done button calls it.
void FirstScreenViewController::DismissHelpController() { dismissViewController(true); }
