// The brush settings panel's layouts: the ones its container sends and the expandable and
// landscape forms that no screen uses.
#include "Retouch/Sources/Controls/BrushSettingsPanel.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"

#include <algorithm>
#include <cmath>

namespace {

// The height of the collapsed expandable panel.
double brushSettingsExpandableBase() { return SysInfo::is5_5InchDisplay() ? 76 : 99; }

// Moves a view while keeping its size.
void brushSettingsMoveTo(ui::View& view, double x, double y) { view.setFrame({{x, y}, view.frame().size}); }

}  // namespace

void BrushSettingsPanelView::updateControlsToFitSize(const ui::Rect& rect) {
  const double w = rect.size.width;
  const double h = rect.size.height;
  // The panel takes rect and the container fills it from (0, 0). The choice buttons are then laid
  // out again and the sliders are stretched to the width less both side margins.
  m_brushSettingsPanel->setFrame(rect);
  m_sliderContainerView->setFrame({0, 0, w, h});
  updateSliderContainerViewToFitSize({w, h});
  for (int parameter = 0; parameter < 3; ++parameter) {
    CustomSliderView* slider = m_sliders[parameter];
    if (!slider) continue;
    slider->resizeSliderViewToFitWidth(w - 2 * kSideMargin);
    if (ui::Label* label = m_valueLabels[parameter]) {
      label->sizeToFit();
      // The radius value label is pinned to the top. The other value labels keep their current y
      // and are only right-aligned.
      const double y = parameter == kBrushParameterSize ? 0 : label->frame().minY();
      brushSettingsMoveTo(*label, w - kSideMargin - label->frame().size.width, y);
    }
  }
}

// Stacks the built rows from the top. Each row's value label, caption and slider share one y, and
// the next row starts at that slider's maxY. Missing rows do not advance y.
void BrushSettingsPanelView::updateControlsToFitPortraitSize(const ui::Rect& rect) {
  const double w = rect.size.width;
  m_brushSettingsPanel->setFrame(rect);
  m_sliderContainerView->setFrame({0, 0, w, rect.size.height});
  double y = 0;
  for (int parameter = 0; parameter < 3; ++parameter) {
    CustomSliderView* slider = m_sliders[parameter];
    if (!slider) continue;
    if (ui::Label* label = m_valueLabels[parameter]) {
      label->sizeToFit();
      brushSettingsMoveTo(*label, w - kSideMargin - label->frame().size.width, y);
    }
    if (ui::Label* caption = m_textLabels[parameter]) brushSettingsMoveTo(*caption, kSideMargin, y);
    slider->setFrame({kSideMargin, y, w - 2 * kSideMargin, slider->frame().size.height});
    slider->resizeSliderViewToFitWidth(w - 2 * kSideMargin);
    y = slider->frame().maxY();
  }
}

void BrushSettingsPanelView::updateControlsToFitLandscapeSize(const ui::Rect& rect) {
  const double w = rect.size.width;
  m_brushSettingsPanel->setFrame(rect);
  m_sliderContainerView->setFrame({0, 0, w, rect.size.height});
  // e is the gap between sliders. n is at least 1 to avoid dividing by zero. For example, w = 900
  // on a tablet with n = 3 gives s = 300 - 60 = 240 and a first x of (900 - 720) / 3 = 60. The
  // sliders then sit at 60, 330 and 600.
  const double e = brushpanels::isPad() ? 30 : 15;
  const int n = std::max(1, m_countOfParameters);
  const double s = w / n - 2 * e;
  double x = (w - n * s) / n;
  for (int parameter = 0; parameter < 3; ++parameter) {
    CustomSliderView* slider = m_sliders[parameter];
    if (!slider) continue;
    slider->setFrame({x, 0, s, slider->frame().size.height});
    slider->resizeSliderViewToFitWidth(s);
    if (ui::Label* caption = m_textLabels[parameter]) brushSettingsMoveTo(*caption, x, 0);
    if (ui::Label* label = m_valueLabels[parameter]) {
      label->sizeToFit();
      brushSettingsMoveTo(*label, x + s - label->frame().size.width, 0);
    }
    x += s + e;
  }
}

