// The adjustments tool's phone panel: its pieces, its buttons and the state map behind them.
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPhone.h"

#include <cmath>
#include <iterator>

#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// The first title view's buttons: the width of a narrow icon, the icon width from which the icon's
// own width is taken, the right margin.
constexpr double kAdjustPhoneTitleButtonWidth = 38;
// An icon narrower than 44 gets a 38-wide button, and a wider one gets its own width. A 30-wide
// icon gives 38 and a 50-wide icon gives 50; a missing image counts as 0 and gives 38.
constexpr double kAdjustPhoneNarrowIconLimit = 44;
constexpr double kAdjustPhoneTitleRightMargin = 5;
// The second view: the back button's width, the first mode button's left edge, the font size.
constexpr double kAdjustPhoneBackWidth = 50;
constexpr double kAdjustPhoneModeButtonsX = 40;
constexpr double kAdjustPhoneModeFontSize = 9;
// How far the slider leaves room on its sides: in portrait, and for the Brush button in landscape.
constexpr double kAdjustPhonePortraitSliderRoom = 40;
// The slider's drop below the centre: in portrait, in landscape for the ruler, for the others.
constexpr double kAdjustPhonePortraitSliderDrop = 10;
constexpr double kAdjustPhoneRulerSliderDrop = 2;
constexpr double kAdjustPhoneOtherSliderDrop = 4;

// Portrait only when the parent is strictly taller than wide; a square parent counts as landscape.
bool adjustPhonePortraitParent() {
  const ui::Size parent = RootMenu::rootMenu().getParentViewFrame().size;
  return parent.width < parent.height;
}

// The phone's small panel lists Eraser, Settings and Show mask in that order, using this panel's
// own tags.
std::vector<AdjustBrushModeSmallPanel::Row> adjustPhoneSmallPanelRows() {
  using Panel = CustomAdjustWorkMenuiPhone;
  return {{"Eraser", "additional_panel_eraser", "additional_panel_eraser_active", Panel::KEraserTag},
          {"Settings", "brush_settings_normal", "brush_settings_active", Panel::KSettingsTag},
          {"Show mask", "additional_panel_show_mask", "additional_panel_show_mask_active", Panel::KShowMaskTag}};
}

}  // namespace

// Portrait always drops 10. Landscape drops 2 for slider type 0 and 4 for any other type.
double CustomAdjustWorkMenuiPhone::sliderDrop(bool portrait, int sliderType) {
  if (portrait) return kAdjustPhonePortraitSliderDrop;
  return sliderType == 0 ? kAdjustPhoneRulerSliderDrop : kAdjustPhoneOtherSliderDrop;
}

// Portrait leaves 40 of room, and landscape leaves room for the Brush button at the right. A
// 350-wide view in portrait gives a 310-wide slider.
double CustomAdjustWorkMenuiPhone::sliderWidthFor(double width, bool portrait) {
  return width - (portrait ? kAdjustPhonePortraitSliderRoom : KAdjustBrushButtonWidth);
}

// The small panel uses the light blur style and reports row presses to onBrushModePanelBtnPressed.
// The state map starts with five keys, all false; the settings key is not among them, and
// toolState reads a missing key as false.
CustomAdjustWorkMenuiPhone::CustomAdjustWorkMenuiPhone()
    : m_smallPanel(adjustPhoneSmallPanelRows(), BlurView::Style::Light, m_adjustLinks,
                   [this](ui::Control& sender) { onBrushModePanelBtnPressed(sender); }),
      m_currentToolState{
          {KBrushModeKey, false}, {KMoreKey, false}, {KBrushKey, false}, {KEraserKey, false}, {KShowMaskKey, false}} {}

CustomAdjustWorkMenuiPhone::~CustomAdjustWorkMenuiPhone() = default;

std::unique_ptr<ui::View> CustomAdjustWorkMenuiPhone::createWorkPanelWithFrame(const ui::Rect& frame,
                                                                               const std::string& title) {
  std::unique_ptr<ui::View> panel = CustomWorkMenu::createWorkPanelWithFrame(frame, title);
  panel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                             ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  // Only when the view with the slider tag is found: it then stretches horizontally with the
  // panel, and its height is kept in m_sliderPanelHeight. Otherwise that height stays as it was.
  if (ui::View* sliderView = panel->viewWithTag(KSliderViewTag)) {
    sliderView->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                                    ui::kAutoresizingFlexibleRightMargin);
    m_sliderPanelHeight = sliderView->frame().size.height;
  }
  return panel;
}

