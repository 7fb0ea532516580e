// The top toolbar: its buttons, their wiring to the delegate, and its layouts across sizes.
#include "Retouch/Sources/Controls/TopToolBarView.h"

#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// Point size of the button titles; it is applied only when Roboto-Light loads.
constexpr double kTopToolBarTitleFontSize = 10;
constexpr double kTopToolBarHomeTitleInset = 10;
// The shorter side of the root menu frame is divided by these counts to give each button's width.
// For example, 375 / 5 = 75 for the application bar.
constexpr int kTopToolBarApplicationButtons = 5;
constexpr int kTopToolBarExtensionButtons = 3;

// The device profile is checked on every call rather than cached.
bool topToolBarOnTablet() { return SysInfo::sharedInfo().deviceProfile().isPad(); }

}  // namespace

TopToolBarView::TopToolBarView(const ui::Rect& frame, int toolbarType, const ui::Rect& rootViewFrame)
    : ui::View(frame), m_rootMenuFrame(rootViewFrame), m_toolbarType(toolbarType) {
  // The buttons are built before observers are added, so a notification never finds the bar
  // half-built.
  createMainTopToolBarWithFrame(frame);
  observeInfoPanel();
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
}

TopToolBarView::TopToolBarView(const ui::Rect& frame, const ui::Rect& rootViewFrame, TabletLayout)
    : ui::View(frame), m_rootMenuFrame(rootViewFrame), m_toolbarType(kTabletToolbarType) {
  createiPadTopToolBarWithFrame(frame);
  observeInfoPanel();
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
}

std::unique_ptr<TopToolBarView> TopToolBarView::makeTabletLayout(const ui::Rect& frame, const ui::Rect& rootViewFrame) {
  // Uses new because the tag constructor is private and std::make_unique cannot reach it.
  return std::unique_ptr<TopToolBarView>(new TopToolBarView(frame, rootViewFrame, TabletLayout{}));
}

// Removes every observer that observeInfoPanel registered, because their lambdas capture this.
TopToolBarView::~TopToolBarView() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void TopToolBarView::observeInfoPanel() {
  platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
  centre.addObserver(this, InfoPanel::kBecomeVisibleNotification, [this](const platform::Notification&) { infoViewBecomeVisible(); });
  centre.addObserver(this, InfoPanel::kBecomeUnvisibleNotification, [this](const platform::Notification&) { infoViewBecomeUnvisible(); });
}

std::unique_ptr<CustomButton> TopToolBarView::createHorizontalButtonWithFrame(const ui::Rect& frame, const std::string& icon,
                                                                              const std::string& activeIcon,
                                                                              const std::string& title) {
  auto button = std::make_unique<CustomButton>(frame, title, icon, activeIcon);
  // Sets the highlighted image again after construction, so the active icon shows while a button
  // is held.
  button->setImage(ui::Image::imageNamed(activeIcon), ui::kControlStateHighlighted);
  // If the font cannot be loaded, the button keeps its default title font.
  if (auto font = ui::Font::fontWithName("Roboto-Light", kTopToolBarTitleFontSize)) button->titleLabel().setFont(*font);
  button->setBackgroundColor(ui::Color::clear());
  return button;
}

void TopToolBarView::wireButton(ui::Control& button, unsigned pressEvents, unsigned releaseEvents) {
  // The press target is always added; the release target is added only when a release mask is
  // given.
  button.addTarget(this, [this](ui::Control& sender) { onToolBarBtnPressed(sender); }, pressEvents);
  if (releaseEvents != 0) button.addTarget(this, [this](ui::Control& sender) { onToolBarBtnReleased(sender); }, releaseEvents);
}