void BrushSettingsPanelView::updateSliderContainerViewToFitSize(const ui::Size& size) {
  const std::vector<CustomButton*> buttons = choiceButtons();
  if (buttons.empty()) return;
  std::vector<std::string> titles;
  for (CustomButton* button : buttons) titles.push_back(button->titleForState(ui::kControlStateNormal));
  // The buttons split the width evenly, or into thirds when m_counOfButtons is 0. For example, 300
  // points and 4 buttons give b = 75. One font size is chosen to fit every title in a box b - 1
  // wide and maxSize + 2 tall.
  const double b = m_counOfButtons > 0 ? size.width / m_counOfButtons : size.width / 3;
  const LanguageStyle style = languageStyle();
  // The largest font size is 10 for Cyrillic text and 11 otherwise.
  const int maxSize = style.cyrillic ? 10 : 11;
  const int fontSize = getFontSizeForStrings(titles, {b - 1, maxSize + 2.0}, maxSize);
  const ui::Font font = ui::Font::fontWithName(style.font, fontSize).value_or(ui::Font::systemFont(fontSize));
  double x = 0;
  for (CustomButton* button : buttons) {
    button->setFrame({x, 0, b, m_sliderContainerView->frame().size.height});
    button->setTitleOffset(10);
    button->titleLabel().setFont(font);
    x += b;
  }
}

void BrushSettingsPanelView::showHideExpandedPanel(CustomButton* sender) {
  const double e = brushSettingsExpandableBase();
  const ui::Rect panel = m_brushSettingsPanel->frame();
  const double height = panel.size.height;
  const bool collapse = m_isPanelOpen;
  // Opening grows the panel by 2(height - e), and closing shrinks it by two thirds of (height -
  // e), so the two undo each other. For example, with e = 99, opening from 120 adds 42 to reach
  // 162. Closing from 162 removes (63 * 2 / 3) = 42.
  const double d = collapse ? (height - e) * 2 / 3 : 2 * (height - e);
  const double sign = collapse ? -1 : 1;
  ui::View* panelView = m_brushSettingsPanel;
  ui::View* content = m_sliderContainerView;
  // The start frame and d are captured by value. The panel grows upward because its top moves by
  // the same d its height changes.
  ui::View::animate(0.3, [panelView, content, panel, d, sign] {
    panelView->setFrame({panel.minX(), panel.minY() - sign * d, panel.size.width, panel.size.height + sign * d});
    const ui::Rect inner = content->frame();
    content->setFrame({inner.origin, {inner.size.width, inner.size.height + sign * d}});
  });
  if (sender) sender->setImage(ui::Image::imageNamed(collapse ? "expanded_arrow_top" : "expanded_arrow_bottom"),
                               ui::kControlStateNormal);
  // The open flag flips at once, not when the animation ends.
  m_isPanelOpen = !collapse;
}

void BrushSettingsPanelView::updateForPortOrientationWithSize(const ui::Size& size) {
  // Landscape moves the apply panel and the container out to the host. Portrait puts them back
  // inside the panel. removeFromSuperview returns ownership, which is needed to re-add a view.
  if (m_applyPanelView) {
    m_applyPanelView->setHidden(true);
    if (m_applyPanelView->superview() != m_brushSettingsPanel) {
      if (auto owned = m_applyPanelView->removeFromSuperview()) m_brushSettingsPanel->addSubview(std::move(owned));
    }
    m_applyPanelView->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin);
  }
  if (m_sliderContainerView->superview() != m_brushSettingsPanel) {
    if (auto owned = m_sliderContainerView->removeFromSuperview()) m_brushSettingsPanel->addSubview(std::move(owned));
  }
  // The separator and caption exist only in landscape. They are dropped here and their pointers
  // are cleared, so landscape builds them again.
  if (m_separatorLine) {
    m_separatorLine->removeFromSuperview();
    m_separatorLine = nullptr;
  }
  if (m_landscapeCaptionLabel) {
    m_landscapeCaptionLabel->removeFromSuperview();
    m_landscapeCaptionLabel = nullptr;
  }
  if (m_expandedButton) m_expandedButton->setHidden(false);
  // Landscape set alpha to 0, so it is restored here.
  m_brushSettingsPanel->setAlpha(1);
  const ui::Rect panel = m_brushSettingsPanel->frame();
  // The panel's bottom is pinned to size.height. The container sits 42 or 55 below the panel's
  // top, and the apply panel, kept hidden, sits at the panel's bottom.
  brushSettingsMoveTo(*m_brushSettingsPanel, panel.minX(), std::trunc(size.height - panel.size.height));
  brushSettingsMoveTo(*m_sliderContainerView, 0, SysInfo::is5_5InchDisplay() ? 42 : 55);
  if (m_applyPanelView) {
    brushSettingsMoveTo(*m_applyPanelView, m_applyPanelView->frame().minX(),
                        panel.size.height - m_applyPanelView->frame().size.height);
  }
}

