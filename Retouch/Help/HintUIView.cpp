// The animated hints' container.
#include "Retouch/Help/HintUIView.h"

#include <memory>

#include "Retouch/Help/HintLineViewQuick.h"
#include "Retouch/Help/HintSegmentViewQuick.h"
#include "Retouch/Help/HintSpotsViewQuick.h"
#include "platform/ui/Button.h"

namespace {

std::unique_ptr<ui::View> makeHintDemonstration(int tag, const ui::Rect& frame) {
  // Tags outside the three known hints give null, so the container shows only its dimming.
  switch (tag) {
    case HintUIView::KSegmentHint:
      return std::make_unique<HintSegmentViewQuick>(frame);
    case HintUIView::KLineHint:
      return std::make_unique<HintLineViewQuick>(frame);
    case HintUIView::KSpotsHint:
      return std::make_unique<HintSpotsViewQuick>(frame);
    default:
      return nullptr;
  }
}

}  // namespace

HintUIView::HintUIView(const ui::Rect& frame, int hintTag) : ui::View(frame) {
  setBackgroundColor(ui::Color::rgb(0, 0, 0, 0.5));
  // In the container's own coordinates: its bounds, wherever the container stands.
  if (std::unique_ptr<ui::View> demonstration = makeHintDemonstration(hintTag, bounds())) {
    demonstration->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    m_demonstration = addSubview(std::move(demonstration));
  }
  // The button is added after the demonstration, so it lies above it and takes every tap.
  auto button = std::make_unique<ui::Button>(ui::Rect(0, 0, frame.size.width, frame.size.height));
  button->setBackgroundColor(ui::Color::clear());
  button->addTarget(this, [this](ui::Control&) { onBackButtonPressed(); }, ui::kControlEventTouchUpInside);
  addSubview(std::move(button));
}

// Pending steps of the demonstration check its lifetime, so their chains stop once this removal
// destroys it.
void HintUIView::onBackButtonPressed() { removeFromSuperview(); }
