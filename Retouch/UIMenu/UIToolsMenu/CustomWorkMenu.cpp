// The work panel's construction: its strips, the title strip's views and buttons, and the actions
// the panel answers.
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

#include <algorithm>
#include <cmath>

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// Strip heights: tablet, 5.5-inch phone, other phones.
constexpr float kPadApplyPanelHeight = 45;
constexpr float kLargePhoneApplyPanelHeight = 34;
constexpr float kPhoneApplyPanelHeight = 44;
// Title strip heights for phones. On a tablet initWithTool sets the title height to 0, so there is
// no strip.
constexpr float kLargePhoneTitleHeight = 42;
constexpr float kPhoneTitleHeight = 54;

constexpr const char* kLightFont = "Roboto-Light";
constexpr double kStripFontSize = 15;
constexpr double kTitleFontSize = 20;
constexpr double kGoFontSize = 13;
constexpr double kModeButtonFontSize = 10;
// The apply-and-cancel buttons: the width they are made with, the cancel button's left edge, the
// room added to their fitted width, the apply button's right margin beyond that, and the gap
// between the apply title and its icon.
constexpr double kStripButtonStartWidth = 100;
constexpr double kCancelX = 5;
constexpr double kStripButtonExtraWidth = 20;
constexpr double kApplyRightMargin = 10;
constexpr double kCancelTitleInset = 15;
constexpr double kApplyIconGap = 15;
// The title strip: the title's left edge, the triangle's lift off the bottom, the first view's
// buttons (narrow icons get the standard width; the right margin), the Go button's room.
constexpr double kTitleX = 20;
constexpr double kTriangleBottomGap = 3;
constexpr double kFirstViewButtonWidth = 38;
constexpr double kFirstViewNarrowIconLimit = 44;
constexpr double kFirstViewRightMargin = 5;
constexpr double kGoTitleInset = 5;
constexpr double kGoRightMargin = 20;
// The second view: the back button's width and the overlap of the first mode button with it.
constexpr double kBackButtonWidth = 50;
constexpr double kModeButtonsOverlap = 10;

const ui::Color kGray{0.5, 0.5, 0.5, 1};
const ui::Color kLightGray{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
// The name onWorkPanelBtnPressed posts under, with the menu as the notification's object.
const char* const kWorkPanelBtnPressedNotification = "WorkPanelBtnPressedNotification";

// Asked afresh on every call rather than cached.
bool isPad() { return SysInfo::sharedInfo().getIsiPadDevice(); }

void setFont(ui::Label& label, double size) {
  // When the font cannot be loaded, the label keeps the font it already had.
  if (auto font = ui::Font::fontWithName(kLightFont, size)) label.setFont(*font);
}

double imageWidth(const std::string& name) {
  const ui::ImagePtr image = ui::Image::imageNamed(name);
  // Returns 0 for a missing image. addFirstTitleButtonsForTool then falls back to the standard
  // width, and the apply button's offsets shrink to the title alone.
  return image ? image->size().width : 0;
}

// The second view's mode buttons of a tool type: titles, icons, active icons, tags.
PanelItems secondViewButtons(int toolType) {
  // The four lists are parallel: index i of each describes one button. The clone stamp gets three
  // buttons and adjustments four. Any other tool gets empty lists, so its second view holds only
  // the back button.
  if (toolType == CustomWorkMenu::KToolCloneStamp)
    return {{"Lighten", "Normal", "Darken"},
            {"stamp_mode_lighten_normal", "stamp_mode_normal_normal", "stamp_mode_darken_normal"},
            {"stamp_mode_lighten_active", "stamp_mode_normal_active", "stamp_mode_darken_active"},
            {7, 8, 9}};
  if (toolType == CustomWorkMenu::KToolAdjustments)
    return {{"Brush", "Eraser", "Show\nmask", "Settings"},
            {"additional_panel_brush_mode", "additional_panel_eraser", "additional_panel_show_mask",
             "brush_settings_normal"},
            {"additional_panel_brush_mode_active", "additional_panel_eraser_active",
             "additional_panel_show_mask_active", "brush_settings"},
            {2, 3, 4, 5}};
  return {};
}

bool hasSecondView(int toolType) {
  // This must name the same tools that secondViewButtons fills. Only these tools get a second view
  // in the title strip.
  return toolType == CustomWorkMenu::KToolAdjustments || toolType == CustomWorkMenu::KToolCloneStamp;
}

}  // namespace