void TopToolBarView::createMainTopToolBarWithFrame(const ui::Rect& frame) {
  const bool extension = isExtensionBuild();
  const int count = extension ? kTopToolBarExtensionButtons : kTopToolBarApplicationButtons;
  const double width = frame.size.width, height = frame.size.height;
  // Every button is a square-ish cell this wide. With a 375×667 root menu, the application bar
  // gets 375 / 5 = 75 and the extension bar gets 375 / 3 = 125.
  const double side = std::min(m_rootMenuFrame.size.width, m_rootMenuFrame.size.height) / count;
  const unsigned upInside = ui::kControlEventTouchUpInside;
  const unsigned lifted = ui::kControlEventTouchUpInside | ui::kControlEventTouchUpOutside;

  struct ButtonSpec {
    int tag;
    const char* icon;
    const char* activeIcon;
    double x;
    unsigned press, release;
    bool enabled;
  };
  std::vector<ButtonSpec> specs;
  if (extension) {
    // Centres the three buttons. With a 375-wide bar and side 125, x is 0.
    const double x = (width - 3 * side) / 2;
    specs = {{kUndoTag, "undo_quick_normal", "undo_quick_active", x, ui::kControlEventTouchDown, lifted, false},
             {kRedoTag, "redo_quick_normal", "redo_quick_active", x + side, ui::kControlEventTouchDown, lifted, false},
             {kOriginalTag, "original_quick_normal", "original_quick_active", x + 2 * side, ui::kControlEventTouchDown, lifted, true}};
  } else {
    // Home sits at the left and the other four pack against the right edge. With width 375 and
    // side 75, Undo is at 75, Redo at 150, Original at 225 and Export at 300.
    specs = {{kHomeTag, "home_quick_normal", "home_quick_active", 0, upInside, 0, true},
             {kUndoTag, "undo_quick_normal", "undo_quick_active", width - 4 * side, upInside, 0, false},
             {kRedoTag, "redo_quick_normal", "redo_quick_active", width - 3 * side, upInside, 0, false},
             {kOriginalTag, "original_quick_normal", "original_quick_active", width - 2 * side, ui::kControlEventTouchDown, lifted, true},
             {kExportTag, "export_quick_normal", "export_quick_active", width - side, upInside, 0, true}};
  }
  for (const ButtonSpec& spec : specs) {
    // Every title is a single space, so each button shows only its icon.
    std::unique_ptr<CustomButton> button = createHorizontalButtonWithFrame({spec.x, 0, side, height}, spec.icon, spec.activeIcon, " ");
    button->setTag(spec.tag);
    button->setEnabled(spec.enabled);
    wireButton(*button, spec.press, spec.release);
    if (spec.tag == kHomeTag) {
      button->setTitleEdgeInsets({0, kTopToolBarHomeTitleInset, 0, 0});
      button->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    }
    // Only the application's Undo gets a long press, and it is reported through onUndoLongPress.
    if (spec.tag == kUndoTag && !extension)
      button->addGestureRecognizer(std::make_unique<ui::LongPressGestureRecognizer>(
          [this](ui::GestureRecognizer& recognizer) { onUndoLongPress(recognizer); }));
    addSubview(std::move(button));
    // This counts each button created; the resizing methods divide by it. The tablet constructor
    // never increments it, so it stays 0 there.
    ++m_buttonsCount;
  }
}

void TopToolBarView::onToolBarBtnPressed(ui::View& button) {
  // The notification is posted before anything else and whatever the delegate is, with the toolbar
  // as its object.
  platform::NotificationCenter::defaultCenter().post(kButtonPressedNotification, this);
  if (topToolBarOnTablet()) {
    RootMenu::rootMenu().hideSettingsPanelIfVisible();
    if (m_delegate == nullptr) return;
    // On a tablet, Changes and Export open the history through a separate delegate call, and every
    // other button is reported as a plain press.
    if (button.tag() == kChangesTag || button.tag() == kExportTag) {
      m_delegate->onActionHistoryOpen(button);
    } else {
      m_delegate->onTopMainToolbarBtnPressed(button);
    }
    return;
  }
  // On a phone, every CustomButton is returned to its normal state before the press is reported.
  resetButtonsActiveState();
  if (m_delegate != nullptr) m_delegate->onTopMainToolbarBtnPressed(button);
}

void TopToolBarView::onToolBarBtnReleased(ui::View& button) {
  if (m_delegate != nullptr) m_delegate->onTopMainToolbarBtnReleased(button);
}

void TopToolBarView::onUndoLongPress(ui::GestureRecognizer& recognizer) {
  // Reports only when the recogniser reaches Began, so the delegate hears once per long press and
  // not on each later state change.
  if (recognizer.state() == ui::GestureState::Began && m_delegate != nullptr) m_delegate->onTopMainToolBarLongPressed(recognizer);
}

void TopToolBarView::onToolBarUndoBtnPressed(ui::View& senderView) {
  platform::NotificationCenter::defaultCenter().post(kButtonPressedNotification, this);
  // This is the same as onToolBarBtnPressed but without routing Changes and Export, so the
  // delegate always receives a plain press.
  if (topToolBarOnTablet()) {
    RootMenu::rootMenu().hideSettingsPanelIfVisible();
  } else {
    resetButtonsActiveState();
  }
  if (m_delegate != nullptr) m_delegate->onTopMainToolbarBtnPressed(senderView);
}

bool TopToolBarView::performKeyCommand(ui::KeyCommand command) {
  int tag = 0;
  if (command == ui::KeyCommand::Undo) tag = kUndoTag;
  if (command == ui::KeyCommand::Redo) tag = kRedoTag;
  // dynamic_cast yields null if the tagged view is not a Control, and commands other than Undo and
  // Redo leave tag at 0; both cases return false.
  auto* button = tag != 0 ? dynamic_cast<ui::Control*>(viewWithTag(tag)) : nullptr;
  // A hidden or disabled button ignores the key. While drawing is in progress the bar does not
  // take touches, per the header.
  if (button == nullptr || button->isHidden() || !button->isEnabled()) return false;
  // The press and its release, whichever of them the button acts on.
  button->sendActionsForControlEvents(ui::kControlEventTouchDown | ui::kControlEventTouchUpInside);
  // Returns true once the actions have been sent, whether or not a delegate handled them.
  return true;
}

void TopToolBarView::setEnabledForTag(int tag, bool enabled) {
  // Does nothing if no view has the tag or if that view is not a Control.
  if (auto* control = dynamic_cast<ui::Control*>(viewWithTag(tag))) control->setEnabled(enabled);
}