std::unique_ptr<ui::View> CustomAdjustWorkMenuiPhone::createFirstTitlePanelViewWithFrame(const ui::Rect& frame,
                                                                                         const std::string& title) {
  std::unique_ptr<ui::View> view = CustomWorkMenu::createFirstTitlePanelViewWithFrame(frame, title);
  // The view and the first label found in it get known tags so they can be looked up by tag later;
  // any other labels keep theirs.
  view->setTag(KFirstTitleViewTag);
  for (const std::unique_ptr<ui::View>& subview : view->subviews())
    if (dynamic_cast<ui::Label*>(subview.get())) {
      subview->setTag(KTitleLabelTag);
      break;
    }
  return view;
}

void CustomAdjustWorkMenuiPhone::addFirstTitleButtonsForTool(int toolType, ui::View& rootView) {
  // Tools other than adjustments get the base class's buttons.
  if (toolType != KToolAdjustments) return CustomWorkMenu::addFirstTitleButtonsForTool(toolType, rootView);
  const ui::Size size = rootView.frame().size;
  const ui::ImagePtr brushMode = ui::Image::imageNamed("additional_panel_brush_mode");
  const double iconWidth = brushMode ? brushMode->size().width : 0;
  const double width = iconWidth < kAdjustPhoneNarrowIconLimit ? kAdjustPhoneTitleButtonWidth : iconWidth;
  // Both buttons get the same frame, 5 in from the right edge: a 375-wide view with a 38-wide
  // button gives x = 332. More starts hidden under the brush-mode button until showMoreButton
  // slides that button left.
  const ui::Rect frame{size.width - width - kAdjustPhoneTitleRightMargin, 0, width, size.height};

  auto brush =
      std::make_unique<CustomButton>(frame, "", "additional_panel_brush_mode", "additional_panel_brush_mode_active");
  brush->setTag(KBrushModeButtonTag);
  auto more = std::make_unique<CustomButton>(frame, "", "additional_panel_more_normal", "additional_panel_more_active");
  // More also shows its active icon while highlighted.
  more->setImage(ui::Image::imageNamed("additional_panel_more_active"), ui::kControlStateHighlighted);
  more->setTag(KMoreButtonTag);
  more->setHidden(true);
  for (CustomButton* button : {brush.get(), more.get()}) {
    // A flexible left margin keeps both buttons pinned to the right edge when the view resizes.
    // Both send their presses to onFirstTitleBtnPressed.
    button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
    connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onFirstTitleBtnPressed);
  }
  m_brushModeTitlePanelBtn.set(static_cast<CustomButton*>(rootView.addSubview(std::move(brush))));
  m_moreBtn.set(static_cast<CustomButton*>(rootView.addSubview(std::move(more))));
}

std::unique_ptr<ui::View> CustomAdjustWorkMenuiPhone::createSecondTitlePanelViewWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  auto view = std::make_unique<ui::View>(frame);
  auto back = std::make_unique<CustomButton>(ui::Rect{0, 0, kAdjustPhoneBackWidth, height}, "", "cancel_back_icon",
                                             "cancel_back_icon");
  back->setTag(KBackButtonTag);
  back->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
  connect(*back, ui::kControlEventTouchUpInside, &CustomWorkMenu::onBrushModeSecondViewBtnsPressed);
  view->addSubview(std::move(back));

  struct Mode {
    const char* title;
    const char* icon;
    const char* activeIcon;
    int tag;
  };
  const Mode modes[] = {{"Brush", "brush_normal", "brush_active", KBrushTag},
                        {"Eraser", "additional_panel_eraser", "additional_panel_eraser_active", KEraserTag},
                        {"Show\nmask", "additional_panel_show_mask", "additional_panel_show_mask_active", KShowMaskTag},
                        {"Settings", "brush_settings_normal", "brush_settings_active", KSettingsTag}};
  // The width after the 50-wide back button is split evenly among the four modes, and the first
  // starts at x 40. A 370-wide view gives buttons 80 wide at x 40, 120, 200 and 280.
  const double buttonWidth = (width - kAdjustPhoneBackWidth) / std::size(modes);
  double x = kAdjustPhoneModeButtonsX;
  for (const Mode& mode : modes) {
    auto button =
        std::make_unique<CustomButton>(ui::Rect{x, 0, buttonWidth, height}, mode.title, mode.icon, mode.activeIcon);
    button->setTag(mode.tag);
    button->setBtnFont(adjustPanelFont(kAdjustPhoneModeFontSize), ui::Color::white(), ui::Color::white());
    button->setTitleColorForBtnNormalState(ui::Color::white(), ui::Color::white());
    // Word wrap with no line limit lets the two-line Show mask title show both of its lines.
    button->titleLabel().setLineBreakMode(ui::LineBreakMode::WordWrap);
    button->titleLabel().setNumberOfLines(0);
    button->setImageEdgeInsets({});
    // Brush starts active in this view; the other three start normal.
    if (mode.tag == KBrushTag) button->setButtonState(CustomButton::kStateActive);
    connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onBrushModeSecondViewBtnsPressed);
    view->addSubview(std::move(button));
    x += buttonWidth;
  }
  // The pointer is kept before ownership passes to the caller, so
  // setBrushModeBtnsStateForTitlePanel can reach this view's buttons later.
  m_secondTitleView.set(view.get());
  return view;
}