CustomWorkMenu::CustomWorkMenu() = default;

CustomWorkMenu::~CustomWorkMenu() = default;

void CustomWorkMenu::initWithTool(int toolType, const ui::Rect& frame, const std::string& title, int parameterId,
                                  CustomMenu* toolMenu) {
  // The heights must be set before createWorkPanelWithFrame runs, because that method reads them.
  // On a tablet there is no title strip, and m_isPanelWholeVisible keeps whatever value it had.
  if (isPad()) {
    m_applyPanelHeight = kPadApplyPanelHeight;
    m_titleViewHeight = 0;
  } else {
    const bool large = SysInfo::is5_5InchDisplay();
    m_applyPanelHeight = large ? kLargePhoneApplyPanelHeight : kPhoneApplyPanelHeight;
    m_titleViewHeight = large ? kLargePhoneTitleHeight : kPhoneTitleHeight;
    m_isPanelWholeVisible = true;
  }
  m_toolMenu = toolMenu;
  m_parameterID = parameterId;
  m_toolType = toolType;
  // The menu owns the panel. The plain pointer plus the lifetime token let getWorkPanelView detect
  // a destroyed view.
  m_ownedWorkPanelView = createWorkPanelWithFrame(frame, title);
  m_workPanelView = m_ownedWorkPanelView.get();
  m_workPanelViewLifetime = m_workPanelView->lifetime();
}

ui::View* CustomWorkMenu::getWorkPanelView() const {
  // Returns null once the panel view's lifetime has ended, instead of a pointer to a destroyed
  // view.
  return m_workPanelViewLifetime.expired() ? nullptr : m_workPanelView;
}

std::unique_ptr<ui::View> CustomWorkMenu::createWorkPanelWithFrame(const ui::Rect& frame, const std::string& title) {
  const double width = frame.size.width, height = frame.size.height;
  const double apply = m_applyPanelHeight, titleHeight = m_titleViewHeight;
  auto panel = std::make_unique<BlurView>(frame);
  // The apply strip goes at the bottom. Example: a frame 300 high on a smaller phone puts the 44
  // strip at y 256, the 54 title strip at y 0, and the row from y 54 with height 202.
  panel->addSubview(createApplyCancelPanelWithFrame({0, height - apply, width, apply}, title));
  const bool pad = isPad();
  // The title strip is twice the shorter side wide, so its first and second views are each one
  // shorter side wide and sit side by side.
  if (!pad) panel->addSubview(createTitlePanelWithFrame({0, 0, 2 * getSmallScreenSideWidth(true), titleHeight}, title));
  const ui::Rect rowFrame{0, titleHeight, width, height - (titleHeight + apply)};
  std::unique_ptr<ui::View> row;
  if (pad) {
    // Only the tablet row stretches with its parent. The phone row is resized by
    // CustomToolWorkMenuiPhone::fitScreenWithSize.
    row = createWorkViewForiPadWithFrame(rowFrame);
    row->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                             ui::kAutoresizingFlexibleRightMargin);
  } else {
    row = createWorkViewForiPhoneWithFrame(rowFrame);
  }
  row->setBackgroundColor(ui::Color::clear());
  panel->addSubview(std::move(row));
  return panel;
}

