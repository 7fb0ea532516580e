// The sub-tool strip's three layouts, its rotation and its presses.
#include "Retouch/UIMenu/SubMenu/SubMenuScrollView.h"

#include <algorithm>
#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsSubMenuData.h"

namespace {

// Titles of sub-tools the engine has no tool for.
constexpr const char* KSubMenuRedEyeTitle = "Red Eye";
// The tablet and the landscape phone strips disable the Red Eye button; only the tablet also
// disables Smudge. This is done by matching the title text exactly.
constexpr const char* KSubMenuSmudgeTitle = "Smudge";
// The tablet's separators between the buttons.
constexpr double KSubMenuSeparatorAlpha = 0.15;
// The tablet fills the strip with up to this many buttons; the phone's strips show this many.
constexpr int KSubMenuButtonsAcross = 5;
// In phone landscape, strips with up to this many buttons share half the main-menu width; larger
// strips use fifths of the long side.
constexpr int KSubMenuPhoneLandscapeFewButtons = 3;
// The landscape spacing is used only when the strip is first built; relayout uses
// KRelayoutSpacing.
constexpr float KSubMenuLandscapeSpacing = 5;

ui::Size subMenuParentSize() { return RootMenu::rootMenu().getParentViewFrame().size; }

double subMenuMainMenuWidth() { return RootMenu::rootMenu().getMainMenuBtnsFrame().width; }

// Each separator is 1 point wide and as tall as its button. It ignores touches, so presses still
// reach the button, and its autoresizing mask keeps it on its edge.
void addSubMenuSeparator(ui::View& button, double x, unsigned autoresizing) {
  auto separator = std::make_unique<ui::View>(ui::Rect{x, 0, 1, button.frame().size.height});
  separator->setBackgroundColor(ui::Color::black().withAlpha(KSubMenuSeparatorAlpha));
  separator->setAutoresizingMask(autoresizing);
  separator->setUserInteractionEnabled(false);
  button.addSubview(std::move(separator));
}

}  // namespace

// The layout depends on the device first; the portrait flag matters only on phones.
SubMenuScrollView::SubMenuScrollView(const ui::Rect& frame, int tool, bool portrait) : ui::ScrollView(frame) {
  if (menuscreen::isTablet()) {
    createiPadSubMenuPanelWithTool(tool);
  } else if (portrait) {
    createiPhonePortraitSubMenuWithTool(tool);
  } else {
    createiPhoneLandscapeSubMenuWithTool(tool);
  }
  // Content wider than the strip switches the indicators to white and sets m_reloadFlag, so the
  // first layout pass flashes them once.
  if (contentSize().width > frame.size.width) {
    setIndicatorStyle(ui::ScrollViewIndicatorStyle::White);
    m_reloadFlag = true;
  }
}

std::unique_ptr<CustomTitleIconButton> SubMenuScrollView::createButtonWithFrame(const ui::Rect& frame,
                                                                                const std::string& icon,
                                                                                const std::string& activeIcon,
                                                                                const std::string& title, int space) {
  auto button = std::make_unique<CustomTitleIconButton>(frame, title, icon, activeIcon);
  button->centerImageAndTitle(static_cast<float>(space));
  const double size = menuscreen::isTablet() ? KPadTitleFontSize : KPhoneTitleFontSize;
  // Uses the system font at the same size when the named font cannot be loaded.
  button->titleLabel().setFont(ui::Font::fontWithName(KTitleFontName, size).value_or(ui::Font::systemFont(size)));
  button->setBackgroundColor(ui::Color::clear());
  return button;
}

// Builds one button for each normal image. The button's tag is its index, x is truncated to whole
// points, and extra gets each added button with its index for per-layout additions.
template <typename Extra>
void SubMenuScrollView::addButtons(const ToolsSubMenuDescription& description, double buttonWidth, double startX,
                                   Extra extra) {
  const double height = bounds().size.height;
  double x = startX;
  for (size_t i = 0; i < description.normalImages.size(); ++i) {
    const std::string& icon = description.normalImages[i];
    // Missing active images fall back to the normal icon and missing titles become empty. For
    // example, 3 normal images with 2 active images give the third button its normal icon in every
    // state.
    const std::string& activeIcon = i < description.activeImages.size() ? description.activeImages[i] : icon;
    const std::string title = i < description.titles.size() ? description.titles[i] : std::string();
    std::unique_ptr<CustomTitleIconButton> button =
        createButtonWithFrame({std::trunc(x), 0, buttonWidth, height}, icon, activeIcon, title, 0);
    const ui::ImagePtr active = ui::Image::imageNamed(activeIcon);
    button->setImage(ui::Image::imageNamed(icon), ui::kControlStateNormal);
    button->setImage(active, ui::kControlStateHighlighted);
    button->setImage(active, ui::kControlStateSelected);
    button->setTag(static_cast<int>(i));
    auto* added = static_cast<CustomTitleIconButton*>(addSubview(std::move(button)));
    // The press goes through onSubMenuScrollViewBtnPressed, which lights the button and notifies
    // the delegate.
    added->addTarget(this, [this](ui::Control& sender) { onSubMenuScrollViewBtnPressed(sender); },
                     ui::kControlEventTouchUpInside);
    extra(*added, i);
    x += buttonWidth;
  }
}

