// Building the colour picker, placing its markers and turning touches into the stored colour.
#include "Retouch/Sources/Controls/ColorPickerView.h"

#include "Retouch/Sources/Controls/SelectionColorPreset.h"
#include "Retouch/Sources/Controls/UIColor_HSVAdditions.h"
#include "platform/Presets.h"
#include "platform/ui/Touch.h"

namespace {

std::unique_ptr<ui::ImageView> colorPickerImageView(const ui::Rect& frame, const char* image) {
  auto view = std::make_unique<ui::ImageView>(frame);
  view->setImage(ui::Image::imageNamed(image));
  return view;
}

}  // namespace

ColorPickerView::ColorPickerView(const ui::Rect& frame) : ui::View(frame) {
  auto showColor = std::make_unique<ui::View>(kShowColorFrame);
  showColor->addSubview(colorPickerImageView({0, 0, kShowColorFrame.size.width, kShowColorFrame.size.height},
                                             "selected_color_frame.png"));
  m_showColor = addSubview(std::move(showColor));
  m_gradientView = static_cast<GradientView*>(addSubview(std::make_unique<GradientView>(kGradientFrame)));
  // Each sendSubviewToBack puts a view behind all the others, so the last one sent ends deepest.
  // From the back the order is swatch, colour map, gradient bar, then the brightness marker and
  // the cross hairs.
  sendSubviewToBack(m_gradientView);
  // With several fingers down, dispatchTouches handles each touch in turn, and the last one
  // handled decides the stored colour.
  setMultipleTouchEnabled(true);
  m_brightnessBar =
      static_cast<ui::ImageView*>(addSubview(colorPickerImageView(kBrightnessBarFrame, "bar_select.png")));
  sendSubviewToBack(addSubview(colorPickerImageView(kColorMatrixFrame, "colormap.png")));
  m_crossHairs = static_cast<ui::ImageView*>(addSubview(colorPickerImageView(kCrossHairsFrame, "crosshair.png")));
  // The swatch lies behind everything; nothing overlaps it, so this changes no picture, but the
  // map, the bar and the markers stay in front should the layout ever change.
  sendSubviewToBack(m_showColor);
}

void ColorPickerView::setColor(const ui::Color& color) {
  m_currentColor = color;
  m_currentHue = UIColor_HSVAdditions::hue(color);
  m_currentSaturation = UIColor_HSVAdditions::saturation(color);
  m_currentBrightness = UIColor_HSVAdditions::brightness(color);
  m_gradientView->setTheColor(color);
  m_gradientView->setupGradient();
  m_showColor->setBackgroundColor(color);
  // Hue 0.5 and saturation 0.5 put the cross hairs at x 0.5 * 298 + 11 = 160 and y 0.5 * 257 + 120
  // = 248.5. This is the inverse of updateHueSatWithMovement.
  m_crossHairs->setCenter({m_currentHue * kColorMatrixFrame.size.width + kColorMatrixFrame.minX(),
                           (1 - m_currentSaturation) * kColorMatrixFrame.size.height + kColorMatrixFrame.minY()});
  // The marker's x ignores the gradient's own left edge: brightness 1 centres it at 0.05 * 300 =
  // 15, and brightness 0 centres it at 315.
  m_brightnessBar->setCenter(
      {(1 + kBrightnessOvershoot - m_currentBrightness) * m_gradientView->frame().size.width, kBrightnessBarCenterY});
}

void ColorPickerView::updateHueSatWithMovement(const ui::Point& point) {
  // Nothing is clamped here. dispatchTouchEvent calls this only for points inside the map, which
  // keeps hue and saturation within 0 to 1.
  m_currentHue = (point.x - kColorMatrixFrame.minX()) / kColorMatrixFrame.size.width;
  m_currentSaturation = 1 - (point.y - kColorMatrixFrame.minY()) / kColorMatrixFrame.size.height;
  // The bar shows the chosen hue and saturation; its own brightness runs along it.
  m_gradientView->setTheColor(ui::Color::hsb(m_currentHue, m_currentSaturation, 0.5));
  m_gradientView->setupGradient();
  m_currentColor = getColorShown();
  m_showColor->setBackgroundColor(m_currentColor);
}

void ColorPickerView::updateBrightnessWithMovement(const ui::Point& point) {
  // A touch at x 15 gives 1 - 0.05 + 0.05 = 1. The bar's left edge at x 10 gives about 1.017, and
  // its right end at x 310 gives about 0.017.
  m_currentBrightness = 1 - point.x / m_gradientView->frame().size.width + kBrightnessOvershoot;
  // The current colour stays the one the map gave: only the swatch and the stored colour follow.
  m_showColor->setBackgroundColor(getColorShown());
}

void ColorPickerView::animateView(ui::View& view, const ui::Point& position) {
  ui::View::animate(kMarkerAnimationDuration, [&view, position] {
    view.setCenter(position);
    view.setTransform(platform::AffineTransform::identity());
  });
}

void ColorPickerView::dispatchTouchEvent(const ui::Point& point) {
  // The map is tested first. The map and the gradient bar do not overlap, so at most one of them
  // takes a point.
  if (kColorMatrixFrame.contains(point)) {
    animateView(*m_crossHairs, point);
    updateHueSatWithMovement(point);
  } else if (m_gradientView->frame().contains(point)) {
    animateView(*m_brightnessBar, {point.x, kBrightnessBarCenterY});
    updateBrightnessWithMovement(point);
  } else {
    return;
  }
  WriteColorToPresets();
}

void ColorPickerView::WriteColorToPresets() {
  // Stores getColorShown rather than m_currentColor. A brightness drag therefore reaches the
  // presets even though m_currentColor keeps the brightness it had when the map last set it.
  g_presets.set(SelectionColorPreset::kKey, SelectionColorPreset::valueFromColor(getColorShown()));
  if (m_delegate) m_delegate->ReloadTable();
}

ui::Color ColorPickerView::getColorShown() const {
  return ui::Color::hsb(m_currentHue, m_currentSaturation, m_currentBrightness, 1);
}

void ColorPickerView::touchesBegan(const ui::TouchSet& touches) { dispatchTouches(touches); }

void ColorPickerView::touchesMoved(const ui::TouchSet& touches) { dispatchTouches(touches); }

void ColorPickerView::dispatchTouches(const ui::TouchSet& touches) {
  for (const ui::Touch* touch : touches) dispatchTouchEvent(touch->locationInView(this));
}
