// The phone loupe panel's portrait and landscape layouts.
#include "Retouch/Sources/Controls/LoupeToolMenu.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The preview's centre sits this far below the icon: the gap and half the largest disc.
constexpr double kLoupeToolMenuPreviewDrop = 20 + 66;
// The same side as Metrics.largestDiscSide; its half, 66.25, centres the disc below.
constexpr double kLoupeToolMenuLargestDisc = 132.5;
// The height the title row and the preview take together, less the title and the icon.
constexpr double kLoupeToolMenuPreviewRoom = 132;
// The top bar a landscape preview stays clear of when it places a new outline.
constexpr double kLoupeToolMenuLandscapeTopBar = 34;

}  // namespace

// The button font falls back to the 15-point system font when Roboto-Light is not available.
LoupeToolMenu::LoupeToolMenu(const ui::Rect& frame)
    : LoupeSettingsPanel<ui::View>(frame, Metrics{106, 96, 26.5, kLoupeToolMenuLargestDisc, 5, 30, ui::Font::systemFont(21),
                                                  ui::Font::systemFont(12),
                                                  ui::Font::fontWithName("Roboto-Light", 15).value_or(ui::Font::systemFont(15))}) {
  const double w = frame.size.width, h = frame.size.height;
  setBackgroundColor(ui::Color::black().withAlpha(0.7));
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);

  // A 0.5-wide divider, hidden until landscape. It is inserted at index 0 so it lies behind every
  // other part.
  auto separator = std::make_unique<ui::View>(ui::Rect{0, 0, 0.5, 106});
  separator->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  separator->setHidden(true);
  m_separatorLandscape = insertSubview(std::move(separator), 0);

  // Disc and outline are centred on (w/2, h/3); on a 320 by 480 frame that is (160, 160), and the
  // disc starts at (93.75, 93.75).
  m_ringMaxView->setFrame({w * 0.5 - 66.25, h / 3 - 66.25, 132.5, 132.5});
  m_outRingView->setFrame({w * 0.5 - 53, h / 3 - 53, 106, 106});

  // Labels start at x 25. Sliders start at x 75 and are w - 100 wide, leaving 25 on the right,
  // each one 20 high and centred on its label.
  placeLabel(*m_lblRadius, 25, h * 0.55);
  m_sliderRadius->setFrame({75, verticalCentre(*m_lblRadius) - 10, w - 100, 20});
  placeLabel(*m_lblZoom, 25, m_lblRadius->frame().maxY() + 15);
  m_sliderZoom->setFrame({75, verticalCentre(*m_lblZoom) - 10, w - 100, 20});
  placeTitleRow(15, 25);
  createApplyCancelPanelWithFrame({0, h - kStripHeight, w, kStripHeight});
}

void LoupeToolMenu::placeTitleRow(double x, double y) {
  placeLabel(*m_lblTitle, x, y);
  // The icon sits 5 below the title. The percentage's x is the icon's width plus 20, measured from
  // the panel's edge rather than from x, and it is centred on the icon.
  m_imageViewLoupe->setFrame({{x, m_lblTitle->frame().maxY() + 5}, m_imageViewLoupe->frame().size});
  const ui::Rect icon = m_imageViewLoupe->frame();
  m_lblPercent->setFrame(
      {{icon.size.width + 20, icon.midY() - m_lblPercent->frame().size.height / 2}, m_lblPercent->frame().size});
}

ui::Point LoupeToolMenu::outlineOrigin(double side) const {
  const double w = bounds().size.width, h = bounds().size.height;
  // When the view is as tall as it is wide or taller, the outline is centred on (w/2, h/3), as the
  // constructor places it.
  if (w <= h) return {w * 0.5 - side / 2, h / 3 - side / 2};
  const double titleHeight = m_lblTitle->frame().size.height, iconHeight = m_imageViewLoupe->frame().size.height;
  // In landscape, the title, icon and preview block is centred in the height below a 34-high bar,
  // then moved down 5. For h 320, title 25 and icon 30: trunc((320 - 34 - 187) / 2) + 5 = 54, and
  // the centre is 54 + 25 + 30 + 86 = 195.
  const double top = std::trunc((h - kLoupeToolMenuLandscapeTopBar - (titleHeight + kLoupeToolMenuPreviewRoom + iconHeight)) * 0.5) + 5;
  const double centre = top + titleHeight + iconHeight + kLoupeToolMenuPreviewDrop;
  // w * 0.2 is the middle of the left 40 per cent column.
  return {w * 0.2 - side / 2, centre - side / 2};
}

void LoupeToolMenu::applied(float zoom, float radius) {
  // With no delegate set, the applied values are dropped.
  if (m_delegate) m_delegate->setValueLoupeZoom(zoom, radius);
}