void SubMenuScrollView::finishBuilding(double contentWidth) {
  setContentSize({contentWidth, bounds().size.height});
  // Replaces the tool tag set at the start of each builder, so a finished strip is found by
  // KBuiltTag rather than by its tool.
  setTag(KBuiltTag);
}

void SubMenuScrollView::createiPadSubMenuPanelWithTool(int tool) {
  setTag(tool);
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  const std::optional<ToolsSubMenuDescription> description = ToolsSubMenuData(tool).getArrayWithButtonsDescription();
  const size_t n = description ? description->normalImages.size() : 0;
  // A missing or empty description leaves a strip with zero-width content and no buttons.
  if (n == 0) return finishBuilding(0);

  const ui::Size parent = subMenuParentSize();
  const bool many = n >= KSubMenuButtonsAcross;
  const double mainMenuWidth = subMenuMainMenuWidth();
  // Five or more buttons each take a fifth of the parent's shorter side; on a 768 × 1024 parent
  // that is 153.6. Fewer buttons split the main-menu width, so 600 / 3 = 200.
  const double buttonWidth = many ? (parent.width < parent.height ? parent.width : parent.height) / KSubMenuButtonsAcross
                                  : mainMenuWidth / static_cast<double>(n);
  addButtons(*description, buttonWidth, 0, [](CustomTitleIconButton& button, size_t index) {
    const std::string title = button.titleForState(ui::kControlStateNormal);
    if (title == KSubMenuRedEyeTitle || title == KSubMenuSmudgeTitle) button.setEnabled(false);
    // Every button gets a separator on its right edge; only the first also gets one on its left,
    // so separators appear between buttons and at both ends.
    addSubMenuSeparator(button, button.frame().size.width - 1, ui::kAutoresizingFlexibleLeftMargin);
    if (index == 0) addSubMenuSeparator(button, 0, ui::kAutoresizingFlexibleRightMargin);
  });
  const double contentWidth = static_cast<double>(n) * buttonWidth;
  if (!many) {
    // A short strip is centred by its main-menu width: a 768-wide strip with a 600-wide menu gets
    // an inset of 84.
    showContentFromLeftInset((bounds().size.width - mainMenuWidth) / 2);
  } else if (parent.width >= parent.height && contentWidth < parent.width) {
    showContentFromLeftInset((parent.width - contentWidth) / 2);
  }
  finishBuilding(contentWidth);
}

void SubMenuScrollView::showContentFromLeftInset(double inset) {
  setContentInset({0, inset, 0, 0});
  // The inset centres the buttons only when the content starts at it: a scroll view keeps its
  // offset when the inset changes.
  setContentOffset({-inset, 0});
}

void SubMenuScrollView::createiPhonePortraitSubMenuWithTool(int tool) {
  setTag(tool);
  const std::optional<ToolsSubMenuDescription> description = ToolsSubMenuData(tool).getArrayWithButtonsDescription();
  const size_t n = description ? description->normalImages.size() : 0;
  // The count is kept for updateiPhoneSubMenuPanelForOrientation, which lays the buttons out again
  // from it.
  m_subMenuItemsCount = static_cast<int32_t>(n);
  if (n == 0) return finishBuilding(0);

  const double buttonWidth =
      getSmallScreenSideWidth(true) / static_cast<double>(std::min<size_t>(n, KSubMenuButtonsAcross));
  addButtons(*description, buttonWidth, 0, [](CustomTitleIconButton&, size_t) {});
  finishBuilding(static_cast<double>(n) * buttonWidth);
}

void SubMenuScrollView::createiPhoneLandscapeSubMenuWithTool(int tool) {
  setTag(tool);
  const std::optional<ToolsSubMenuDescription> description = ToolsSubMenuData(tool).getArrayWithButtonsDescription();
  const size_t n = description ? description->normalImages.size() : 0;
  m_subMenuItemsCount = static_cast<int32_t>(n);
  if (n == 0) return finishBuilding(0);

  const double longSide = getSmallScreenSideWidth(false);
  // More than three buttons take fifths of the long side; three or fewer split half the main-menu
  // width.
  const double buttonWidth = n > KSubMenuPhoneLandscapeFewButtons ? longSide / KSubMenuButtonsAcross
                                                                  : subMenuMainMenuWidth() / 2 / static_cast<double>(n);
  const double contentWidth = static_cast<double>(n) * buttonWidth;
  // Content narrower than the long side is centred. For example, a 667 side with 4 buttons of
  // 133.4 gives content 533.6 and a start of 66.7.
  const double startX = contentWidth > longSide ? 0 : (longSide - contentWidth) / 2;
  addButtons(*description, buttonWidth, startX, [](CustomTitleIconButton& button, size_t) {
    if (button.titleForState(ui::kControlStateNormal) == KSubMenuRedEyeTitle) button.setEnabled(false);
    button.setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    button.alignImgAndTxtinOneLineVerticallyWithSpacing(KSubMenuLandscapeSpacing);
  });
  finishBuilding(contentWidth);
}