std::unique_ptr<ui::View> CustomWorkMenu::createApplyCancelPanelWithFrame(const ui::Rect& frame,
                                                                         const std::string& title) {
  const double width = frame.size.width, height = frame.size.height;
  // Orientation is read from the root menu's parent view at build time. fitToolPhoneApplyStrip
  // re-applies colours and visibility when the size changes.
  const ui::Rect parent = RootMenu::rootMenu().getParentViewFrame();
  const bool portrait = parent.size.width < parent.size.height;
  const bool pad = isPad();
  auto strip = std::make_unique<ui::View>(frame);
  strip->setTag(KApplyCancelPanelTag);

  auto styleButton = [&](ui::Button& button, const std::string& buttonTitle, const std::string& icon) {
    button.setTitle(buttonTitle, ui::kControlStateNormal);
    button.setImage(ui::Image::imageNamed(icon), ui::kControlStateNormal);
    setFont(button.titleLabel(), kStripFontSize);
    setApplyCancelTitleColors(button, portrait);
    // On a tablet, the gray normal title overrides the orientation's colour, while the highlighted
    // colour stays the orientation's.
    if (pad) button.setTitleColor(kGray, ui::kControlStateNormal);
  };

  auto cancel = std::make_unique<ui::Button>(ui::Rect{0, 0, kStripButtonStartWidth, height});
  styleButton(*cancel, "Cancel", pad ? "cancel_back_icon_active" : "cancel_back_icon");
  cancel->setImageEdgeInsets({});
  cancel->setTitleEdgeInsets({0, kCancelTitleInset, 0, 0});
  // sizeToFit measures icon and title together with the 15-point title inset. The frame is then
  // widened by 20, placed at x 5, and given the full strip height.
  cancel->sizeToFit();
  cancel->setFrame({kCancelX, 0, cancel->frame().size.width + kStripButtonExtraWidth, height});
  cancel->setTag(KCancelButtonTag);
  connect(*cancel, ui::kControlEventTouchUpInside, &CustomWorkMenu::onApplyCancelBntPressed);
  strip->addSubview(std::move(cancel));

  auto apply = std::make_unique<ui::Button>(ui::Rect{0, 0, kStripButtonStartWidth, height});
  const std::string applyIcon = pad ? "apply_icon_active" : "apply_icon";
  styleButton(*apply, "Apply", applyIcon);
  apply->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  // The icon stands right of the title.
  const double iconWidth = imageWidth(applyIcon);
  const double titleWidth = apply->titleLabel().sizeThatFits({0, 0}).width;
  // The title is moved left by the icon's width and the icon right by the title's width plus a 15
  // gap, which swaps their usual order.
  apply->setTitleEdgeInsets({0, -iconWidth, 0, iconWidth});
  apply->setImageEdgeInsets({0, titleWidth + kApplyIconGap, 0, -titleWidth});
  apply->sizeToFit();
  const double applyWidth = apply->frame().size.width + kStripButtonExtraWidth;
  // The button is aligned to the right edge. Example: strip width 320 and fitted width 60 give a
  // width of 80 at x 320 - 90 = 230. The flexible left margin keeps it on the right when the strip
  // widens.
  apply->setFrame({width - (applyWidth + kApplyRightMargin), 0, applyWidth, height});
  apply->setTag(KApplyButtonTag);
  connect(*apply, ui::kControlEventTouchUpInside, &CustomWorkMenu::onApplyCancelBntPressed);
  strip->addSubview(std::move(apply));

  // This starting frame is only a size for the text to fit into. sizeToFit replaces it, and the
  // label is then centred with truncated coordinates.
  auto label = std::make_unique<ui::Label>(ui::Rect{0, 0, 300, 100});
  label->setText(title);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ui::Color::black());
  setFont(*label, kStripFontSize);
  label->sizeToFit();
  label->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                             ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  const ui::Size labelSize = label->frame().size;
  label->setFrame({std::trunc((width - labelSize.width) / 2), std::trunc((height - labelSize.height) / 2),
                   labelSize.width, labelSize.height});

  if (pad) {
    strip->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                               ui::kAutoresizingFlexibleRightMargin);
    strip->setBackgroundColor(ui::Color::white());
  } else {
    // On a phone in portrait the strip is clear over the photo and its title is hidden. In
    // landscape the strip is white and shows the title.
    strip->setBackgroundColor(portrait ? ui::Color::clear() : ui::Color::white());
    label->setHidden(portrait);
  }
  // The label is added last, after both buttons. fitToolPhoneApplyStrip depends on that order.
  strip->addSubview(std::move(label));
  return strip;
}

