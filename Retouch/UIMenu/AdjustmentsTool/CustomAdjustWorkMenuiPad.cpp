// The adjustments tool's work panel on a tablet.
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPad.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/ToolView.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/AdjustWorkPanelPieces.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"

namespace {

// Row tags of the tablet's small panel.
constexpr int kAdjustPadEraserTag = 3;
// Tags 3, 4 and 5 equal the adjustments menu's KEraserTag, KShowMaskTag and KSettingsTag, so its
// onSecondTitleButtonPressed switch recognises these rows.
constexpr int kAdjustPadShowMaskTag = 4;
constexpr int kAdjustPadSettingsTag = 5;

// The rows come in the order Eraser, Show mask, Settings, each with its title, its normal and
// active icons, and its tag.
std::vector<AdjustBrushModeSmallPanel::Row> adjustPadSmallPanelRows() {
  return {{"Eraser", "eraser_normal", "eraser_active", kAdjustPadEraserTag},
          {"Show mask", "additional_panel_show_mask", "additional_panel_show_mask_active", kAdjustPadShowMaskTag},
          {"Settings", "brush_settings_normal", "brush_settings_active", kAdjustPadSettingsTag}};
}

}  // namespace

// m_adjustLinks is declared before m_smallPanel, so it is already built when it is handed over
// here. Row presses go to onBrushModePanelBtnPressed.
CustomAdjustWorkMenuiPad::CustomAdjustWorkMenuiPad()
    : m_smallPanel(adjustPadSmallPanelRows(), BlurView::Style::Dark, m_adjustLinks,
                   [this](ui::Control& sender) { onBrushModePanelBtnPressed(sender); }) {}

CustomAdjustWorkMenuiPad::~CustomAdjustWorkMenuiPad() = default;

std::unique_ptr<ui::View> CustomAdjustWorkMenuiPad::createWorkPanelWithFrame(const ui::Rect& frame,
                                                                             const std::string& title) {
  std::unique_ptr<ui::View> panel = CustomWorkMenu::createWorkPanelWithFrame(frame, title);
  // Flexible margins on all four sides, with no flexible size, keep the panel's size when the
  // parent resizes; only its position moves.
  panel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                             ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  return panel;
}

std::unique_ptr<ui::View> CustomAdjustWorkMenuiPad::createWorkViewForiPadWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  auto view = std::make_unique<ui::View>(frame);
  view->setBackgroundColor(ui::Color::clear());
  view->setTag(KSliderViewTag);

  RootMenu& root = RootMenu::rootMenu();
  const ui::Size parent = root.getParentViewFrame().size;
  const bool landscape = parent.width > parent.height;
  // The slider takes half the parent's width in landscape and two thirds in portrait: a 1024 by
  // 768 parent gives 512, and a 768 by 1024 parent also gives 512.
  const double sliderWidth = landscape ? parent.width / 2 : parent.width * 2 / 3;
  std::unique_ptr<ToolView> slider =
      makeAdjustSlider({std::trunc((width - sliderWidth) / 2), 0, sliderWidth, height - KSliderBottomRoom},
                       root.getParentView(), m_toolMenu, m_parameterID, *this);
  const ui::Size made = slider->frame().size;
  // The slider is placed from the size it actually came out at and dropped 5 below centre. In
  // landscape it is recentred across the whole width; in portrait it is centred in the width left
  // of the Brush button, at the requested size.
  const double y = (height - made.height) / 2 + KSliderCentreDrop;
  if (landscape)
    slider->setFrame({(width - made.width) / 2, y, made.width, made.height});
  else
    slider->setFrame(
        {std::trunc((width - KAdjustBrushButtonWidth - sliderWidth) / 2), y, sliderWidth, height - KSliderBottomRoom});
  slider->hideQuicky();
  // The container owns the slider; m_sliderView only keeps a pointer to it for fitScreenWithSize
  // and sliderView.
  m_sliderView.set(static_cast<ToolView*>(view->addSubview(std::move(slider))));

  std::unique_ptr<CustomButton> brush = makeAdjustBrushButton(
      {width - KAdjustBrushButtonWidth, 0, KAdjustBrushButtonWidth, height}, "brush_normal", "brush_active");
  // Presses on the Brush button go through m_adjustLinks to onBrushModeBtnPressed.
  m_adjustLinks.addAction(*brush, ui::kControlEventTouchUpInside,
                          [this](ui::Control& sender) { onBrushModeBtnPressed(sender); });
  m_brushModeBtn.set(static_cast<CustomButton*>(view->addSubview(std::move(brush))));
  return view;
}

