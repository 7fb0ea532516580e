// A panel on the translucent dark backdrop.
#include "Retouch/Sources/Controls/BlurView.h"

#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"

BlurView::BlurView(const ui::Rect& frame, Style style) : ui::View(frame) {
  ui::View* backdrop = addSubview(makeDarkBlurBackdropView({{0, 0}, frame.size}));
  // The light style stops here, so it shows only the blurred backdrop and adds no veil on top.
  if (style == Style::Light) return;
  // The veil takes the backdrop's bounds and is added after it, so it sits above it. The
  // autoresizing mask keeps it covering the backdrop when the panel is resized.
  auto dimming = std::make_unique<ui::View>(backdrop->bounds());
  dimming->setBackgroundColor(ui::Color::black().withAlpha(KDimmingAlpha));
  dimming->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  addSubview(std::move(dimming));
}