std::unique_ptr<ui::View> CustomWorkMenu::createTitlePanelWithFrame(const ui::Rect& frame, const std::string& title) {
  const double width = frame.size.width, height = frame.size.height;
  auto strip = std::make_unique<ui::View>(frame);
  // Black at half opacity, so the photo shows through.
  strip->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  strip->setTag(KTitlePanelTag);
  ui::View* first = strip->addSubview(createFirstTitlePanelViewWithFrame({0, 0, width / 2, height}, title));
  // The second view fills the right half and exists only for tools named by hasSecondView.
  if (hasSecondView(m_toolType)) strip->addSubview(createSecondTitlePanelViewWithFrame({width / 2, 0, width / 2, height}));

  auto triangle = std::make_unique<ui::ImageView>(ui::Image::imageNamed("work_panel_triangle"));
  const ui::Size image = triangle->frame().size;
  const int firstWidth = static_cast<int>(first->frame().size.width);
  // The triangle is centred under the first view using integer halves. Example: a view 320 wide
  // and an image 20 wide put it at x 150, lifted 3 points off the bottom.
  triangle->setFrame({static_cast<double>((firstWidth - static_cast<int>(image.width)) / 2),
                      height - image.height - kTriangleBottomGap, image.width, image.height});
  triangle->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  triangle->setTag(KTriangleTag);
  // It starts hidden. CustomToolWorkMenuiPhone also hides it in portrait unless a subclass opts
  // out.
  triangle->setHidden(true);
  strip->addSubview(std::move(triangle));
  // The gestures attach to the whole strip, not to either half.
  addTitlePanelGestures(*strip);
  return strip;
}

std::unique_ptr<ui::View> CustomWorkMenu::createFirstTitlePanelViewWithFrame(const ui::Rect& frame,
                                                                            const std::string& title) {
  auto view = std::make_unique<ui::View>(frame);
  auto label = std::make_unique<ui::Label>(ui::Rect{kTitleX, 0, 0, 0});
  label->setText(title);
  label->setTextColor(ui::Color::white());
  label->setBackgroundColor(ui::Color::clear());
  setFont(*label, kTitleFontSize);
  label->sizeToFit();
  const ui::Size size = label->frame().size;
  // The title sits 20 from the left edge and is vertically centred, truncated to a whole point.
  label->setFrame({kTitleX, std::trunc((frame.size.height - size.height) / 2), size.width, size.height});
  view->addSubview(std::move(label));
  addFirstTitleButtonsForTool(m_toolType, *view);
  return view;
}