void SubMenuScrollView::updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation orientation) {
  if (menuscreen::isTablet()) {
    updateiPadSubMenuForInterFaceOrientation(orientation);
  } else {
    updateiPhoneSubMenuPanelForOrientation(orientation);
  }
}

void SubMenuScrollView::updateiPadSubMenuForInterFaceOrientation(ui::InterfaceOrientation orientation) {
  const double contentWidth = contentSize().width;
  const ui::Size parent = subMenuParentSize();
  const double larger = std::max(parent.width, parent.height), smaller = std::min(parent.width, parent.height);
  double inset = 0;
  if (ui::isLandscape(orientation)) {
    // In landscape the inset centres content in the larger side; content wider than that side
    // starts at 0.
    inset = contentWidth > larger ? 0 : (larger - contentWidth) / 2;
  } else {
    // In portrait the inset centres content in the smaller side.
    inset = contentWidth < smaller ? (smaller - contentWidth) / 2 : 0;
  }
  showContentFromLeftInset(std::trunc(inset));
}

void SubMenuScrollView::updateiPhoneSubMenuPanelForOrientation(ui::InterfaceOrientation orientation) {
  if (menuscreen::isTablet()) return;
  const int n = m_subMenuItemsCount;
  const bool landscape = ui::isLandscape(orientation);
  double buttonWidth = 0, x = 0, stripWidth = 0;
  if (landscape) {
    stripWidth = getSmallScreenSideWidth(false);
    buttonWidth = n > KSubMenuPhoneLandscapeFewButtons ? stripWidth / KSubMenuButtonsAcross
                                                       : (n > 0 ? subMenuMainMenuWidth() / 2 / n : 0);
    // The start x is truncated, matching the builders' centring but in whole points.
    x = n * buttonWidth > stripWidth ? 0 : std::trunc((stripWidth - n * buttonWidth) / 2);
  } else {
    stripWidth = getSmallScreenSideWidth(true);
    buttonWidth = n > KSubMenuButtonsAcross ? stripWidth / KSubMenuButtonsAcross : (n > 0 ? stripWidth / n : 0);
  }
  // Without a superview, the strip keeps its own height.
  const double height = superview() ? superview()->bounds().size.height - RootMenu::rootMenu().getMainMenuBtnsFrame().height
                                    : bounds().size.height;
  setFrame({0, 0, stripWidth, height});
  // A centred strip (x at least 1) gets content exactly as wide as itself, so it does not scroll;
  // otherwise the content is the buttons' total width.
  setContentSize(x >= 1 ? ui::Size{stripWidth, height} : ui::Size{n * buttonWidth, height});
  for (const auto& subview : subviews()) {
    auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
    if (!button) continue;
    // Buttons are placed in subview order; separators belong to the buttons, so this loop skips
    // them.
    button->setFrame({x, 0, buttonWidth, height});
    if (landscape) {
      button->alignImgAndTxtinOneLineVerticallyWithSpacing(KRelayoutSpacing);
    } else {
      button->centerImageAndTitle(KRelayoutSpacing);
    }
    // Truncating at each step keeps every button on a whole-point x.
    x = std::trunc(x + buttonWidth);
  }
}

void SubMenuScrollView::onSubMenuScrollViewBtnPressed(ui::Control& button) {
  auto* pressed = dynamic_cast<CustomTitleIconButton*>(&button);
  if (!pressed) return;
  // The button is lit before the delegate is called, so the delegate sees it active.
  pressed->setButtonState(CustomButton::kStateActive);
  // With no delegate, a press only changes the button's state.
  if (m_subMenuScrollViewDelegate) m_subMenuScrollViewDelegate->onSubMenuButtonPressed(*pressed);
}

void SubMenuScrollView::setNormalStateForAllButtons() {
  for (const auto& subview : subviews()) {
    if (auto* button = dynamic_cast<CustomButton*>(subview.get())) button->setButtonState(CustomButton::kStateNormal);
  }
}

float SubMenuScrollView::getSmallScreenSideWidth(bool smaller) {
  return static_cast<float>(menuscreen::smallScreenSideWidth(smaller));
}

void SubMenuScrollView::layoutSubviews() {
  ui::ScrollView::layoutSubviews();
  // The flag is cleared before flashing, so the indicators flash only once for each strip built
  // with overflowing content.
  if (!m_reloadFlag) return;
  m_reloadFlag = false;
  flashScrollIndicators();
}
