// The wait's Cancel button on its dimming layer.
#include "Retouch/Sources/Controls/WaitCancelButton.h"

#include "Retouch/Sources/Controls/ReleaseViewLater.h"
#include "platform/Bundle.h"
#include "platform/ui/Button.h"

namespace {

constexpr double KWaitCancelWidth = 120;
constexpr double KWaitCancelHeight = 40;
// Below the middle, where the spinner and its caption stand.
constexpr double KWaitCancelBelowMiddle = 60;
constexpr double KWaitCancelFontSize = 17;
constexpr double KWaitCancelCornerRadius = 8;
const ui::Color KWaitCancelBackground = ui::Color::rgb(26, 30, 41, 0.85);

}  // namespace

ui::Button& addWaitCancelButton(ui::View& dimming, std::function<void()> onCancel) {
  const ui::Size size = dimming.bounds().size;
  auto button = std::make_unique<ui::Button>(ui::Rect{(size.width - KWaitCancelWidth) / 2,
                                                      size.height / 2 + KWaitCancelBelowMiddle, KWaitCancelWidth,
                                                      KWaitCancelHeight});
  button->setTitle(platform::Bundle::mainBundle().localizedString("Cancel"), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button->titleLabel().setFont(ui::Font::systemFont(KWaitCancelFontSize));
  button->setBackgroundColor(KWaitCancelBackground);
  button->layer().setCornerRadius(KWaitCancelCornerRadius);
  button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                              ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  auto* placed = static_cast<ui::Button*>(dimming.addSubview(std::move(button)));
  placed->addTarget(
      placed,
      [placed, onCancel = std::move(onCancel)](ui::Control&) {
        // Out of the tree before the cancel runs, which ends the wait; released once this action is over.
        releaseViewLater(placed->removeFromSuperview());
        onCancel();
      },
      ui::kControlEventTouchUpInside);
  return *placed;
}
