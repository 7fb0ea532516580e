// The translucent dark backdrop behind the editing screen's panels.
#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"

#include "platform/ui/View.h"

namespace {

// A strong blur so that the photo behind reads only as colour, and a tint dark enough for white
// captions, light enough that the colour still shows through.
constexpr double kBackdropBlurRadius = 40;
const ui::Color kBackdropTint = ui::Color::rgb(16, 16, 18, 0.72);

}  // namespace

void applyDarkBlurBackdrop(ui::View& view) {
  view.setBackgroundColor(kBackdropTint);
  view.layer().setBackdropBlurRadius(kBackdropBlurRadius);
}

std::unique_ptr<ui::View> makeDarkBlurBackdropView(const ui::Rect& frame) {
  auto backdrop = std::make_unique<ui::View>(frame);
  applyDarkBlurBackdrop(*backdrop);
  backdrop->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  return backdrop;
}
