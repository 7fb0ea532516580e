// The tablet loupe card's layout, from the strip at the bottom upwards.
#include "Retouch/Sources/Controls/LoupeToolMenuIPad.h"

#include <memory>

namespace {

// Roboto-Light at that size, or the system font when it is not available.
ui::Font loupeToolMenuIPadFont(double size) {
  return ui::Font::fontWithName("Roboto-Light", size).value_or(ui::Font::systemFont(size));
}

// The vertical space between the dividers and the label rows.
constexpr double kLoupeToolMenuIPadGap = 40;

}  // namespace

LoupeToolMenuIPad::LoupeToolMenuIPad(const ui::Rect& frame)
    : LoupeSettingsPanel<BlurView>(frame, Metrics{150, 140, 37.5, 187.5, 10, 35, loupeToolMenuIPadFont(21),
                                                  loupeToolMenuIPadFont(12), loupeToolMenuIPadFont(15)}) {
  const double w = frame.size.width, h = frame.size.height;
  // Disc and outline are centred on (w/2, h/3); 93.75 and 75 are half of 187.5 and 150.
  m_ringMaxView->setFrame({w * 0.5 - 93.75, h / 3 - 93.75, 187.5, 187.5});
  m_outRingView->setFrame({w * 0.5 - 75, h / 3 - 75, 150, 150});

  placeLabel(*m_lblTitle, 25, 25);
  m_imageViewLoupe->setFrame({{25, m_lblTitle->frame().maxY() + 5}, m_imageViewLoupe->frame().size});
  const ui::Rect icon = m_imageViewLoupe->frame();
  m_lblPercent->setFrame(
      {{icon.size.width + 30, icon.midY() - m_lblPercent->frame().size.height / 2}, m_lblPercent->frame().size});

  // The strip sits 10 above the bottom. Everything below is measured upward from it, so it is
  // placed first.
  createApplyCancelPanelWithFrame({0, h - kStripHeight - 10, w, kStripHeight});
  auto divider = [&](double y) {
    auto line = std::make_unique<ui::View>(ui::Rect{0, y, w, 1});
    line->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    // The divider is moved into the view; the pointer returned does not own it.
    return addSubview(std::move(line));
  };
  // The bottom divider sits 10 above the strip. At h 569 the strip starts at 513 and the divider
  // at 503.
  m_separatorBot = divider(m_parentView->frame().minY() - 10);

  // The zoom label ends 40 above the bottom divider and the radius label ends 40 above the zoom
  // label. With a 15-high label, the zoom label starts at 448.
  placeLabel(*m_lblZoom, 25, m_separatorBot->frame().minY() - m_lblZoom->frame().size.height - kLoupeToolMenuIPadGap);
  m_sliderZoom->setFrame({75, verticalCentre(*m_lblZoom) - 10, w - 100, 20});
  placeLabel(*m_lblRadius, 25, m_lblZoom->frame().minY() - m_lblRadius->frame().size.height - kLoupeToolMenuIPadGap);
  m_sliderRadius->setFrame({75, verticalCentre(*m_lblRadius) - 10, w - 100, 20});
  // The top divider's bottom edge sits 40 above the radius label, since the divider is 1 high.
  m_separatorTop = divider(m_lblRadius->frame().minY() - kLoupeToolMenuIPadGap - 1);
}

ui::Point LoupeToolMenuIPad::outlineOrigin(double side) const {
  // The same centre the constructor uses, so a resized outline stays centred there.
  return {bounds().size.width * 0.5 - side / 2, bounds().size.height / 3 - side / 2};
}

void LoupeToolMenuIPad::applied(float zoom, float radius) {
  // With no delegate set, the applied values are dropped.
  if (m_delegate) m_delegate->setValueLoupeZoom(zoom, radius);
}
