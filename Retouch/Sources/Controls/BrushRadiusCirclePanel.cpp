// The brush preview's ring, disc and softness layers.
#include "Retouch/Sources/Controls/BrushRadiusCirclePanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One entry per stacked image layer of the preview disc, naming the image and setting how fast its
// alpha grows with the feather value.
struct BrushPreviewSoftnessLayer {
  const char* image;
  // The layer's alpha is the feather value over this, at most 1: the hard-edged layers need a high
  // softness to show, the soft glow shows at almost any.
  double divisor;
};

// The order here matches m_softnessLayers and the stacking, bottom to top. For example, a feather
// of 50 gives alphas 0.5, about 0.67, about 0.77, 1 and 1.
constexpr std::array<BrushPreviewSoftnessLayer, 5> kBrushPreviewSoftnessLayers{{
    {"smooth_100", 100},
    {"smooth_75", 75},
    {"smooth_50", 65},
    {"smooth_25", 25},
    {"smooth_0", 10},
}};

}  // namespace

BrushRadiusCirclePanel::BrushRadiusCirclePanel(const ui::Rect& frame, double /*radiusViewHeight*/) : ui::View(frame) {
  const double w = frame.size.width, h = frame.size.height;
  // Half the height as corner radius makes the panel round when its frame is square.
  layer().setCornerRadius(h / 2);
  setBackgroundColor(ui::Color::rgb(0, 199, 140, 0.45));
  layer().setBorderColor(ui::Color::white().withAlpha(0.5));
  layer().setBorderWidth(2);

  // The ring and disc start centred at half the panel's size. setCircleSize later resizes them
  // about the panel's centre.
  const ui::Rect inner{w / 4, h / 4, w / 2, h / 2};
  auto ring = std::make_unique<ui::View>(inner);
  ring->setBackgroundColor(ui::Color::clear());
  ring->layer().setBorderColor(ui::Color::white().withAlpha(0.5));
  ring->layer().setBorderWidth(1);
  m_radiusCircle = addSubview(std::move(ring));

  // The disc must exist before setCircleSize and setAlpha, because both write to m_circleView.
  createCircleViewWithFrame(inner);
  setCircleSize(kStartSize, kSizeParameter);
  m_circleView->setAlpha(kStartDiscAlpha);
  setCircleFeatherValue(kStartFeather);
}

void BrushRadiusCirclePanel::createCircleViewWithFrame(const ui::Rect& frame) {
  auto disc = std::make_unique<ui::View>(frame);
  disc->setClipsToBounds(true);
  for (size_t i = 0; i < kBrushPreviewSoftnessLayers.size(); ++i) {
    auto layerView = std::make_unique<ui::ImageView>(ui::Rect{0, 0, frame.size.width, frame.size.height});
    layerView->setImage(ui::Image::imageNamed(kBrushPreviewSoftnessLayers[i].image));
    layerView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    m_softnessLayers[i] = static_cast<ui::ImageView*>(disc->addSubview(std::move(layerView)));
  }
  m_circleView = addSubview(std::move(disc));
}

void BrushRadiusCirclePanel::setCircleSize(float value, int parameter) {
  switch (parameter) {
    // Both ring and disc are recentred on the panel's bounds, so this works at any panel size.
    case kSizeParameter: {
      const double w = bounds().size.width, h = bounds().size.height;
      // The size is truncated to whole points. For example, 50.7 gives a ring of 50.
      const int ring = static_cast<int>(value);
      m_radiusCircle->setFrame({(w - ring) / 2, (h - ring) / 2, double(ring), double(ring)});
      m_radiusCircle->layer().setCornerRadius(ring / 2.0);
      // The disc sits inside the ring's border; below 4 points it is gone rather than negative.
      const int disc = std::max(0, static_cast<int>(value - (ring % 2 != 0 ? 3 : 4)));
      m_circleView->setFrame({(w - disc) / 2, (h - disc) / 2, double(disc), double(disc)});
      m_circleView->layer().setCornerRadius(disc / 2.0);
      break;
    }
    case kHardnessParameter:
      // Hardness is a fraction, so 1 becomes a feather of 100 and shows every layer fully, while 0
      // hides them all.
      setCircleFeatherValue(value * 100);
      break;
    case kOpacityParameter:
      // Opacity goes to the disc only; the ring's border keeps its own alpha.
      m_circleView->setAlpha(value);
      break;
    default:
      break;
  }
}

void BrushRadiusCirclePanel::setCircleFeatherValue(float feather) {
  // Each layer's alpha is capped at 1. The divisors never change the stacking order, only how
  // strongly each layer shows.
  for (size_t i = 0; i < kBrushPreviewSoftnessLayers.size(); ++i)
    m_softnessLayers[i]->setAlpha(std::min(1.0, feather / kBrushPreviewSoftnessLayers[i].divisor));
}

// Only the panel is re-rounded here; the ring and disc keep the sizes set by setCircleSize.
void BrushRadiusCirclePanel::updateControlsOnRotate() { layer().setCornerRadius(bounds().size.height / 2); }
