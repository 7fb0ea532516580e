// The main tool buttons: making them per device, laying them out, and a person's choice.
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"

#include <algorithm>
#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/UIMenu/BottomContainer/MainMenuScrollView.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenuDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/TextLayout.h"

namespace {

// Each button's image names are built from the base name: the bare name, plus _normal.png or
// _active.png. Its title is looked up in the main bundle by the key.
struct ToolsMenuButtonSpec {
  const char* imageBaseName;
  const char* titleKey;
};

// In tag order; the choices are not in tag order (see choiceForTag).
constexpr ToolsMenuButtonSpec kToolsMenuButtons[] = {
    {"menu_remove_objects_eraser", "Object Removal_short"},
    {"menu_quick_fixes_aid", "Quick Repair"},
    {"menu_lines_quick", "Line Removal_short"},
    {"menu_clone_simple", "Clone Stamp"},
};
// There are four entries, matching the layouts that divide the panel width by 4.
constexpr size_t kToolsMenuButtonCount = std::size(kToolsMenuButtons);
// Kept with the titles for measuring; no button shows it.
constexpr const char* kToolsMenuBrushesTitle = "Brushes";

ui::Color toolsMenuTitleColor() { return ui::Color::rgb(196, 203, 222, 0.42); }
ui::Color toolsMenuChosenTitleColor() { return ui::Color::rgb(0, 199, 140); }

// sizeLabel stops at this floor and returns it without testing whether the title fits.
constexpr int kToolsMenuSmallestFontSize = 4;
// Cyrillic titles get a larger ceiling (9 points against 7), chosen in maxTitleFontSize.
constexpr int kToolsMenuCyrillicMaxFontSize = 9;
constexpr int kToolsMenuLatinMaxFontSize = 7;
// The menu's view height when it is shown on its own (show / hide).
constexpr double kToolsMenuShownHeight = 64;
// show and hide use this height instead of 64 when SysInfo reports a 5.5-inch display.
constexpr double kToolsMenuShownHeight5_5Inch = 48;

// If the language look's font name does not load, the system font of the same size is used.
ui::Font toolsMenuTitleFont(int size) {
  const std::optional<ui::Font> font = ui::Font::fontWithName(LanguageLook::current().fontName(), size);
  return font ? *font : ui::Font::systemFont(size);
}

// The titles as the buttons show them, in the language look's case.
std::vector<std::string> toolsMenuShownTitles(const std::vector<std::string>& titles) {
  // The font is measured on the same case the buttons show, because makeToolButton also applies
  // titleCase.
  std::vector<std::string> shown;
  for (const std::string& title : titles) shown.push_back(LanguageLook::current().titleCase(title));
  return shown;
}

// The label's text is laid out word-wrapped with no line limit at the label's width, and only the
// height is compared. A title fits when its wrapped lines stack no taller than the label.
bool toolsMenuTitleFits(const ui::Label& label, int size) {
  ui::TextStyle style;
  style.font = label.font().withSize(size);
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  style.numberOfLines = 0;
  ui::AttributedText text;
  text.text = label.text();
  const ui::TextLayout layout(text, style, label.bounds().size.width);
  return layout.size().height <= label.bounds().size.height;
}

}  // namespace

// The menu's view owns the scroll view. The raw pointer is kept together with a weak lifetime so
// the destructor can tell whether the view tree has already destroyed it.
ToolsMenu::ToolsMenu(ui::View* rootView, ToolsMenuDelegate* delegate, const ui::Rect& frame)
    : CustomMenu(rootView), m_delegate(delegate) {
  ui::View* view = getView();
  view->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                            ui::kAutoresizingFlexibleRightMargin);
  view->setFrame(frame);
  auto scroll = std::make_unique<MainMenuScrollView>(ui::Rect{{0, 0}, frame.size});
  scroll->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  m_scrollContentView = static_cast<MainMenuScrollView*>(view->addSubview(std::move(scroll)));
  m_scrollLifetime = m_scrollContentView->lifetime();
}

ToolsMenu::~ToolsMenu() {
  // The buttons live in the view tree, which may outlive the menu for a moment.
  if (m_scrollLifetime.expired()) return;
  // Each button's lambda captures this, so the targets come off before the menu is gone.
  for (CustomTitleIconButton* button : toolButtons()) button->removeTarget(this);
}

int ToolsMenu::maxTitleFontSize() {
  return LanguageLook::current().cyrillic ? kToolsMenuCyrillicMaxFontSize : kToolsMenuLatinMaxFontSize;
}