void TopToolBarView::setUndoEnabled(bool enabled) { setEnabledForTag(kUndoTag, enabled); }

void TopToolBarView::setRedoEnabled(bool enabled) { setEnabledForTag(kRedoTag, enabled); }

void TopToolBarView::resetButtonsActiveState() {
  // On a tablet, only the right-hand group's buttons are reset; on a phone, the bar's own direct
  // subviews are reset.
  ui::View* holder = topToolBarOnTablet() ? m_rightControlsContentView : this;
  if (holder == nullptr) return;
  // Only CustomButtons have a state to reset, so other views are skipped.
  for (const auto& subview : holder->subviews())
    if (auto* button = dynamic_cast<CustomButton*>(subview.get())) button->setButtonState(CustomButton::kStateNormal);
}

void TopToolBarView::updateToolBarToFitSize(const ui::Size& size) {
  // Acts only on types 3 and 4, and only when some buttons were counted, which also avoids
  // dividing by zero.
  if ((m_toolbarType != kPhoneToolbarType && m_toolbarType != kTabletToolbarType) || m_buttonsCount == 0) return;
  double x = 0;
  for (const auto& subview : subviews()) {
    if (dynamic_cast<CustomButton*>(subview.get()) == nullptr) continue;
    // Each CustomButton gets an equal share, left to right in subview order, and keeps its height.
    // For example, 375 / 5 = 75, at x 0, 75, 150, 225 and 300.
    const double width = size.width / m_buttonsCount;
    subview->setFrame({x, 0, width, subview->frame().size.height});
    x += width;
  }
}

void TopToolBarView::updateButtonsPositioningForOrientation(ui::InterfaceOrientation orientation) {
  if (m_buttonsCount == 0) return;
  if (m_toolbarType == kPhoneToolbarType) {
    // Uses the root menu's parent view's shorter side at the time of the call. The height is taken
    // from the bar itself, not from each button.
    const double width = getScreenSideWidth(true) / m_buttonsCount;
    double x = 0;
    for (const auto& subview : subviews()) {
      if (dynamic_cast<CustomButton*>(subview.get()) == nullptr) continue;
      subview->setFrame({x, 0, width, frame().size.height});
      x += width;
    }
  } else if (m_toolbarType == kTabletToolbarType) {
    // On a tablet, the shorter side of the root menu frame stored at construction sets each width.
    const double width = getSmallScreenSideWidth() / m_buttonsCount;
    // In landscape, the leftover width is spread over count + 1 equal gaps. For a 768×1024 root
    // with 5 buttons, the width is 153.6 and the gap is (1024 − 768) / 6 ≈ 42.7, which is also the
    // first x. In portrait the gap is 0.
    const double gap = ui::isLandscape(orientation) ? (getBigScreenSideWidth() - width * m_buttonsCount) / (m_buttonsCount + 1) : 0;
    double x = gap;
    for (const auto& subview : subviews()) {
      if (dynamic_cast<CustomButton*>(subview.get()) == nullptr) continue;
      subview->setFrame({x, 0, width, subview->frame().size.height});
      x += gap + width;
    }
  }
}

float TopToolBarView::getSmallScreenSideWidth() const {
  // Reads the frame given at construction, so it does not follow later size changes.
  return static_cast<float>(std::min(m_rootMenuFrame.size.width, m_rootMenuFrame.size.height));
}

float TopToolBarView::getBigScreenSideWidth() const {
  return static_cast<float>(std::max(m_rootMenuFrame.size.width, m_rootMenuFrame.size.height));
}

float TopToolBarView::getScreenSideWidth(bool portrait) {
  // Unlike the getters above, this reads the root menu's parent view at call time.
  const ui::Size parent = RootMenu::rootMenu().getParentViewFrame().size;
  return static_cast<float>(portrait ? std::min(parent.width, parent.height) : std::max(parent.width, parent.height));
}

bool TopToolBarView::isPortraitOrientation() {
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;
  // The comparison is strict, so a square screen counts as not portrait.
  return screen.width < screen.height;
}

CustomButton* TopToolBarView::getExportBtnView() {
  // The extension bar has no Export button.
  if (isExtensionBuild()) return nullptr;
  // Only direct subviews are searched, and the first CustomButton tagged Export is returned.
  for (const auto& subview : subviews())
    if (auto* button = dynamic_cast<CustomButton*>(subview.get()); button != nullptr && button->tag() == kExportTag) return button;
  return nullptr;
}

void TopToolBarView::handleFirstApplyPressed() {
  if (isExtensionBuild()) return;
  // Looks in the right-hand group on a tablet and in the bar itself otherwise; a missing group
  // means nothing is enabled.
  ui::View* holder = topToolBarOnTablet() ? m_rightControlsContentView : this;
  if (holder == nullptr) return;
  for (const auto& subview : holder->subviews()) {
    auto* control = dynamic_cast<ui::Control*>(subview.get());
    // Only Changes and Original are enabled; other controls are left as they are.
    if (control != nullptr && (control->tag() == kChangesTag || control->tag() == kOriginalTag)) control->setEnabled(true);
  }
}
