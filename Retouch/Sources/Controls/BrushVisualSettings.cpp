// The square brush preview above the brush settings.
#include "Retouch/Sources/Controls/BrushVisualSettings.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"

#include <algorithm>
#include <cmath>

BrushVisualSettingsContentView::BrushVisualSettingsContentView(const ui::Rect& frame, int /*countOfParameters*/,
                                                               bool fullscreenBackground)
    : ui::View(frame) {
  // With fullscreenBackground set, the preview uses the same translucent color as the tablet card.
  // Otherwise it is clear.
  setBackgroundColor(fullscreenBackground ? ui::Color::rgb(26, 30, 41, 0.8) : ui::Color::clear());
  auto blur = std::make_unique<BlurView>(bounds());
  blur->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  blur->setHidden(true);
  // Inserted at index 0 so it stays behind every other view. It starts hidden, and placeAt hides
  // it again.
  m_blurLandBgView = static_cast<BlurView*>(insertSubview(std::move(blur), 0));
  if (brushpanels::isPad()) {
    createiPadBrushVisualRadiusPanel();
  } else {
    createiPhoneBrushVisualRadiusPanel();
  }
  // A tap anywhere on the view and a downward swipe both ask the delegate to hide the panels.
  const auto close = [this](ui::GestureRecognizer&) { hideCurrentViewOnTap(); };
  m_tap = static_cast<ui::TapGestureRecognizer*>(
      addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>(close)));
  m_swipe = static_cast<ui::SwipeGestureRecognizer*>(
      addGestureRecognizer(std::make_unique<ui::SwipeGestureRecognizer>(ui::kSwipeDown, close)));
}

void BrushVisualSettingsContentView::hideCurrentViewOnTap() {
  if (m_delegate) m_delegate->hideBrushsettingsPanels();
}

void BrushVisualSettingsContentView::setValue(float value, int parameter) {
  if (m_brushVisualSettingsPanel) m_brushVisualSettingsPanel->setSliderValue(value, parameter);
  if (m_brushVisualRadiusPanel) m_brushVisualRadiusPanel->setCircleSize(value, parameter);
}

void BrushVisualSettingsContentView::setCurrentSliderValues(const std::vector<float>& values) {
  if (values.empty()) return;
  // With fewer than three values, hardness and opacity show 1. For example, {40} shows size 40 at
  // full hardness and opacity.
  setValue(values[0], BrushRadiusCirclePanel::kSizeParameter);
  const bool sizeOnly = values.size() < 3;
  setValue(sizeOnly ? 1.0f : values[1], BrushRadiusCirclePanel::kHardnessParameter);
  setValue(sizeOnly ? 1.0f : values[2], BrushRadiusCirclePanel::kOpacityParameter);
}

void BrushVisualSettingsContentView::hideBrushVisualRadiusPanel() {
  // The radius preview is only made transparent, while the sliders view is removed and its pointer
  // cleared. After that, createBrushVisualSliders builds a new one.
  if (m_brushVisualRadiusPanel) m_brushVisualRadiusPanel->setAlpha(0);
}

void BrushVisualSettingsContentView::hideBrushVisualSliders() {
  if (!m_brushVisualSettingsPanel) return;
  m_brushVisualSettingsPanel->removeFromSuperview();
  m_brushVisualSettingsPanel = nullptr;
}

void BrushVisualSettingsContentView::updateControlsForPortOrientationWithFrame(const ui::Rect& frame) {
  // Portrait turns the gestures back on and keeps the current size. The landscape path does not
  // touch them.
  m_tap->setEnabled(true);
  m_swipe->setEnabled(true);
  placeAt(frame.origin, this->frame().size);
}

void BrushVisualSettingsContentView::updateControlsForLandOrientationWithFrame(const ui::Rect& frame) {
  // Landscape makes the view square, using its current width for both sides.
  placeAt(frame.origin, {this->frame().size.width, this->frame().size.width});
}

