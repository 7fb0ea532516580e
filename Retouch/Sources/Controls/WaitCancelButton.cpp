// The wait's Cancel button on its dimming layer.
#include "Retouch/Sources/Controls/WaitCancelButton.h"

#include "platform/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ReleaseViewLater.h"

namespace {

// The button is 120 by 40 points and sits 12 points below top; its corners are rounded by 8 and it
// has a 1-point white border.
constexpr double KWaitCancelWidth = 120;
constexpr double KWaitCancelHeight = 40;
constexpr double KWaitCancelBelowStrip = 12;
constexpr double KWaitCancelBorderWidth = 1;
constexpr double KWaitCancelFontSize = 17;
constexpr double KWaitCancelCornerRadius = 8;
const ui::Color KWaitCancelBackground = ui::Color::rgb(26, 30, 41, 0.85);

}  // namespace

ui::Button& addWaitCancelButton(ui::View& dimming, double top, std::function<void()> onCancel) {
  const double width = dimming.bounds().size.width;
  // The x position centres the button on the layer: on a 375-wide layer, x = (375 − 120) / 2 =
  // 127.5, and y = top + 12.
  auto button = std::make_unique<ui::Button>(
      ui::Rect{(width - KWaitCancelWidth) / 2, top + KWaitCancelBelowStrip, KWaitCancelWidth, KWaitCancelHeight});
  button->setTitle(platform::Bundle::mainBundle().localizedString("Cancel"), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button->titleLabel().setFont(ui::Font::systemFont(KWaitCancelFontSize));
  button->setBackgroundColor(KWaitCancelBackground);
  button->layer().setCornerRadius(KWaitCancelCornerRadius);
  button->layer().setBorderWidth(KWaitCancelBorderWidth);
  button->layer().setBorderColor(ui::Color::white());
  // Flexible side margins keep the button centred when the layer's width changes. A flexible
  // bottom margin keeps its distance from the layer's top fixed.
  button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                              ui::kAutoresizingFlexibleBottomMargin);
  // The layer's tree owns the button from here on; placed only points at it.
  auto* placed = static_cast<ui::Button*>(dimming.addSubview(std::move(button)));
  // The button is its own target. The raw pointer in the lambda is valid only while the button is
  // in the tree, which the removal below ends.
  placed->addTarget(
      placed,
      [placed, onCancel = std::move(onCancel)](ui::Control&) {
        // Out of the tree before the cancel runs, which ends the wait; released once this action is over.
        ui::releaseViewLater(placed->removeFromSuperview());
        onCancel();
      },
      ui::kControlEventTouchUpInside);
  // The reference lasts only while the layer keeps the button; after a press the button is
  // detached and released.
  return *placed;
}