// The buttons carry tags 0 to 3, so in row order they send {3, 0}, {3, 2}, {3, 1} and {4, 0}. Tag
// 0 reaches {3, 0} through the default case.
ToolsMenu::Choice ToolsMenu::choiceForTag(int tag) {
  switch (tag) {
    case 1:
      return {3, 2};
    case 2:
      return {3, 1};
    case 3:
      return {4, 0};
    case 4:
      return {9, 0};
    default:
      return {3, 0};
  }
}

// The titles are collected first because both button builders size their shared font against them.
// Brushes comes after the four button titles, so it can shrink that font even though
// makeToolButton never reads index 4.
void ToolsMenu::initControls() {
  ui::View* view = getView();
  ui::View* root = getRootView();
  if (view == nullptr || root == nullptr) return;

  const platform::Bundle& bundle = platform::Bundle::mainBundle();
  m_toolBtnTitles.clear();
  for (const ToolsMenuButtonSpec& spec : kToolsMenuButtons)
    m_toolBtnTitles.push_back(bundle.localizedString(spec.titleKey));
  m_toolBtnTitles.push_back(kToolsMenuBrushesTitle);

  const ui::Size rootSize = root->bounds().size;
  // The height is truncated (64.7 becomes 64), so the tablet frame below starts on a whole point.
  const double height = std::trunc(view->frame().size.height);
  // The phone layout divides this width into four button widths; landscape later replaces it with
  // the longer screen side.
  m_panelOneScreenWidth = rootSize.width;
  if (menuscreen::isTablet()) {
    view->setFrame({0, std::trunc(rootSize.height - height), rootSize.width, height});
    // On a tablet, the scroll view takes the fixed tablet scroll height rather than the menu's own
    // height.
    m_scrollContentView->setFrame({0, 0, rootSize.width, KTabletScrollHeight});
  } else {
    view->setFrame({0, rootSize.height - height, m_panelOneScreenWidth, height});
    m_scrollContentView->setFrame({0, 0, m_panelOneScreenWidth, height});
  }

  m_scrollContentView->setScrollEnabled(false);
  m_scrollContentView->setUserInteractionEnabled(true);
  m_scrollContentView->setCanCancelContentTouches(true);
  m_scrollContentView->setBounces(false);
  m_scrollContentView->setPagingEnabled(true);
  m_scrollContentView->setShowsHorizontalScrollIndicator(false);

  // The flexible top margin keeps the tablet view at the root's bottom when the root resizes.
  if (menuscreen::isTablet()) {
    createMainButtonsForiPad();
    view->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                              ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin);
  } else {
    createMainMenuButtons();
  }
  view->setBackgroundColor(ui::Color::clear());
  m_scrollContentView->setBackgroundColor(ui::Color::clear());
  // The root view takes ownership of the menu's view only if the menu still holds it.
  if (std::unique_ptr<ui::View> owned = takeView()) root->addSubview(std::move(owned));
}

// The highlighted image is the _active.png one, so a touched button shows its active icon. The
// scroll view owns the returned button, and its tag is the index that choiceForTag maps.
CustomTitleIconButton* ToolsMenu::makeToolButton(const ui::Rect& frame, size_t index, const ui::Font& font) {
  const std::string base = kToolsMenuButtons[index].imageBaseName;
  auto button = std::make_unique<CustomTitleIconButton>(
      frame, LanguageLook::current().titleCase(m_toolBtnTitles[index]), base + "_normal.png", base + "_active.png");
  button->setImage(ui::Image::imageNamed(base + "_active.png"), ui::kControlStateHighlighted);
  button->setTitleOffset(KTitleOffset);
  button->setBackgroundColor(ui::Color::clear());
  button->setBtnFont(font, toolsMenuTitleColor(), toolsMenuChosenTitleColor());
  button->titleLabel().setNumberOfLines(1);
  button->setImage(ui::Image::imageNamed(base), ui::kControlStateNormal);
  button->setTag(static_cast<int>(index));
  return static_cast<CustomTitleIconButton*>(m_scrollContentView->addSubview(std::move(button)));
}