void BrushSettingsPanelView::updateForLandOrientationWithSize(const ui::Size& size) {
  const double W = size.width;
  const double H = size.height;
  ui::View* host = m_brushSettingsPanel->superview();
  // Without a superview there is nowhere to host the pieces, and nothing changes.
  if (!host) return;
  if (m_applyPanelView) {
    m_applyPanelView->setHidden(false);
    if (auto owned = m_applyPanelView->removeFromSuperview()) host->addSubview(std::move(owned));
  }
  if (m_sliderContainerView->superview() != host) {
    if (auto owned = m_sliderContainerView->removeFromSuperview()) host->addSubview(std::move(owned));
  }
  if (!m_separatorLine) {
    // The separator splits the host at 45% of the width. For example, W = 1024 gives x = 460.
    auto line = std::make_unique<ui::View>(ui::Rect{std::trunc(0.45 * W), 0, 0.5, H});
    line->setBackgroundColor(ui::Color::black());
    m_separatorLine = host->addSubview(std::move(line));
  }
  if (!m_landscapeCaptionLabel) {
    auto caption = std::make_unique<ui::Label>();
    caption->setText(platform::Bundle::mainBundle().localizedString("Brush Settings"));
    caption->setFont(ui::Font::fontWithName("Roboto-Light", 20).value_or(ui::Font::systemFont(20)));
    caption->setTextColor(ui::Color::white());
    caption->setTextAlignment(ui::TextAlignment::Left);
    // For example, W = 1024 and H = 768 give x = trunc((409.6 - 152) / 2) = 128 and y =
    // trunc(92.16) = 92.
    const double x = std::trunc((0.4 * W - 152) / 2);
    caption->setFrame({x, std::trunc(0.12 * H), 0.45 * W - x, 200});
    caption->sizeToFit();
    m_landscapeCaptionLabel = static_cast<ui::Label*>(host->addSubview(std::move(caption)));
  }
  if (m_expandedButton) m_expandedButton->setHidden(true);
  // A closed multi-slider panel is opened at once by the same 2(height - base), with no animation,
  // and marked open. A later portrait toggle then starts from the open state.
  if (m_sliderValues.size() > 1 && !m_isPanelOpen) {
    const double d = 2 * (m_brushSettingsPanel->frame().size.height - brushSettingsExpandableBase());
    const ui::Rect inner = m_sliderContainerView->frame();
    m_sliderContainerView->setFrame({inner.origin, {inner.size.width, inner.size.height + d}});
    const ui::Rect panel = m_brushSettingsPanel->frame();
    m_brushSettingsPanel->setFrame({panel.minX(), panel.minY() + d, panel.size.width, panel.size.height + d});
    m_isPanelOpen = true;
  }
  // The content starts 10 points right of the separator and is centred vertically.
  const double contentX = std::trunc(0.45 * W + 10);
  const ui::Rect inner = m_sliderContainerView->frame();
  brushSettingsMoveTo(*m_sliderContainerView, contentX, (H - inner.size.height) / 2);
  // The panel itself is hidden. Its container and apply panel stay visible because they now belong
  // to the host.
  m_brushSettingsPanel->setAlpha(0);
  if (m_applyPanelView) {
    const double height = m_applyPanelView->frame().size.height;
    // The apply panel's bottom sits at 88% of H, and it stretches to 20 points from the right
    // edge.
    m_applyPanelView->setFrame({contentX, H - (0.12 * H + height), W - contentX - 20, height});
  }
}