std::unique_ptr<ui::View> CustomAdjustWorkMenuiPhone::createWorkViewForiPhoneWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  auto view = std::make_unique<ui::View>(frame);
  view->setBackgroundColor(ui::Color::clear());
  // Clipping keeps the slider, once dropped below centre, from drawing outside the work view.
  view->setClipsToBounds(true);
  view->setTag(KSliderViewTag);

  const bool portrait = adjustPhonePortraitParent();
  const double sliderWidth = sliderWidthFor(width, portrait);
  RootMenu& root = RootMenu::rootMenu();
  // The requested x centres the slider in the width left of the Brush button in landscape, or in
  // the whole width in portrait. The next step recentres it across the whole width by the size it
  // came out at and drops it by sliderDrop.
  std::unique_ptr<ToolView> slider = makeAdjustSlider(
      {std::trunc((width - (portrait ? 0 : KAdjustBrushButtonWidth) - sliderWidth) / 2), 0, sliderWidth, height},
      root.getParentView(), m_toolMenu, m_parameterID, *this);
  const ui::Size made = slider->frame().size;
  slider->setFrame({(width - made.width) / 2,
                    (height - made.height) / 2 + sliderDrop(portrait, slider->getSliderType()), made.width,
                    made.height});
  m_sliderView.set(static_cast<ToolView*>(view->addSubview(std::move(slider))));

  std::unique_ptr<CustomButton> brush =
      makeAdjustBrushButton({width - KAdjustBrushButtonWidth, 0, KAdjustBrushButtonWidth, height},
                            "additional_panel_brush_mode", "additional_panel_brush_mode_active");
  // In portrait the Brush button is hidden, so the portrait slider width leaves no room for it.
  // The button's presses go to onWorkPanelBtnPressed.
  brush->setHidden(portrait);
  connect(*brush, ui::kControlEventTouchUpInside, &CustomWorkMenu::onWorkPanelBtnPressed);
  m_brushModeSliderPanelBtn.set(static_cast<CustomButton*>(view->addSubview(std::move(brush))));
  return view;
}

void CustomAdjustWorkMenuiPhone::onFirstTitleBtnPressed(ui::Control& sender) {
  // The state map is updated first, from the button's state before this press changes it.
  setButtonStateForButton(sender);
  if (sender.tag() == KMoreButtonTag) {
    // The strip is the sender's grandparent. When there is none, nothing slides, but the delegate
    // is still told.
    ui::View* strip = sender.superview() ? sender.superview()->superview() : nullptr;
    if (strip)
      ui::View::animate(
          KTitleSlideDuration, 0, ui::kAnimationOptionCurveEaseIn,
          [strip] {
            const ui::Rect frame = strip->frame();
            // Moves the strip left by half its width, keeping its y and size: a 750-wide strip
            // goes to x = -375. The animation raises the interface animation counter.
            strip->setFrame({-frame.size.width / 2, frame.origin.y, frame.size.width, frame.size.height});
          },
          raiseInterfaceAnimationCounter());
  } else if (auto* button = dynamic_cast<CustomButton*>(&sender); button && sender.tag() == KBrushModeButtonTag) {
    // On when the button was normal: showMoreButton makes the button active and reveals More, and
    // both map entries follow. The delegate's onFirstTitleButtonPressed therefore reads the new
    // state.
    const bool on = button->getCurrentState() == CustomButton::kStateNormal;
    showMoreButton(on, *button);
    m_currentToolState[KBrushModeKey] = on;
    m_currentToolState[KMoreKey] = on;
  }
  if (m_delegate) m_delegate->onFirstTitleButtonPressed(sender);
}