// Each button is a quarter of the one-screen width. The font is fitted into a box 2 points
// narrower than a button and one point taller than the ceiling. For example, a 375-point width
// gives 93.75-wide buttons whose titles fit into 91.75 by 8 under the Latin ceiling of 7.
void ToolsMenu::createMainMenuButtons() {
  const double height = getView()->frame().size.height;
  const double width = m_panelOneScreenWidth / 4;
  const int fontSize = getFontSizeForStrings(toolsMenuShownTitles(m_toolBtnTitles),
                                             {width - 2, double(maxTitleFontSize() + 1)}, maxTitleFontSize());
  const ui::Font font = toolsMenuTitleFont(fontSize);
  double x = 0;
  for (size_t index = 0; index < kToolsMenuButtonCount; ++index, x += width) {
    CustomTitleIconButton* button = makeToolButton({x, 0, width, height}, index, font);
    // On a phone the tool changes as the finger lands.
    button->addTarget(
        this, [this](ui::Control& sender) { toolButtonClicked(static_cast<CustomTitleIconButton&>(sender)); },
        ui::kControlEventTouchDown);
  }
  // The content is one point wider than the buttons, for example 1 + 4 × 93.75 = 376.
  m_scrollContentView->setContentSize({1 + kToolsMenuButtonCount * width, height});
  // The buttons are built in the portrait layout first, then laid out again across the longer side
  // when the screen is not portrait.
  if (!menuscreen::isPortrait()) updateMainMenuBtnsForLandscape();
}

// A view wider than half the longer screen side gets a centred panel of that half width; its
// buttons share it less a 45-point inset, with 15 points between them. A narrower view gets four
// equal buttons that fill it. For example, a longer side of 1366 and a view of 1024 give a panel
// of 683 at x trunc(341 / 2) = 170, with buttons trunc(638 / 4) = 159 wide at 0, 174, 348 and 522.
void ToolsMenu::createMainButtonsForiPad() {
  ui::View* view = getView();
  const double height = view->frame().size.height;
  const double viewWidth = view->frame().size.width;
  const double halfScreen = menuscreen::smallScreenSideWidth(false) / 2;
  const bool wide = viewWidth > halfScreen;
  const double panelWidth = wide ? halfScreen : viewWidth;
  const double buttonWidth = std::trunc(wide ? (halfScreen - KTabletButtonsInset) / 4 : panelWidth / 4);
  const double spacing = wide ? KTabletButtonSpacing : 0;
  m_scrollContentView->setFrame({std::trunc((viewWidth - panelWidth) / 2), 0, panelWidth, height});
  m_scrollContentView->setTag(KTabletButtonsScrollTag);

  const int fontSize = getFontSizeForStrings(toolsMenuShownTitles(m_toolBtnTitles),
                                             {buttonWidth - 2, double(maxTitleFontSize() + 1)}, maxTitleFontSize());
  const ui::Font font = toolsMenuTitleFont(fontSize);
  double x = 0;
  for (size_t index = 0; index < kToolsMenuButtonCount; ++index, x += buttonWidth + spacing) {
    CustomTitleIconButton* button = makeToolButton({x, 0, buttonWidth, height}, index, font);
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    // On a tablet the choice fires when the touch lifts inside the button, not on touch-down as on
    // a phone.
    button->addTarget(
        this, [this](ui::Control& sender) { toolButtonClicked(static_cast<CustomTitleIconButton&>(sender)); },
        ui::kControlEventTouchUpInside);
  }
  // The spacing is left out of the content width, so only the buttons' widths and the extra point
  // count.
  m_scrollContentView->setContentSize({1 + kToolsMenuButtonCount * buttonWidth, height});
}

// The list is rebuilt from the scroll view's subviews on each call, in subview order, and keeps
// only the tool buttons.
std::vector<CustomTitleIconButton*> ToolsMenu::toolButtons() const {
  std::vector<CustomTitleIconButton*> buttons;
  if (m_scrollContentView == nullptr) return buttons;
  for (const std::unique_ptr<ui::View>& subview : m_scrollContentView->subviews()) {
    if (auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get())) buttons.push_back(button);
  }
  return buttons;
}

void ToolsMenu::resetButton(CustomTitleIconButton& button) {
  button.setButtonState(CustomButton::kStateNormal);
  button.setTitleColor(toolsMenuTitleColor(), ui::kControlStateNormal);
}