void CustomWorkMenu::addFirstTitleButtonsForTool(int toolType, ui::View& rootView) {
  const double width = rootView.frame().size.width, height = rootView.frame().size.height;
  const double brushModeWidth = imageWidth("additional_panel_brush_mode");
  // An icon narrower than 44 gets the 38 width, otherwise its own width. Example: an icon 50 wide
  // makes a 50 wide button at width - 55.
  const double buttonWidth = brushModeWidth < kFirstViewNarrowIconLimit ? kFirstViewButtonWidth : brushModeWidth;
  const ui::Rect standard{width - buttonWidth - kFirstViewRightMargin, 0, buttonWidth, height};
  // The eraser sits at the standard right-hand frame and starts hidden.
  auto eraser = [&] {
    addTitleStripButton(rootView, standard, "", "additional_panel_eraser", "additional_panel_eraser_active",
                        KEraserButtonTag, &CustomWorkMenu::onFirstTitleBtnPressed)
        .setHidden(true);
  };
  switch (toolType) {
    case KToolRemoval:
      // The Go button exists only for parameter 0. It is created at the standard frame and then
      // resized to its title. Example: view width 320 and fitted width 40 give x 260 and width 45.
      if (m_parameterID == 0) {
        CustomButton& go = addTitleStripButton(rootView, standard, "", "go_normal", "go_active", KGoButtonTag,
                                               &CustomWorkMenu::onFirstTitleBtnPressed);
        go.setHidden(true);
        go.setTitle("Go!", ui::kControlStateNormal);
        go.setTitleEdgeInsets({0, kGoTitleInset, 0, 0});
        setFont(go.titleLabel(), kGoFontSize);
        go.sizeToFit();
        const double fitted = go.frame().size.width;
        go.setFrame({width - fitted - kGoRightMargin, 0, fitted + kGoTitleInset, height});
      }
      eraser();
      break;
    case KToolBrushes:
      eraser();
      break;
    case KToolAdjustments: {
      // For adjustments, the brush mode button is visible and the hidden "more" button shares its
      // frame. Both keep to the right edge as the view widens.
      addTitleStripButton(rootView, standard, "", "additional_panel_brush_mode", "additional_panel_brush_mode_active",
                          KBrushModeButtonTag, &CustomWorkMenu::onFirstTitleBtnPressed)
          .setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
      CustomButton& more = addTitleStripButton(rootView, standard, "", "additional_panel_more_normal",
                                               "additional_panel_more_active", KMoreButtonTag,
                                               &CustomWorkMenu::onFirstTitleBtnPressed);
      more.setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
      more.setHidden(true);
      break;
    }
    case KToolCloneStamp: {
      // The clone stamp's mode button reuses KMoreButtonTag, stays visible, and wraps its title
      // onto as many lines as it needs.
      CustomButton& mode = addTitleStripButton(rootView, standard, "Normal\nMode", "stamp_mode_normal_normal",
                                               "stamp_mode_normal_active", KMoreButtonTag,
                                               &CustomWorkMenu::onFirstTitleBtnPressed);
      setFont(mode.titleLabel(), kModeButtonFontSize);
      mode.setTitleColor(ui::Color::white(), ui::kControlStateNormal);
      mode.setTitleColor(ui::Color::white(), ui::kControlStateHighlighted);
      mode.titleLabel().setLineBreakMode(ui::LineBreakMode::WordWrap);
      mode.titleLabel().setNumberOfLines(0);
      mode.setImageEdgeInsets({});
      break;
    }
    // Other tools get only the title.
    default:
      break;
  }
}

std::unique_ptr<ui::View> CustomWorkMenu::createSecondTitlePanelViewWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  auto view = std::make_unique<ui::View>(frame);
  addTitleStripButton(*view, {0, 0, kBackButtonWidth, height}, "", "cancel_back_icon", "cancel_back_icon",
                      KBackButtonTag, &CustomWorkMenu::onBrushModeSecondViewBtnsPressed)
      .setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
  const PanelItems modes = secondViewButtons(m_toolType);
  // A tool without modes still keeps its back button.
  if (modes.size() == 0) return view;
  const double buttonWidth = (width - kBackButtonWidth) / static_cast<double>(modes.size());
  // Example: width 320 with four modes gives (320 - 50) / 4 = 67.5 each. Origins are 40, 107, 175
  // and 242, so the row ends at 310, 10 short of the view's edge.
  double x = kBackButtonWidth - kModeButtonsOverlap;
  for (size_t i = 0; i < modes.size(); ++i) {
    CustomButton& button =
        addTitleStripButton(*view, {std::trunc(x), 0, buttonWidth, height}, modes.titles[i], modes.icons[i],
                            modes.activeIcons[i], modes.tags[i], &CustomWorkMenu::onBrushModeSecondViewBtnsPressed);
    setFont(button.titleLabel(), kModeButtonFontSize);
    button.setTitleColor(ui::Color::white(), ui::kControlStateNormal);
    button.setTitleColor(ui::Color::white(), ui::kControlStateHighlighted);
    button.titleLabel().setLineBreakMode(ui::LineBreakMode::WordWrap);
    button.titleLabel().setNumberOfLines(0);
    button.setImageEdgeInsets({});
    x += buttonWidth;
  }
  return view;
}

CustomButton& CustomWorkMenu::addTitleStripButton(ui::View& parent, const ui::Rect& frame, const std::string& title,
                                                  const std::string& icon, const std::string& activeIcon, int tag,
                                                  void (CustomWorkMenu::*handler)(ui::Control&)) {
  auto button = std::make_unique<CustomButton>(frame, title, icon, activeIcon);
  // The highlighted state shows the active icon.
  button->setImage(ui::Image::imageNamed(activeIcon), ui::kControlStateHighlighted);
  button->setTag(tag);
  connect(*button, ui::kControlEventTouchUpInside, handler);
  // addSubview returns the added view, which is the CustomButton just made. The returned reference
  // is valid only while the parent holds it.
  return static_cast<CustomButton&>(*parent.addSubview(std::move(button)));
}