void CustomAdjustWorkMenuiPhone::showMoreButton(bool show, CustomButton& button) {
  CustomButton* more = m_moreBtn.get();
  // "more" keeps the place the brush-mode button starts from.
  const double home = more ? more->frame().origin.x : button.frame().origin.x;
  // When shown, the button sits one button width left of home; when hidden, it returns to home.
  // With home at 332 and a width of 38, showing moves it to 294.
  const double x = show ? home - button.frame().size.width : home;
  button.setButtonState(show ? CustomButton::kStateActive : CustomButton::kStateNormal);
  ui::View::animate(
      KMoreButtonDuration,
      [&button, x] {
        button.setFrame({{x, button.frame().origin.y}, button.frame().size});
      },
      raiseInterfaceAnimationCounter());
  // Without a More button, only the brush-mode button moves.
  if (!more) return;
  if (show) {
    more->setHidden(false);
    // A More button being shown is unhidden at alpha 0 so that it fades in.
    more->setAlpha(0);
  }
  ui::View::animate(
      KMoreButtonDuration, [more, show] { more->setAlpha(show ? 1 : 0); },
      raiseInterfaceAnimationCounter([this, show, alive = m_adjustLifetime](bool) {
        // The completion hides More only after a fade-out, and only while m_adjustLifetime's owner
        // still lives. Once that has expired, the completion returns without touching this panel.
        if (alive.expired() || show) return;
        if (CustomButton* faded = m_moreBtn.get()) faded->setHidden(true);
      }));
}

void CustomAdjustWorkMenuiPhone::onBrushModeSecondViewBtnsPressed(ui::Control& sender) {
  // The back button leaves the state map alone; every other mode button updates the map before the
  // base class handles the press.
  if (sender.tag() != KBackButtonTag) setButtonStateForButton(sender);
  CustomWorkMenu::onBrushModeSecondViewBtnsPressed(sender);
}

void CustomAdjustWorkMenuiPhone::onWorkPanelBtnPressed(ui::Control& sender) {
  // The map is updated first, from the old state. The button then toggles, the small panel follows
  // it, and the delegate reads the new state.
  setButtonStateForButton(sender);
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) {
    const bool on = button->getCurrentState() == CustomButton::kStateNormal;
    button->setButtonState(on ? CustomButton::kStateActive : CustomButton::kStateNormal);
    showBrushModePanel(on, false);
  }
  if (m_delegate) m_delegate->onWorkPanelButtonPressed(sender);
}

void CustomAdjustWorkMenuiPhone::onBrushModePanelBtnPressed(ui::Control& sender) {
  if (ui::View* rows = m_smallPanel.panel())
    for (const std::unique_ptr<ui::View>& subview : rows->subviews()) {
      auto* button = dynamic_cast<CustomButton*>(subview.get());
      // The loop skips the sender, Eraser and Show mask, so of the three rows only Settings can be
      // set back to normal.
      if (button && button != &sender && button->tag() != KEraserTag && button->tag() != KShowMaskTag)
        button->setButtonState(CustomButton::kStateNormal);
    }
  setButtonStateForButton(sender);
  // The menu's handler then acts on the row by its tag, after the map has been updated from the
  // row's old state.
  if (m_delegate) m_delegate->onSecondTitleButtonPressed(sender);
}

void CustomAdjustWorkMenuiPhone::onApplyCancelBntPressed(ui::Control& sender) {
  // Unlike the tablet panel, the brush settings panel is not closed here. The small panel hides
  // without animation when its container exists.
  if (m_smallPanel.container()) showBrushModePanel(false, true);
  if (m_delegate) m_delegate->onApplyCancelPanelButtonPressed(sender);
}

void CustomAdjustWorkMenuiPhone::showBrushModePanel(bool show, bool quickly) {
  const ui::Size parent = RootMenu::rootMenu().getParentViewFrame().size;
  // 5.5-inch displays get the larger height. The panel sits at the right edge, with its bottom the
  // gap above the parent's bottom.
  const double height = SysInfo::is5_5InchDisplay() ? KLargePhoneSmallPanelHeight : KSmallPanelHeight;
  const double width = AdjustBrushModeSmallPanel::KWidth;
  m_smallPanel.showBrushModePanel(
      show, quickly, {parent.width - width, std::trunc(parent.height - height - KSmallPanelBottomGap), width, height});
  // The slider's Brush button follows the small panel: active while it is shown, normal while it
  // is hidden.
  if (CustomButton* brush = m_brushModeSliderPanelBtn.get())
    brush->setButtonState(show ? CustomButton::kStateActive : CustomButton::kStateNormal);
}

