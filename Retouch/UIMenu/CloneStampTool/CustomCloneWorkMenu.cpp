// The clone stamp's work panel: what the phone and the tablet rows share.
#include "Retouch/UIMenu/CloneStampTool/CustomCloneWorkMenu.h"

#include <array>
#include <cmath>
#include <utility>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ScrollView.h"

namespace {

// Normal and active image names for one mirroring mode; the array index is the engine's mode,
// which changeStampMirrorIconWithType range-checks.
struct CloneMirroringIcons {
  const char* icon;
  const char* activeIcon;
};
// By mirroring mode: none, horizontal, vertical, diagonal.
constexpr std::array<CloneMirroringIcons, 4> kCloneMirroringIcons{{
    {"stamp_no_mirror_quick_normal", "stamp_no_mirror_quick_active"},
    {"stamp_hor_mirror_quick_normal", "stamp_hor_mirror_quick_active"},
    {"stamp_ver_mirror_quick_normal", "stamp_ver_mirror_quick_active"},
    {"stamp_diag_mirror_quick_normal", "stamp_diag_mirror_quick_active"},
}};

// Dim title colour for the normal state; the green one is for highlighted and active.
ui::Color cloneRowTitleColor() { return ui::Color::rgb(196, 203, 222, 0.42); }
ui::Color cloneRowActiveTitleColor() { return ui::Color::rgb(0, 199, 140); }

std::string cloneRowLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

ui::Font cloneRowTitleFont(int size) {
  const std::optional<ui::Font> font = ui::Font::fontWithName(LanguageLook::current().fontName(), size);
  // Falls back to the system font when the language's font cannot be made at that size.
  return font ? *font : ui::Font::systemFont(size);
}

// The titles as the buttons show them, in the interface language's case.
std::vector<std::string> cloneRowShownTitles(const PanelItems& items) {
  std::vector<std::string> shown;
  for (const std::string& title : items.titles) shown.push_back(LanguageLook::current().titleCase(title));
  return shown;
}

void pulseCloneRowIcon(CustomButton& button) {
  using ui::AffineTransform;
  // The icon grows to 1.2 at mid-time and returns to identity; key times are fractions of the
  // 0.2-second duration.
  ui::LayerAnimation pulse = ui::LayerAnimation::keyframes(
      ui::LayerProperty::Transform,
      {AffineTransform::identity(), AffineTransform::scaling(1.1, 1.1), AffineTransform::scaling(1.2, 1.2),
       AffineTransform::scaling(1.1, 1.1), AffineTransform::identity()},
      {0, 0.3, 0.5, 0.8, 1}, CustomCloneWorkMenu::KPulseDuration);
  button.imageView().layer().addAnimation(CustomCloneWorkMenu::KPulseKey, std::move(pulse));
}

}  // namespace

CustomCloneWorkMenu::CustomCloneWorkMenu() {
  // No sender filter, so any post of the name triggers a refresh; removed in the destructor so the
  // callback capturing this never outlives the panel.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, KStampMirroringModeChangedNotification,
      [this](const platform::Notification&) { handleStampMirroringModeChanged(); });
}

CustomCloneWorkMenu::~CustomCloneWorkMenu() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void CustomCloneWorkMenu::initWithTool(int toolType, const ui::Rect& frame, const std::string&, int parameterId,
                                       CustomMenu* toolMenu) {
  m_applyPanelHeight = 0;
  m_titleViewHeight = 0;
  // The phone's panel counts as wholly visible, the tablet's does not.
  m_isPanelWholeVisible = !SysInfo::sharedInfo().getIsiPadDevice();
  m_toolMenu = toolMenu;
  m_parameterID = parameterId;
  m_toolType = toolType;
  // The owned row may be handed to the bottom container; the plain pointer and the view's lifetime
  // token are kept beside it.
  m_ownedWorkPanelView = createRowWithFrame(frame);
  m_workPanelView = m_ownedWorkPanelView.get();
  m_workPanelViewLifetime = m_workPanelView->lifetime();
}

