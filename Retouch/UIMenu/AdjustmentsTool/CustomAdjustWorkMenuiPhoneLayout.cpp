// The adjustments tool's phone panel across rotations, and its collapse and expand.
#include <cmath>

#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPhone.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Label.h"

namespace {

// The apply and cancel title colours: this grey is the normal colour in landscape and the
// highlighted colour in portrait.
const ui::Color kAdjustPhoneGray{0.5, 0.5, 0.5, 1};
const ui::Color kAdjustPhoneLightGray{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

// The strips and the slider view of the panel the root menu shows, found by their tags.
struct AdjustPhoneShownPanel {
  ui::View* panel;
  ui::View* applyStrip;
  ui::View* titleStrip;
  ui::View* sliderView;
  ui::View* triangle;

  // Each piece is looked up by tag, and any piece not found stays null. The triangle is searched
  // only inside the title strip, so callers check every pointer before they use it.
  explicit AdjustPhoneShownPanel(ui::View& shown)
      : panel(&shown),
        applyStrip(shown.viewWithTag(CustomWorkMenu::KApplyCancelPanelTag)),
        titleStrip(shown.viewWithTag(CustomWorkMenu::KTitlePanelTag)),
        sliderView(shown.viewWithTag(CustomAdjustWorkMenuiPhone::KSliderViewTag)),
        triangle(titleStrip ? titleStrip->viewWithTag(CustomWorkMenu::KTriangleTag) : nullptr) {}
};

// The apply strip's height and colours for the orientation; the strip's label shows only in
// landscape.
void fitAdjustPhoneApplyStrip(ui::View& strip, double panelHeight, double width, double height, bool landscape) {
  // Pinned to the panel's bottom edge: with the portrait numbers 150 and 43, the strip spans y 107
  // to 150.
  strip.setFrame({0, panelHeight - height, width, height});
  strip.setBackgroundColor(landscape ? ui::Color::white() : ui::Color::clear());
  for (const std::unique_ptr<ui::View>& subview : strip.subviews()) {
    // The walk stops at the first label, so only buttons that come before it in subview order are
    // restyled.
    if (auto* label = dynamic_cast<ui::Label*>(subview.get())) {
      label->setHidden(!landscape);
      break;
    }
    auto* button = dynamic_cast<ui::Button*>(subview.get());
    // Only the apply and cancel buttons are restyled; other buttons keep their look.
    if (!button ||
        (button->tag() != CustomWorkMenu::KApplyButtonTag && button->tag() != CustomWorkMenu::KCancelButtonTag))
      continue;
    button->setTitleColor(landscape ? kAdjustPhoneGray : ui::Color::white(), ui::kControlStateNormal);
    button->setTitleColor(landscape ? kAdjustPhoneLightGray : kAdjustPhoneGray, ui::kControlStateHighlighted);
    const ui::Rect frame = button->frame();
    // The origin and width are kept; only the height is matched to the strip's.
    button->setFrame({frame.origin.x, frame.origin.y, frame.size.width, height});
  }
}

// Gives 0 when the root menu has no toolbar view. The height is truncated to an int for
// setNewImageTopMargin.
int adjustPhoneToolbarHeight(RootMenu& root) {
  const ui::View* toolbar = root.getToolbarView();
  return toolbar ? static_cast<int>(toolbar->frame().size.height) : 0;
}

}  // namespace

// A square counts as portrait.
void CustomAdjustWorkMenuiPhone::fitScreenWithSize(const ui::Size& size) {
  const double width = size.width;
  const bool landscape = size.width > size.height;
  const bool large = SysInfo::is5_5InchDisplay();
  // For example, a portrait phone that is not large gets apply 43 and panel 150, and landscape
  // gets 34 and 74 on any phone.
  const double applyHeight =
      landscape ? KLandscapeApplyHeight : (large ? KLargePhonePortraitApplyHeight : KPortraitApplyHeight);
  const double panelHeight =
      landscape ? KLandscapePanelHeight : (large ? KLargePhonePortraitPanelHeight : KPortraitPanelHeight);
  RootMenu& root = RootMenu::rootMenu();
  // The root menu is resized before the panel's own pieces are laid out against panelHeight.
  root.updateWorkPanelSize({width, panelHeight}, !landscape);

  // Portrait hides the small panel at once. Landscape shows it only when brush mode is on and the
  // brush settings panel is not visible, then loads its buttons from the state map.
  if (!landscape) {
    showBrushModePanel(false, false);
  } else if (!root.isBrushSettingsPanelVisible() && toolState(KBrushModeKey)) {
    showBrushModePanel(true, false);
    setBrushModeBtnsStateForTitlePanel(0);
  }

  ui::View* shown = root.getWorkPanel();
  // With no shown panel, only the root size and the small panel change.
  if (!shown) return;
  const AdjustPhoneShownPanel parts(*shown);
  if (parts.applyStrip) fitAdjustPhoneApplyStrip(*parts.applyStrip, panelHeight, width, applyHeight, landscape);

  if (parts.titleStrip) {
    parts.titleStrip->setHidden(landscape);
    if (!landscape) {
      // The triangle is shown only by the swipe down, so a relayout into portrait hides it.
      if (parts.triangle) parts.triangle->setHidden(true);
      if (CustomButton* brushMode = m_brushModeTitlePanelBtn.get()) {
        const bool on = toolState(KBrushModeKey);
        // Reapplies the more button for the remembered brush mode. When it is off, the strip is
        // also put back at x 0, undoing the slide to its second half.
        showMoreButton(on, *brushMode);
        if (!on) {
          const ui::Rect frame = parts.titleStrip->frame();
          parts.titleStrip->setFrame({0, frame.origin.y, frame.size.width, frame.size.height});
        }
      }
      setBrushModeBtnsStateForTitlePanel(1);
    }
  }

  if (!parts.sliderView) return;
  // Portrait on a phone that is not large: the slider view starts at y 54 with height 150 - 43 -
  // 54 = 53. Landscape: y 0 and height 74 - 34 = 40.
  const double sliderY = landscape ? 0 : (large ? KLargePhoneTitleHeight : KPhoneTitleHeight);
  const double sliderHeight = panelHeight - applyHeight - sliderY;
  parts.sliderView->setFrame({0, sliderY, width, sliderHeight});
  // Both are reset because a swipe down may have left the view 1 point high and transparent.
  parts.sliderView->setHidden(false);
  parts.sliderView->setAlpha(1);
  if (ToolView* slider = m_sliderView.get()) {
    const double sliderWidth = sliderWidthFor(width, !landscape);
    // Centred in the width left after the landscape Brush button, truncated to whole points.
    const double x = std::trunc((width - (landscape ? KAdjustBrushButtonWidth : 0) - sliderWidth) / 2);
    const double drop = sliderDrop(!landscape, slider->getSliderType());
    const double height = slider->frame().size.height;
    // The frame centres the slider vertically and then adds the drop; setSliderNewFrame gets the
    // drop without the centring offset.
    slider->setFrame({x, drop + (sliderHeight - height) / 2, sliderWidth, height});
    slider->setSliderNewFrame({x, drop, sliderWidth, height});
  }
  if (CustomButton* brush = m_brushModeSliderPanelBtn.get()) {
    brush->setHidden(!landscape);
    // The Brush button keeps its x and takes the slider view's full height.
    brush->setFrame({brush->frame().origin.x, 0, KAdjustBrushButtonWidth, sliderHeight});
  }
}

void CustomAdjustWorkMenuiPhone::updatePanelForSwipeDown() {
  // Acts only from the fully shown state. The flag changes only in the completion, so a second
  // swipe during the animation runs the collapse again.
  if (!m_isPanelWholeVisible) return;
  RootMenu& root = RootMenu::rootMenu();
  ui::View* shown = root.getWorkPanel();
  if (!shown) return;
  const AdjustPhoneShownPanel parts(*shown);
  const ui::Rect panel = shown->frame();
  const double sliderHeight = parts.sliderView ? parts.sliderView->frame().size.height : 0;
  // Keeps only the strips: for example, 150 - 53 = 97.
  const double kept = panel.size.height - sliderHeight;
  const double parentHeight = root.getParentViewFrame().size.height;
  const double titleHeight = parts.titleStrip ? parts.titleStrip->frame().size.height : m_titleViewHeight;
  if (parts.triangle) parts.triangle->setHidden(false);
  ui::View::animate(
      KPanelAnimationDuration, 0, ui::kAnimationOptionCurveEaseOut,
      [&] {
        shown->setFrame({0, parentHeight - kept, panel.size.width, kept});
        if (parts.sliderView) {
          // Saved so that updatePanelForSwipeUp can restore the slider view's height.
          m_sliderPanelHeight = sliderHeight;
          // The slider view shrinks to 1 point and fades out; it is not hidden.
          parts.sliderView->setFrame({0, titleHeight, parts.sliderView->frame().size.width, 1});
          parts.sliderView->setAlpha(0);
        }
        if (parts.triangle) parts.triangle->setAlpha(1);
        if (parts.applyStrip) {
          const ui::Rect apply = parts.applyStrip->frame();
          // Keeps the apply strip at the bottom of the collapsed panel.
          parts.applyStrip->setFrame({apply.origin.x, kept - apply.size.height, apply.size.width, apply.size.height});
        }
      },
      raiseInterfaceAnimationCounter([this, alive = m_adjustLifetime](bool) {
        // The flag flips only after the animation ends, and only while this menu's lifetime token
        // is alive.
        if (!alive.expired()) m_isPanelWholeVisible = false;
      }));
  // The image margin takes the collapsed height at once, not after the animation.
  root.setNewImageTopMargin(adjustPhoneToolbarHeight(root), 0, static_cast<int>(kept), 0);
}

void CustomAdjustWorkMenuiPhone::updatePanelForSwipeUp() {
  // Acts only from the collapsed state.
  if (m_isPanelWholeVisible) return;
  RootMenu& root = RootMenu::rootMenu();
  ui::View* shown = root.getWorkPanel();
  if (!shown) return;
  const AdjustPhoneShownPanel parts(*shown);
  const double titleHeight = parts.titleStrip ? parts.titleStrip->frame().size.height : m_titleViewHeight;
  const double applyHeight = parts.applyStrip ? parts.applyStrip->frame().size.height : m_applyPanelHeight;
  // The full height is rebuilt from the saved slider height plus the current strips: for example,
  // 53 + 54 + 43 = 150.
  const double full = m_sliderPanelHeight + titleHeight + applyHeight;
  const double parentHeight = root.getParentViewFrame().size.height;
  const double width = shown->frame().size.width;
  ui::View::animate(
      KPanelAnimationDuration, 0, ui::kAnimationOptionCurveEaseOut,
      [&] {
        shown->setFrame({0, parentHeight - full, width, full});
        if (parts.sliderView) {
          parts.sliderView->setFrame({0, titleHeight, parts.sliderView->frame().size.width, m_sliderPanelHeight});
          parts.sliderView->setAlpha(1);
        }
        if (parts.triangle) parts.triangle->setAlpha(0);
        if (parts.applyStrip) {
          const ui::Rect apply = parts.applyStrip->frame();
          parts.applyStrip->setFrame({apply.origin.x, full - apply.size.height, apply.size.width, apply.size.height});
        }
      },
      raiseInterfaceAnimationCounter(
          [this, alive = m_adjustLifetime, triangle = parts.triangle,
           triangleAlive = parts.triangle ? parts.triangle->lifetime() : std::weak_ptr<const void>()](bool) {
            // The triangle is hidden after its fade-out ends, guarded by the triangle's own
            // lifetime, apart from the menu's.
            if (!triangleAlive.expired()) triangle->setHidden(true);
            if (!alive.expired()) m_isPanelWholeVisible = true;
          }));
  root.setNewImageTopMargin(adjustPhoneToolbarHeight(root), 0, static_cast<int>(full), 0);
}