// The previous state is read before the reset below makes every button normal, so it can tell the
// delegate whether the button was already active.
void ToolsMenu::toolButtonClicked(CustomTitleIconButton& button) {
  const uint16_t state = button.getCurrentState();
  const bool alreadyActive = state == CustomButton::kStateActive || state == CustomButton::kStateActiveWithSettings;

  for (CustomTitleIconButton* each : toolButtons()) resetButton(*each);
  button.setTitleColor(toolsMenuChosenTitleColor(), ui::kControlStateNormal);
  button.setButtonState(CustomButton::kStateActive);

  using ui::AffineTransform;
  // The icon grows to 120% and back over the pulse duration, with keyframes at 0, 0.3, 0.5, 0.8
  // and 1 of that time.
  ui::LayerAnimation pulse = ui::LayerAnimation::keyframes(
      ui::LayerProperty::Transform,
      {AffineTransform::identity(), AffineTransform::scaling(1.1, 1.1), AffineTransform::scaling(1.2, 1.2),
       AffineTransform::scaling(1.1, 1.1), AffineTransform::identity()},
      {0, 0.3, 0.5, 0.8, 1}, KPulseDuration);
  button.imageView().layer().addAnimation(KPulseKey, std::move(pulse));

  // On a tablet, a button whose x plus 4 passes the scroll width moves back by that width, and the
  // scroll view's own x is then added: a button at 174 in a scroll view at 170 gives 344. On a
  // phone, a button whose x plus 2 passes the root width is placed at an eighth of the panel width
  // plus the overshoot.
  const ui::Rect frame = button.frame();
  double x = frame.origin.x;
  double y = 0;
  if (menuscreen::isTablet()) {
    const double scrollWidth = m_scrollContentView->frame().size.width;
    if (x + 4 > scrollWidth) x -= scrollWidth;
    x = std::trunc(x) + (button.superview() != nullptr ? button.superview()->frame().origin.x : 0);
  } else {
    const double rootWidth = getRootView() != nullptr ? getRootView()->bounds().size.width : 0;
    if (x + 2 > rootWidth) x = std::trunc(m_panelOneScreenWidth / 8) + (x - rootWidth);
    x = std::trunc(x);
    const ui::View* scroll = button.superview();
    // On a phone, y is the menu view's y in the root view; on a tablet it stays 0.
    if (scroll != nullptr && scroll->superview() != nullptr) y = scroll->superview()->frame().origin.y;
  }
  m_activeMenuBtnFrame = {x, y, frame.size.width, frame.size.height};

  if (m_delegate != nullptr) {
    const Choice choice = choiceForTag(button.tag());
    m_delegate->mainMenuBtnPressedWithType(choice.toolType, choice.parameterId, alreadyActive);
  }
}

// An empty stored frame, as before any choice, is returned as the zero rectangle without
// conversion.
ui::Rect ToolsMenu::getActiveMenuBtnFrameAccordingToRootView() const {
  if (m_activeMenuBtnFrame.isEmpty()) return {};
  const ui::Point origin = m_scrollContentView->convertPoint(m_activeMenuBtnFrame.origin, nullptr);
  return {origin, m_activeMenuBtnFrame.size};
}

// The width comes from the last chosen button: 93.75-wide buttons give 468.75.
float ToolsMenu::getButtonsPanelWidth() const { return static_cast<float>(5 * m_activeMenuBtnFrame.size.width); }

void ToolsMenu::updateiPhoneMainMenuBtnsForOrientation(ui::InterfaceOrientation orientation) {
  if (menuscreen::isTablet()) return;
  if (ui::isLandscape(orientation)) {
    updateMainMenuBtnsForLandscape();
  } else {
    updateMainMenuBtnsForPortrait();
  }
}

// Heights are kept. With spacing, four 159-point buttons 15 apart span 681, yet the content width
// is 637.
void ToolsMenu::layOutButtonsSideBySide(double width, double spacing) {
  double x = 0, total = 0;
  for (CustomTitleIconButton* button : toolButtons()) {
    button->setFrame({x, 0, width, button->frame().size.height});
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    x += width + spacing;
    total += width;
  }
  m_scrollContentView->setContentSize({1 + total, m_scrollContentView->contentSize().height});
}

// The view spans the root's truncated width, but the buttons share only the shorter screen side:
// 375 gives trunc(375 / 4) = 93 each.
void ToolsMenu::updateMainMenuBtnsForPortrait() {
  ui::View* view = getView();
  ui::View* root = getRootView();
  if (view == nullptr || root == nullptr) return;
  const double height = view->frame().size.height;
  const double shorter = menuscreen::smallScreenSideWidth(true);
  view->setFrame(
      {0, root->bounds().size.height - std::trunc(height), std::trunc(root->bounds().size.width), std::trunc(height)});
  m_scrollContentView->setFrame({0, 0, shorter, height});
  m_scrollContentView->setContentOffset({0, 0});
  layOutButtonsSideBySide(std::trunc(shorter / 4), 0);
}

// Also stores the longer side as the one-screen width, which the phone branch of toolButtonClicked
// then uses. For example, 812 gives 203-point buttons.
void ToolsMenu::updateMainMenuBtnsForLandscape() {
  ui::View* view = getView();
  ui::View* root = getRootView();
  if (view == nullptr || root == nullptr) return;
  const double height = view->frame().size.height;
  const double longer = menuscreen::smallScreenSideWidth(false);
  m_panelOneScreenWidth = longer;
  view->setFrame({0, root->bounds().size.height - height, longer, height});
  m_scrollContentView->setFrame({0, 0, longer, height});
  m_scrollContentView->setContentOffset({0, 0});
  layOutButtonsSideBySide(std::trunc(longer / 4), 0);
}

