// The short pulse a settings container plays on a button before it closes its panels.
#include "Retouch/Sources/Controls/SettingsContainerPulse.h"

#include "platform/ui/LayerAnimation.h"

void playSettingsClosePulse(ui::View& imageView) {
  const auto scale = [](double s) { return ui::AnimatedValue(ui::AffineTransform::scaling(s, s)); };
  ui::LayerAnimation pulse = ui::LayerAnimation::keyframes(
      ui::LayerProperty::Transform, {scale(1), scale(1.1), scale(1.2), scale(1.1), scale(1)}, {0, 0.3, 0.5, 0.8, 1},
      kSettingsClosePulseDelay);
  imageView.layer().addAnimation("pulsing", std::move(pulse));
}