PanelItems CustomCloneWorkMenu::getStructForWorkPanel() {
  // Four lists aligned by index plus the tags: down arrow first with a blank title, and Mirroring
  // starting on the "none" icons until the engine's mode is shown.
  return {{" ", cloneRowLocalized("Brush"), cloneRowLocalized("Eraser"), cloneRowLocalized("Mirroring"),
           cloneRowLocalized("Settings")},
          {"menu_down_arrow_normal", "brush_quick_normal", "eraser_quick_normal", kCloneMirroringIcons[0].icon,
           "menu_settings_quick_normal"},
          {"menu_down_arrow_active", "brush_quick_active", "eraser_quick_active", kCloneMirroringIcons[0].activeIcon,
           "menu_settings_quick_active"},
          {KBackButtonTag, KBrushButtonTag, KEraserButtonTag, KMirroringButtonTag, KSettingsButtonTag}};
}

std::unique_ptr<ui::View> CustomCloneWorkMenu::createRowWithFrame(const ui::Rect& frame) {
  auto row = std::make_unique<ui::ScrollView>(frame);
  row->setTag(KButtonRowTag);
  // Cleared first so a rebuilt row keeps no pointers to an earlier row's buttons.
  m_workPanelBtnsArray.clear();
  m_btnsCount = 0;
  const PanelItems items = getStructForWorkPanel();
  const std::vector<std::string> titles = cloneRowShownTitles(items);
  const RowLayout layout = rowLayoutForWidth(frame.size.width);
  const int maxFontSize = ToolsMenu::maxTitleFontSize();
  // Fits every title in a box 2 points narrower than a button and one point taller than the
  // largest size, e.g. 62 wide for 64-wide buttons.
  const ui::Font font = cloneRowTitleFont(ToolsMenu::getFontSizeForStrings(
      titles, {layout.buttonWidth - 2, static_cast<double>(maxFontSize + 1)}, maxFontSize));
  // x is truncated each step, so buttons sit on whole points: firstX 10.5 and width 64 give 10,
  // then 74.
  int x = static_cast<int>(layout.firstX);
  for (size_t i = 0; i < items.size(); ++i) {
    const ui::Rect buttonFrame{static_cast<double>(x), 0, layout.buttonWidth, frame.size.height};
    const bool back = items.tags[i] == KBackButtonTag;
    // The down arrow comes from the base's createButtonWithFrame; the others take the
    // case-converted titles.
    std::unique_ptr<CustomTitleIconButton> button =
        back ? createButtonWithFrame(buttonFrame, items.icons[i], items.activeIcons[i], items.titles[i], 0)
             : std::make_unique<CustomTitleIconButton>(buttonFrame, titles[i], items.icons[i], items.activeIcons[i]);
    if (back) {
      // The events come from the subclass; the cast gives the member pointer the base type connect
      // expects.
      connect(*button, backButtonEvents(),
              static_cast<void (CustomWorkMenu::*)(ui::Control&)>(&CustomCloneWorkMenu::onBackButtonPressed));
    } else {
      connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onWorkPanelBtnPressed);
      button->setTitleOffset(KTitleOffset);
    }
    button->setBackgroundColor(ui::Color::clear());
    button->titleLabel().setFont(font);
    button->titleLabel().setNumberOfLines(1);
    button->setTitleColor(cloneRowTitleColor(), ui::kControlStateNormal);
    button->setTitleColor(cloneRowActiveTitleColor(), ui::kControlStateHighlighted);
    button->setTitleColorForBtnNormalState(cloneRowTitleColor(), cloneRowActiveTitleColor());
    button->setImage(ui::Image::imageNamed(items.activeIcons[i]), ui::kControlStateHighlighted);
    button->setTag(items.tags[i]);
    // Brush starts active, matching the menu's initial clone-brush tool.
    if (items.tags[i] == KBrushButtonTag) button->setButtonState(CustomButton::kStateActive);
    // The kept pointer stays valid while the row owns the button.
    m_workPanelBtnsArray.push_back(static_cast<CustomTitleIconButton*>(row->addSubview(std::move(button))));
    x = static_cast<int>(x + layout.buttonWidth + layout.gap);
    ++m_btnsCount;
  }
  return row;
}