void CustomAdjustWorkMenuiPad::onBrushModeBtnPressed(ui::Control& sender) {
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) {
    // The state is toggled before the delegate is called, so the menu's onWorkPanelButtonPressed
    // reads the new state. Brush mode then turns on exactly when the small panel is shown.
    const bool becomesActive = button->getCurrentState() == CustomButton::kStateNormal;
    button->setButtonState(becomesActive ? CustomButton::kStateActive : CustomButton::kStateNormal);
    showBrushModePanel(becomesActive, false);
  }
  // A sender that is not a CustomButton still reaches the delegate, but without a state change or
  // a panel move.
  if (m_delegate) m_delegate->onWorkPanelButtonPressed(sender);
}

void CustomAdjustWorkMenuiPad::showBrushModePanel(bool show, bool quickly) {
  const ui::Size parent = RootMenu::rootMenu().getParentViewFrame().size;
  const double width = AdjustBrushModeSmallPanel::KWidth;
  // The small panel sits flush with the parent's right edge, with its bottom 125 above the
  // parent's bottom, just over the work panel. A parent 768 high gives y = trunc(768 - 132 - 125)
  // = 511.
  m_smallPanel.showBrushModePanel(
      show, quickly,
      {parent.width - width, std::trunc(parent.height - KSmallPanelHeight - KWorkPanelHeight), width,
       KSmallPanelHeight});
}

void CustomAdjustWorkMenuiPad::onBrushModePanelBtnPressed(ui::Control& sender) {
  if (ui::View* rows = m_smallPanel.panel())
    for (const std::unique_ptr<ui::View>& subview : rows->subviews()) {
      auto* button = dynamic_cast<CustomButton*>(subview.get());
      // With rows 3, 4 and 5, skipping the sender, Eraser and Show mask leaves only Settings to be
      // set back to normal, and only when another row was pressed.
      if (button && button != &sender && button->tag() != kAdjustPadEraserTag && button->tag() != kAdjustPadShowMaskTag)
        button->setButtonState(CustomButton::kStateNormal);
    }
  if (m_delegate) m_delegate->onSecondTitleButtonPressed(sender);
}

void CustomAdjustWorkMenuiPad::onApplyCancelBntPressed(ui::Control& sender) {
  // The settings panel closes first. When the small panel's container exists, the small panel
  // hides without animation before the delegate applies or cancels.
  hideSettingsPanelIfVisible();
  if (m_smallPanel.container()) showBrushModePanel(false, true);
  if (m_delegate) m_delegate->onApplyCancelPanelButtonPressed(sender);
}

void CustomAdjustWorkMenuiPad::fitScreenWithSize(const ui::Size& size) {
  ToolView* slider = m_sliderView.get();
  if (!slider) return;
  // Only the slider's x changes: it is centred in the full width in landscape, or in the width
  // left of the Brush button otherwise. A 1024 by 768 size with a 512-wide slider gives x = 256.
  const double room = size.width > size.height ? size.width : size.width - KAdjustBrushButtonWidth;
  const ui::Rect frame = slider->frame();
  slider->setFrame({std::trunc((room - frame.size.width) / 2), frame.origin.y, frame.size.width, frame.size.height});
}

// The settings panel and the small panel are never shown together: the small panel leaves at once
// when settings appear and slides back when they go.
void CustomAdjustWorkMenuiPad::handleOnBrushStgsBecomeVisible() { showBrushModePanel(false, true); }

void CustomAdjustWorkMenuiPad::handleOnBrushStgsDissapear() { showBrushModePanel(true, false); }