void LoupeToolMenu::rotateToLandscape(int screenWidth, int screenHeight, int topPanelHeight) {
  const double w = screenWidth, h = screenHeight;
  // The preview column's width is truncated; the controls column is the exact remaining 60 per
  // cent.
  const double previewWidth = std::trunc(w * 0.4), controlsWidth = 0.6 * w;
  m_separatorLandscape->setHidden(false);
  m_separatorLandscape->setFrame({w * 0.4, 0, 1, h});

  const ui::Size title = m_lblTitle->frame().size, icon = m_imageViewLoupe->frame().size;
  // With topPanelHeight 34, this yields the same preview centre that outlineOrigin computes, so
  // later radius changes keep the outline where the rotation put it.
  const double top = std::trunc((h - topPanelHeight - (title.height + kLoupeToolMenuPreviewRoom + icon.height)) * 0.5);
  const double row = top + 5 + title.height;
  m_lblTitle->setFrame({{(previewWidth - title.width) * 0.5, top}, title});
  m_imageViewLoupe->setFrame({{(previewWidth - icon.width) * 0.5, row}, icon});
  // The percentage's x is the title's left edge plus the icon's width and 5.
  m_lblPercent->setFrame({{(previewWidth - title.width) * 0.5 + 5 + icon.width, row}, m_lblPercent->frame().size});

  const ui::Point centre{previewWidth / 2, row + icon.height + kLoupeToolMenuPreviewDrop};
  // Disc and outline keep their sizes and only move, so a radius already chosen survives the
  // rotation.
  for (ui::View* circle : {m_ringMaxView, m_outRingView}) {
    const ui::Size size = circle->frame().size;
    circle->setFrame({centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height});
  }

  const ui::Size strip = m_parentView->frame().size;
  // The strip is centred in the controls column, 20 above the bottom.
  m_parentView->setFrame({previewWidth + (controlsWidth - strip.width) * 0.5, h - strip.height - 20, strip.width, strip.height});

  // The label column is the wider label's width, truncated, plus a 10-point gap.
  const double labelColumn = std::trunc(std::max(m_lblRadius->frame().size.width, m_lblZoom->frame().size.width)) + 10;
  const double sliderWidth = m_sliderRadius->frame().size.width;
  // Labels and sliders are centred together in the controls column, and the sliders keep their
  // portrait width. At w 568: column 227, controls 340.8, label column 50, slider 220, so left =
  // 227 + trunc(70.8 / 2) = 262.
  const double left = previewWidth + std::trunc((controlsWidth - (labelColumn + sliderWidth)) * 0.5);
  // The radius label ends 10 above the middle and the zoom label starts 10 below it.
  m_lblRadius->setFrame({{left, h * 0.5 - 10 - m_lblRadius->frame().size.height}, m_lblRadius->frame().size});
  m_lblZoom->setFrame({{left, h * 0.5 + 10}, m_lblZoom->frame().size});
  m_sliderRadius->setFrame({left + labelColumn, verticalCentre(*m_lblRadius) - 10, sliderWidth, 20});
  m_sliderZoom->setFrame({left + labelColumn, verticalCentre(*m_lblZoom) - 10, sliderWidth, 20});
  // The frame size is unchanged, so half its width keeps the outline round.
  m_outRingView->layer().setCornerRadius(m_outRingView->frame().size.width / 2);
}

void LoupeToolMenu::rotateToPortrait(int screenWidth, int screenHeight, int /*topPanelHeight*/) {
  const int w = screenWidth, h = screenHeight;
  m_separatorLandscape->setHidden(true);
  // The disc and outline return to the centre (w/2, h/3) at their current sizes.
  m_ringMaxView->setFrame({w / 2 - 66.25, h / 3 - 66.25, 132.5, 132.5});
  const ui::Size outline = m_outRingView->frame().size;
  m_outRingView->setFrame({w / 2 - outline.width / 2, h / 3 - outline.height / 2, outline.width, outline.height});
  placeTitleRow(15, 25);
  const ui::Size strip = m_parentView->frame().size;
  // The strip goes back flush to the bottom-left, keeping its size.
  m_parentView->setFrame({0, h - strip.height, strip.width, strip.height});
  placeLabel(*m_lblRadius, 25, h * 0.55);
  // The sliders take their width from the new width again, w - 100.
  m_sliderRadius->setFrame({75, verticalCentre(*m_lblRadius) - 10, w - 100.0, 20});
  placeLabel(*m_lblZoom, 25, m_lblRadius->frame().maxY() + 15);
  m_sliderZoom->setFrame({75, verticalCentre(*m_lblZoom) - 10, w - 100.0, 20});
  m_outRingView->layer().setCornerRadius(m_outRingView->frame().size.width / 2);
}