void CustomCloneWorkMenu::onWorkPanelBtnPressed(ui::Control& sender) {
  // Base handling posts the notification first; the delegate is told last, after the pulse.
  CustomWorkMenu::onWorkPanelBtnPressed(sender);
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) pulseCloneRowIcon(*button);
  if (CustomWorkMenuDelegate* toolMenu = delegate()) toolMenu->onWorkPanelButtonPressed(sender);
}

void CustomCloneWorkMenu::onBackButtonPressed(ui::Control& sender) {
  // The base's handler, not this override, so the down arrow gets no pulse.
  CustomWorkMenu::onWorkPanelBtnPressed(sender);
  auto* button = dynamic_cast<CustomButton*>(&sender);
  // Anything other than a CustomButton tagged as the down arrow only posts the notification.
  if (sender.tag() != KBackButtonTag || button == nullptr) return;
  prepareBackButtonSlide(*button);
  const ui::Rect frame = button->frame();
  const double slidX = backButtonSlidX(frame);
  // Fades the arrow while sliding it to the subclass's X; the delegate is told once the animation
  // has started.
  ui::View::animate(KBackButtonSlideDuration, [button, frame, slidX] {
    button->setAlpha(0);
    button->setFrame({slidX, frame.origin.y, frame.size.width, frame.size.height});
  });
  if (CustomWorkMenuDelegate* toolMenu = delegate()) toolMenu->onWorkPanelButtonPressed(sender);
}

void CustomCloneWorkMenu::handleStartDrawAction() {
  // A root menu without a work panel leaves nothing to block.
  if (ui::View* panel = RootMenu::rootMenu().getWorkPanel()) panel->setUserInteractionEnabled(false);
}

void CustomCloneWorkMenu::handleFinishDrawAction() {
  if (ui::View* panel = RootMenu::rootMenu().getWorkPanel()) panel->setUserInteractionEnabled(true);
}

void CustomCloneWorkMenu::handleOnBrushStgsDissapear() { handleStampMirroringModeChanged(); }

void CustomCloneWorkMenu::handleStampMirroringModeChanged() {
  // Asked behind the engine work already queued (the mirroring just chosen among it), so the icon
  // shows what the engine holds.
  ToolMenuEngine::perform("showing the stamp mirroring", [this, alive = std::weak_ptr<const void>(m_cloneLifetime)] {
    // The token expires with the panel, so work running after its destruction does nothing; no
    // delegate also skips.
    if (alive.expired() || delegate() == nullptr) return;
    changeStampMirrorIconWithType(delegate()->getStampMode());
  });
}

void CustomCloneWorkMenu::changeStampMirrorIconWithType(int mode) {
  // E.g. mode 4 or -1 changes nothing.
  if (mode < 0 || mode >= static_cast<int>(kCloneMirroringIcons.size())) return;
  ui::View* workView = RootMenu::rootMenu().getCurrentWorkView();
  if (workView == nullptr) return;
  // Looked up by tag in the root's current work view, so it updates whichever row is showing.
  auto* button = dynamic_cast<CustomTitleIconButton*>(workView->viewWithTag(KMirroringButtonTag));
  if (button == nullptr) return;
  const CloneMirroringIcons& icons = kCloneMirroringIcons[static_cast<size_t>(mode)];
  button->setIconImage(icons.icon, icons.activeIcon);
}

void CustomCloneWorkMenu::fitScreenWithSize(const ui::Size& size) {
  ui::View* workView = RootMenu::rootMenu().getCurrentWorkView();
  if (workView == nullptr) return;
  // A square size counts as landscape.
  const bool portrait = size.height > size.width;
  const double width = getSmallScreenSideWidth(portrait);
  const ui::Rect frame = workView->frame();
  workView->setFrame({frame.origin.x, frame.origin.y, width, frame.size.height});
  relayoutRow(*workView, width);
}