// On a tablet, only the buttons and the scroll view's x and width change, by the same half-screen
// rule as createMainButtonsForiPad but with untruncated button widths. On a phone, the view, the
// scroll view and the buttons take the given width. The size's height is never read.
void ToolsMenu::updateMainMenuToFitSize(const ui::Size& size) {
  ui::View* view = getView();
  ui::View* root = getRootView();
  if (view == nullptr || root == nullptr) return;
  const double width = size.width;
  if (menuscreen::isTablet()) {
    const double halfScreen = menuscreen::smallScreenSideWidth(false) / 2;
    const bool wide = halfScreen < width;
    layOutButtonsSideBySide(wide ? (halfScreen - KTabletButtonsInset) / 4 : width / 4, wide ? KTabletButtonSpacing : 0);
    const double panelWidth = wide ? halfScreen : width;
    m_scrollContentView->setFrame(
        {std::trunc((width - panelWidth) / 2), 0, panelWidth, m_scrollContentView->frame().size.height});
  } else {
    const double height = view->frame().size.height;
    view->setFrame({0, root->bounds().size.height - height, width, height});
    m_scrollContentView->setFrame({0, 0, width, height});
    m_scrollContentView->setContentOffset({0, 0});
    layOutButtonsSideBySide(std::trunc(width / 4), 0);
  }
}

void ToolsMenu::resetButtons() {
  for (CustomTitleIconButton* button : toolButtons()) resetButton(*button);
}

void ToolsMenu::resetMainMenuPanel() {
  resetButtons();
  if (m_scrollContentView != nullptr) m_scrollContentView->setContentOffset({0, 0});
}

// Unlike a click, this changes no title colour, runs no pulse and does not tell the delegate. The
// tag matched is the button's row index.
void ToolsMenu::setActiveButtonWithType(int tag) {
  resetButtons();
  for (CustomTitleIconButton* button : toolButtons()) {
    if (button->tag() == tag) button->setButtonState(CustomButton::kStateActive);
  }
}

// The frame change is animated linearly over KShowHideDuration. show and hide call this before the
// base class's own show or hide.
void ToolsMenu::slideTo(const ui::Rect& frame) {
  ui::View* view = getView();
  ui::View::animate(KShowHideDuration, 0, ui::kAnimationOptionCurveLinear, [view, frame] { view->setFrame(frame); });
}

void ToolsMenu::show() {
  if (ui::View* root = getRootView(); getView() != nullptr && root != nullptr) {
    // For example, a 5.5-inch display with a root 736 high puts the view at y 688 with a height of
    // 48.
    const double height = SysInfo::is5_5InchDisplay() ? kToolsMenuShownHeight5_5Inch : kToolsMenuShownHeight;
    const ui::Size size = root->bounds().size;
    slideTo({0, size.height - height, size.width, height});
  }
  CustomMenu::show();
}

void ToolsMenu::hide() {
  if (ui::View* root = getRootView(); getView() != nullptr && root != nullptr) {
    const double height = SysInfo::is5_5InchDisplay() ? kToolsMenuShownHeight5_5Inch : kToolsMenuShownHeight;
    const ui::Size size = root->bounds().size;
    // The y is the root's full height, so the view ends up just below the root's bottom edge.
    slideTo({0, size.height, size.width, height});
  }
  CustomMenu::hide();
}

// Tries one point smaller on each pass, for example 7, 6, 5. A maxFontSize at or below 4 comes
// back unchanged.
int ToolsMenu::sizeLabel(ui::Label& label, const ui::Rect& rect, int maxFontSize) {
  label.setFrame(rect);
  int size = maxFontSize;
  while (size > kToolsMenuSmallestFontSize && !toolsMenuTitleFits(label, size)) --size;
  return size;
}

// Each title gets a fresh label set at the ceiling, and sizeLabel only measures without changing
// that font. The minimum is kept, so the title that wraps worst sets the size for every button.
int ToolsMenu::getFontSizeForStrings(const std::vector<std::string>& titles, const ui::Size& size, int maxFontSize) {
  int smallest = maxFontSize;
  for (const std::string& title : titles) {
    ui::Label label;
    label.setFont(toolsMenuTitleFont(maxFontSize));
    label.setText(title);
    smallest = std::min(smallest, sizeLabel(label, {{0, 0}, size}, maxFontSize));
  }
  return smallest;
}