void BrushVisualSettingsContentView::placeAt(const ui::Point& origin, const ui::Size& size) {
  if (m_brushVisualRadiusPanel) {
    // The preview goes back to (0, 0) before the resize. It is then asked to lay itself out for
    // the rotation.
    m_brushVisualRadiusPanel->setFrame({{0, 0}, m_brushVisualRadiusPanel->frame().size});
  }
  setFrame({origin, size});
  if (m_brushVisualRadiusPanel) m_brushVisualRadiusPanel->updateControlsOnRotate();
  m_blurLandBgView->setHidden(true);
}

ui::Size BrushVisualSettingsContentView::getBrushVisualRadiusPanelSize() const {
  return m_brushVisualRadiusPanel ? m_brushVisualRadiusPanel->frame().size : ui::Size{0, 0};
}

double BrushVisualSettingsContentView::getSmallScreenSideWidth(bool shorter) { return brushpanels::screenSide(shorter); }

void BrushVisualSettingsContentView::createiPadBrushVisualRadiusPanel() {
  const ui::Size size = bounds().size;
  // Centred horizontally with its bottom edge at the view's vertical middle. For a side s, the
  // origin is ((width - s) / 2, height / 2 - s). A repeat call only moves the existing preview.
  const ui::Rect frame{(size.width - kPadPreviewSide) / 2, size.height / 2 - kPadPreviewSide, kPadPreviewSide,
                       kPadPreviewSide};
  if (m_brushVisualRadiusPanel) {
    m_brushVisualRadiusPanel->setFrame(frame);
    return;
  }
  m_brushVisualRadiusPanel =
      static_cast<BrushRadiusCirclePanel*>(addSubview(std::make_unique<BrushRadiusCirclePanel>(frame, 200)));
}

void BrushVisualSettingsContentView::createiPhoneBrushVisualRadiusPanel() {
  // The side is the shorter screen side divided by kPhonePreviewDivisor, truncated to an integer.
  // A repeat call only moves the sliders view, if there is one.
  const int side = static_cast<int>(getSmallScreenSideWidth(true) / kPhonePreviewDivisor);
  if (m_brushVisualRadiusPanel) {
    if (m_brushVisualSettingsPanel) {
      m_brushVisualSettingsPanel->setFrame({0, (bounds().size.height / 2 - side / 2) / 2, 152, double(side)});
    }
    return;
  }
  m_brushVisualRadiusPanel = static_cast<BrushRadiusCirclePanel*>(
      addSubview(std::make_unique<BrushRadiusCirclePanel>(ui::Rect{0, 0, double(side), double(side)}, 32)));
}

void BrushVisualSettingsContentView::createBrushVisualSliders() {
  // With no preview, positions are measured from an empty rect at the origin.
  const ui::Rect preview = m_brushVisualRadiusPanel ? m_brushVisualRadiusPanel->frame() : ui::Rect{};
  if (m_brushVisualSettingsPanel) {
    // A later call places the sliders view at 80% of the preview's width and 60% of its height.
    // For example, a 120 by 120 preview at the origin gives (96, 72). The first build uses two
    // thirds of the width, giving (80, 72).
    m_brushVisualSettingsPanel->setFrame({{preview.minX() + 0.8 * preview.size.width,
                                           preview.minY() + 0.6 * preview.size.height},
                                          m_brushVisualSettingsPanel->frame().size});
    return;
  }
  const ui::Size size = bounds().size;
  auto sliders = std::make_unique<BrushVisualSlidersView>(ui::Rect{size.width / 2, size.height / 2, 85, 50});
  sliders->setFrame({{preview.minX() + preview.size.width * 2 / 3, preview.minY() + 0.6 * preview.size.height},
                     sliders->frame().size});
  m_brushVisualSettingsPanel = static_cast<BrushVisualSlidersView*>(addSubview(std::move(sliders)));
}

void BrushVisualSettingsContentView::setBrushVisualRadiusPanelOrigin(const ui::Point& origin) {
  // Does nothing until a preview exists.
  if (m_brushVisualRadiusPanel) m_brushVisualRadiusPanel->setFrame({origin, m_brushVisualRadiusPanel->frame().size});
}
