// The phone work panel's collapse and expand, and the title strip's return from its second view.
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"

namespace {

// The expanded row's margin above its buttons, except on a 5.5-inch display.
constexpr double kExpandedRowMargin = 10;
// A collapsed row keeps one point of height.
constexpr double kCollapsedRowHeight = 1;
// Second-view buttons above this tag switch their siblings off.
constexpr int kExclusiveButtonTagAbove = 1000;

// The pieces of the panel the root menu shows, found by their tags.
struct ShownPanel {
  ui::View* panel;
  ui::View* row;
  ui::View* applyStrip;
  ui::View* titleStrip;
  ui::View* triangle;

  // Each piece is looked up by tag once per call, and any missing piece stays null, so every use
  // below checks it. The triangle is searched only inside the title strip, so without a strip it
  // is null too.
  explicit ShownPanel(ui::View* shown)
      : panel(shown),
        row(shown->viewWithTag(CustomWorkMenu::KButtonRowTag)),
        applyStrip(shown->viewWithTag(CustomWorkMenu::KApplyCancelPanelTag)),
        titleStrip(shown->viewWithTag(CustomWorkMenu::KTitlePanelTag)),
        triangle(titleStrip ? titleStrip->viewWithTag(CustomWorkMenu::KTriangleTag) : nullptr) {}

  // Zero without a title strip, in which case the row is placed at the panel's top.
  double titleHeight() const { return titleStrip ? titleStrip->frame().size.height : 0; }
  ui::Size applySize() const { return applyStrip ? applyStrip->frame().size : ui::Size{}; }
};

// Truncated to whole points; 0 when the root menu has no toolbar view.
int toolbarHeight(RootMenu& root) {
  const ui::View* toolbar = root.getToolbarView();
  return toolbar ? static_cast<int>(toolbar->frame().size.height) : 0;
}

}  // namespace

// The flag turns false only when the animation completes, so a second request that arrives during
// the animation passes this guard; the row-height test below keeps that repeat harmless.
void CustomWorkMenu::updatePanelForSwipeDown() {
  if (!m_isPanelWholeVisible) return;
  RootMenu& root = RootMenu::rootMenu();
  ui::View* shown = root.getWorkPanel();
  if (!shown) return;
  const ShownPanel parts(shown);
  const double parentHeight = root.getParentViewFrame().size.height;
  const double panelWidth = shown->frame().size.width;
  // The panel less its row. A row already collapsing (a second request during the animation) is
  // no longer part of the panel's height, so the move repeats instead of creeping a point further.
  const bool rowShown = parts.row && parts.row->frame().size.height != kCollapsedRowHeight;
  // Example: a 160-point panel with a 70-point row collapses to 90. On a repeat request the row
  // already reads 1, so the height stays 90 instead of 89.
  const double height = shown->frame().size.height - (rowShown ? parts.row->frame().size.height : 0);
  const ui::Size apply = parts.applySize();
  // The triangle is unhidden before the animation so that its alpha can fade up to 1.
  if (parts.triangle) parts.triangle->setHidden(false);
  ui::View::animate(
      KPanelAnimationDuration, 0, ui::kAnimationOptionCurveEaseOut,
      [&] {
        // The panel stays pinned to the parent's bottom: with a 600-point parent and a height of
        // 90, its origin y is 510.
        parts.panel->setFrame({0, parentHeight - height, panelWidth, height});
        if (parts.row) {
          // The row is kept 1 point tall rather than 0, which is the value the rowShown test
          // recognises.
          parts.row->setFrame({0, parts.titleHeight(), parts.row->frame().size.width, kCollapsedRowHeight});
          parts.row->setAlpha(0);
        }
        if (parts.triangle) parts.triangle->setAlpha(1);
        // The apply strip keeps its size and moves to the panel's new bottom edge.
        if (parts.applyStrip) parts.applyStrip->setFrame({0, height - apply.height, apply.width, apply.height});
      },
      raiseInterfaceAnimationCounter([this, alive = std::weak_ptr<const void>(m_lifetime)](bool) {
        if (!alive.expired()) m_isPanelWholeVisible = false;
      }));
  // Gives the root menu the toolbar height and the panel's new height, both truncated to int, to
  // lay the image out against.
  root.setNewImageTopMargin(toolbarHeight(root), 0, static_cast<int>(height), 0);
}