// Callers run this before they change the button, so wasActive is the state before the press. A
// sender that is not a CustomButton counts as inactive and so turns its key on.
void CustomAdjustWorkMenuiPhone::setButtonStateForButton(const ui::Control& button) {
  const auto* pressed = dynamic_cast<const CustomButton*>(&button);
  const bool wasActive = pressed && pressed->getCurrentState() != CustomButton::kStateNormal;
  const char* key = nullptr;
  switch (button.tag()) {
    case KBrushModeButtonTag:
    case KAdjustBrushButtonTag:
      // A brush-mode or Brush press that turns the mode off clears every entry in the map, Eraser
      // and Show mask included. One that turns it on sets only the brush-mode entry.
      if (wasActive)
        for (auto& [name, on] : m_currentToolState) on = false;
      else
        m_currentToolState[KBrushModeKey] = true;
      return;
    case KMoreButtonTag:
      key = KMoreKey;
      break;
    case KEraserTag:
      key = KEraserKey;
      break;
    case KShowMaskTag:
      key = KShowMaskKey;
      break;
    default:
      return;
  }
  // More, Eraser and Show mask flip to the opposite of their old state: pressing a normal Eraser
  // sets its entry true. Any other tag returns above without touching the map.
  m_currentToolState[key] = !wasActive;
}

bool CustomAdjustWorkMenuiPhone::toolState(const std::string& key) const {
  // A key not in the map reads false, and find does not insert it.
  const auto found = m_currentToolState.find(key);
  return found != m_currentToolState.end() && found->second;
}

void CustomAdjustWorkMenuiPhone::setButtonStatesFromMap(ui::View& buttons) {
  // Only the Eraser, Show mask and Settings buttons are set from the map; other buttons keep their
  // state.
  const std::pair<int, const char*> keyed[] = {
      {KEraserTag, KEraserKey}, {KShowMaskTag, KShowMaskKey}, {KSettingsTag, KSettingsKey}};
  for (const std::unique_ptr<ui::View>& subview : buttons.subviews()) {
    auto* button = dynamic_cast<CustomButton*>(subview.get());
    if (!button) continue;
    for (const auto& [tag, key] : keyed)
      if (button->tag() == tag)
        button->setButtonState(toolState(key) ? CustomButton::kStateActive : CustomButton::kStateNormal);
  }
}

void CustomAdjustWorkMenuiPhone::setBrushModeBtnsStateForTitlePanel(int which) {
  // 0 picks the small panel's rows and any other value the second title view. If the chosen view
  // does not exist, nothing changes.
  ui::View* buttons = which != 0 ? m_secondTitleView.get() : m_smallPanel.panel();
  if (buttons) setButtonStatesFromMap(*buttons);
}

void CustomAdjustWorkMenuiPhone::updateBrushModeSmallPanelState() {
  ui::View* rows = m_smallPanel.panel();
  if (!rows) return;
  for (const std::unique_ptr<ui::View>& subview : rows->subviews()) {
    auto* button = dynamic_cast<CustomButton*>(subview.get());
    // Only the Eraser and Show mask rows follow the map; Settings is left as it is.
    if (!button || (button->tag() != KEraserTag && button->tag() != KShowMaskTag)) continue;
    const bool on = toolState(button->tag() == KEraserTag ? KEraserKey : KShowMaskKey);
    button->setButtonState(on ? CustomButton::kStateActive : CustomButton::kStateNormal);
  }
}

void CustomAdjustWorkMenuiPhone::updateFirstTitleButtonsState() {
  // Each title button follows its own map entry and is skipped when it no longer exists.
  if (CustomButton* more = m_moreBtn.get())
    more->setButtonState(toolState(KMoreKey) ? CustomButton::kStateActive : CustomButton::kStateNormal);
  if (CustomButton* brush = m_brushModeTitlePanelBtn.get())
    brush->setButtonState(toolState(KBrushModeKey) ? CustomButton::kStateActive : CustomButton::kStateNormal);
}