void CustomWorkMenu::connect(ui::Control& control, unsigned events, void (CustomWorkMenu::*handler)(ui::Control&)) {
  // The action calls back through this, so it relies on m_links, a member, being destroyed
  // together with the menu.
  m_links.addAction(control, events, [this, handler](ui::Control& sender) { (this->*handler)(sender); });
}

void CustomWorkMenu::addTitlePanelGestures(ui::View& titlePanel) {
  // Tap and swipe-up share one handler, while swipe-down has its own.
  auto expand = [this](ui::GestureRecognizer& recognizer) { onTitlePanelTapedOrSwiped(recognizer); };
  m_links.addGestureRecognizer(titlePanel, std::make_unique<ui::TapGestureRecognizer>(expand));
  m_links.addGestureRecognizer(titlePanel, std::make_unique<ui::SwipeGestureRecognizer>(ui::kSwipeUp, expand));
  m_links.addGestureRecognizer(
      titlePanel, std::make_unique<ui::SwipeGestureRecognizer>(
                      ui::kSwipeDown, [this](ui::GestureRecognizer& recognizer) { onTitlePanelSwipeDown(recognizer); }));
}

void CustomWorkMenu::onApplyCancelBntPressed(ui::Control& sender) {
  // The delegate is told first. The tablet settings panel is then hidden whether or not a delegate
  // is set.
  if (m_delegate) m_delegate->onApplyCancelPanelButtonPressed(sender);
  hideSettingsPanelIfVisible();
}

void CustomWorkMenu::onFirstTitleBtnPressed(ui::Control& sender) {
  if (m_delegate) m_delegate->onFirstTitleButtonPressed(sender);
}

void CustomWorkMenu::onWorkPanelBtnPressed(ui::Control&) {
  // This broadcasts through the default notification center instead of the delegate, so any
  // observer of the name hears it.
  platform::NotificationCenter::defaultCenter().post(kWorkPanelBtnPressedNotification, this);
}

void CustomWorkMenu::sliderValueChanged(int value, int parameterId) {
  if (m_delegate) m_delegate->onSliderValueChanged(value, parameterId);
}

void CustomWorkMenu::sliderTouchUp() {
  if (m_delegate) m_delegate->onSliderTouchUp();
}

void CustomWorkMenu::setApplyCancelTitleColors(ui::Button& button, bool portrait) {
  // Portrait uses a white normal and gray highlighted title. Landscape uses gray normal and light
  // gray highlighted.
  button.setTitleColor(portrait ? ui::Color::white() : kGray, ui::kControlStateNormal);
  button.setTitleColor(portrait ? kGray : kLightGray, ui::kControlStateHighlighted);
}

void CustomWorkMenu::hideSettingsPanelIfVisible() {
  RootMenu& root = RootMenu::rootMenu();
  // The settings panel is hidden only when the root menu reports it visible.
  if (root.isIPadSettingsPanelVisible()) root.hideiPadBrushSettingsPanel();
}

float CustomWorkMenu::getSmallScreenSideWidth(bool smallSide) {
  const ui::View* parent = RootMenu::rootMenu().getParentView();
  // Without a parent view this returns 0, and every width derived from it collapses to zero.
  if (!parent) return 0;
  const ui::Size size = parent->frame().size;
  return static_cast<float>(smallSide ? std::min(size.width, size.height) : std::max(size.width, size.height));
}

// Uses the main screen's bounds instead of the parent view, so the result does not change when the
// parent view is resized.
float CustomWorkMenu::getSmallDeviceScreenSideWidth(bool smallSide) {
  const ui::Size size = ui::Screen::mainScreen().bounds().size;
  return static_cast<float>(smallSide ? std::min(size.width, size.height) : std::max(size.width, size.height));
}
