// The brushes tool's work panel on a phone.
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPhone.h"

#include <memory>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/SettingsContainerPulse.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/ImageView.h"

// The toggle is looked up anywhere in the panel by its tag; rowButton looks only inside the button
// row.
CustomButton* CustomBrushesWorkMenuiPhone::eraserToggle() const {
  ui::View* panel = getWorkPanelView();
  return panel ? dynamic_cast<CustomButton*>(panel->viewWithTag(KEraserButtonTag)) : nullptr;
}

CustomButton* CustomBrushesWorkMenuiPhone::rowButton(int tag) const {
  ui::View* panel = getWorkPanelView();
  ui::View* row = panel ? panel->viewWithTag(KButtonRowTag) : nullptr;
  return row ? dynamic_cast<CustomButton*>(row->viewWithTag(tag)) : nullptr;
}

// After the base, a toggle left active means eraser. Brush and Eraser in the row are set opposite
// each other.
void CustomBrushesWorkMenuiPhone::onFirstTitleBtnPressed(ui::Control& sender) {
  CustomWorkMenu::onFirstTitleBtnPressed(sender);
  auto* toggle = dynamic_cast<CustomButton*>(&sender);
  const bool eraser = toggle && toggle->getCurrentState() == CustomButton::kStateActive;
  if (CustomButton* brush = rowButton(BrushesToolMenu::KBrushButtonTag))
    brush->setButtonState(eraser ? CustomButton::kStateNormal : CustomButton::kStateActive);
  if (CustomButton* eraserButton = rowButton(BrushesToolMenu::KEraserButtonTag))
    eraserButton->setButtonState(eraser ? CustomButton::kStateActive : CustomButton::kStateNormal);
}

// The weak copy is taken before the delegate runs. If the delegate ends the panel,
// m_brushesLifetime goes with it, and the check after the call stops before the panel is touched.
void CustomBrushesWorkMenuiPhone::onWorkPanelBtnPressed(ui::Control& sender) {
  CustomWorkMenu::onWorkPanelBtnPressed(sender);
  if (auto* button = dynamic_cast<ui::Button*>(&sender)) playSettingsClosePulse(button->imageView());
  const std::weak_ptr<const void> alive = m_brushesLifetime;
  if (CustomWorkMenuDelegate* toolMenu = delegate()) toolMenu->onWorkPanelButtonPressed(sender);
  // The delegate's apply may have ended the panel.
  if (alive.expired() || sender.tag() == BrushesToolMenu::KSettingsButtonTag) return;
  CustomButton* eraserButton = rowButton(BrushesToolMenu::KEraserButtonTag);
  // Any Eraser state but normal, including active with settings, counts as chosen.
  const bool eraser = eraserButton && eraserButton->getCurrentState() != CustomButton::kStateNormal;
  CustomButton* toggle = eraserToggle();
  if (toggle == nullptr) return;
  animateCounted(KToggleFadeDuration, 0, 0, [toggle, eraser] {
    toggle->setButtonState(eraser ? CustomButton::kStateActive : CustomButton::kStateNormal);
  });
}

// The base unfolds first. The toggle fades to 0 over 0.3. It is hidden only when the fade ends and
// only if it still exists; the finished flag is ignored.
void CustomBrushesWorkMenuiPhone::updatePanelForSwipeUp() {
  CustomWorkMenu::updatePanelForSwipeUp();
  CustomButton* toggle = eraserToggle();
  if (toggle == nullptr) return;
  const std::weak_ptr<const void> alive = toggle->lifetime();
  animateCounted(
      KToggleFadeDuration, 0, 0, [toggle] { toggle->setAlpha(0); },
      [toggle, alive](bool) {
        if (!alive.expired()) toggle->setHidden(true);
      });
}

// Unhidden before the fade, so the rise to full alpha can be seen.
void CustomBrushesWorkMenuiPhone::updatePanelForSwipeDown() {
  CustomWorkMenu::updatePanelForSwipeDown();
  CustomButton* toggle = eraserToggle();
  if (toggle == nullptr) return;
  toggle->setHidden(false);
  animateCounted(KToggleFadeDuration, 0, 0, [toggle] { toggle->setAlpha(1); });
}

// Portrait is 127 high on a 5.5-inch display and 164 otherwise; landscape is 74. The width follows
// the orientation.
ui::Size CustomBrushesWorkMenuiPhone::panelSizeForPortrait(bool portrait) {
  const double height =
      portrait ? (SysInfo::is5_5InchDisplay() ? KPortraitHeight5_5Inch : KPortraitHeight) : KLandscapeHeight;
  return {getSmallScreenSideWidth(portrait), height};
}

std::unique_ptr<ui::View> CustomBrushesWorkMenuiPhone::createWorkPanelWithFrame(const ui::Rect& frame,
                                                                                const std::string& title) {
  std::unique_ptr<ui::View> panel = CustomWorkMenu::createWorkPanelWithFrame(frame, title);
  const ui::Size parent = RootMenu::rootMenu().getParentViewFrame().size;
  // The orientation is read from the root menu's parent view: portrait when it is taller than
  // wide.
  layoutPanelForPortrait(*panel, parent.height > parent.width);
  return panel;
}

// Portrait on another display: 164 high, a 55 title, a 44 bar, a row of 65, and buttons 10 down
// and 55 high. Landscape hides the title strip, uses a 34 bar and a row of 40, and paints the
// apply strip white.
void CustomBrushesWorkMenuiPhone::layoutPanelForPortrait(ui::View& panel, bool portrait) {
  const bool large = SysInfo::is5_5InchDisplay();
  const ui::Size size = panelSizeForPortrait(portrait);
  const double title = portrait ? (large ? KTitleHeight5_5Inch : KTitleHeight) : 0;
  const double bar = portrait ? (large ? KBarHeight5_5Inch : KBarHeight) : KLandscapeBarHeight;
  const ui::Rect frame = panel.frame();
  panel.setFrame({frame.origin, size});
  if (ui::View* strip = panel.viewWithTag(KTitlePanelTag)) {
    strip->setHidden(!portrait);
    strip->setFrame({0, 0, strip->frame().size.width, title});
  }
  if (ui::View* apply = panel.viewWithTag(KApplyCancelPanelTag)) {
    apply->setFrame({0, size.height - bar, size.width, bar});
    apply->setBackgroundColor(portrait ? ui::Color::clear() : ui::Color::white());
  }
  ui::View* row = panel.viewWithTag(KButtonRowTag);
  // Without buttons the layout stops here, before dividing by the count.
  if (row == nullptr || m_btnsCount <= 0) return;
  const double rowHeight = size.height - title - bar;
  row->setFrame({0, title, size.width, rowHeight});
  const double width = size.width / m_btnsCount;
  const double top = portrait && !large ? KRowTopMargin : 0;
  int index = 0;
  for (const std::unique_ptr<ui::View>& subview : row->subviews()) {
    auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
    if (button == nullptr) continue;
    // Buttons share the width evenly in subview order. Only title-icon buttons take a slot, so a
    // 375 width with four buttons gives 93.75 each.
    button->setFrame({index * width, top, width, rowHeight - top});
    ++index;
  }
}

// The root menu hears the new size even when there is no panel view.
void CustomBrushesWorkMenuiPhone::fitScreenWithSize(const ui::Size& size) {
  const bool portrait = size.height > size.width;
  if (ui::View* panel = getWorkPanelView()) layoutPanelForPortrait(*panel, portrait);
  RootMenu::rootMenu().updateWorkPanelSize(panelSizeForPortrait(portrait), portrait);
}