void CustomWorkMenu::updatePanelForSwipeUp() {
  if (m_isPanelWholeVisible) return;
  RootMenu& root = RootMenu::rootMenu();
  ui::View* shown = root.getWorkPanel();
  if (!shown) return;
  const ShownPanel parts(shown);
  // A collapsed row is only 1 point tall, so the first Button subview's height is used instead: a
  // collapsed row holding 60-point buttons gives 60.
  double rowHeight = parts.row ? parts.row->frame().size.height : 0;
  if (parts.row)
    for (const std::unique_ptr<ui::View>& subview : parts.row->subviews())
      if (dynamic_cast<const ui::Button*>(subview.get())) {
        rowHeight = subview->frame().size.height;
        break;
      }
  const double margin = SysInfo::is5_5InchDisplay() ? 0 : kExpandedRowMargin;
  const ui::Size apply = parts.applySize();
  // Example: 60-point buttons, a 30-point title, a 44-point apply strip and a 10-point margin make
  // a 144-point panel.
  const double height = rowHeight + parts.titleHeight() + apply.height + margin;
  const double parentHeight = root.getParentViewFrame().size.height;
  const double panelWidth = shown->frame().size.width;
  ui::View::animate(
      KPanelAnimationDuration, 0, ui::kAnimationOptionCurveEaseOut,
      [&] {
        parts.panel->setFrame({0, parentHeight - height, panelWidth, height});
        if (parts.row) {
          // The row gets its button height plus the margin back, 70 in the example above.
          parts.row->setFrame({0, parts.titleHeight(), parts.row->frame().size.width, rowHeight + margin});
          parts.row->setAlpha(1);
        }
        if (parts.triangle) parts.triangle->setAlpha(0);
        if (parts.applyStrip) parts.applyStrip->setFrame({0, height - apply.height, apply.width, apply.height});
      },
      raiseInterfaceAnimationCounter(
          [this, alive = std::weak_ptr<const void>(m_lifetime), triangle = parts.triangle,
           triangleAlive = parts.triangle ? parts.triangle->lifetime() : std::weak_ptr<const void>()](bool) {
            // The triangle belongs to the view tree, so its own lifetime token is checked before
            // it is hidden, after its fade-out has finished.
            if (!triangleAlive.expired()) triangle->setHidden(true);
            if (!alive.expired()) m_isPanelWholeVisible = true;
          }));
  root.setNewImageTopMargin(toolbarHeight(root), 0, static_cast<int>(height), 0);
}

void CustomWorkMenu::onBrushModeSecondViewBtnsPressed(ui::Control& sender) {
  ui::View* parent = sender.superview();
  // Only tags above 1000 reset their CustomButton siblings to normal; tag 1000 itself does not.
  // The sender's own state is left as it is.
  if (sender.tag() > kExclusiveButtonTagAbove && parent)
    for (const std::unique_ptr<ui::View>& sibling : parent->subviews())
      if (auto* button = dynamic_cast<CustomButton*>(sibling.get()); button && button != &sender)
        button->setButtonState(CustomButton::kStateNormal);

  // Every button but back goes to the delegate; without a delegate the press is dropped.
  if (sender.tag() != KBackButtonTag) {
    if (m_delegate) m_delegate->onSecondTitleButtonPressed(sender);
    return;
  }
  // The back button's parent's parent is taken to be the title strip.
  ui::View* titleStrip = parent ? parent->superview() : nullptr;
  if (!titleStrip) return;
  ui::View::animate(
      KPanelAnimationDuration, 0, ui::kAnimationOptionCurveEaseIn,
      [titleStrip] {
        const ui::Rect frame = titleStrip->frame();
        // Moves the strip to x 0 and keeps its y and size, animated with ease-in.
        titleStrip->setFrame({0, frame.origin.y, frame.size.width, frame.size.height});
      },
      raiseInterfaceAnimationCounter());
}
