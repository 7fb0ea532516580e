// A small read-out of the brush's radius, hardness and opacity on three display-only sliders.
#include "Retouch/Sources/Controls/BrushVisualSlidersView.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Controls/BrushSettingsPanel.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

// One row's caption, the range its slider gets on creation, and whether its value label reads as a
// percentage; the entries are indexed by row type 0 to 2.
struct BrushVisualRow {
  const char* caption;
  float minimum, maximum;
  bool percent;
};
// Radius and hardness share the 15 to 80 range that brushVisualShown maps hardness into; opacity
// runs 0 to 100, and its label divides by 100 before formatting.
const BrushVisualRow kBrushVisualRows[3] = {
    {"Radius", 15, 80, false}, {"Hardness", 15, 80, false}, {"Opacity", 0, 100, true}};

ui::Font brushVisualFont(const char* name) {
  return ui::Font::fontWithName(name, 11).value_or(ui::Font::systemFont(11));
}

double brushVisualLineHeight() {
  // Every row's height comes from this picture's height. Without the picture it is 0, and every
  // row has zero height.
  const ui::ImagePtr line = ui::Image::imageNamed("visual_slider_max_line");
  return line ? line->size().height : 0;
}

// What a row shows for a value given to the read-out.
float brushVisualShown(int index, float value) {
  // Hardness arrives as a fraction: 0.5 shows as 0.5 * 65 + 15 = 47.5, so 0 to 1 covers the row's
  // 15 to 80. Opacity 0.5 shows as 50, and radius passes through unchanged.
  if (index == 1) return value * 65 + 15;
  if (index == 2) return value * 100;
  return value;
}

}  // namespace

BrushVisualSlidersView::BrushVisualSlidersView(const ui::Rect& frame) : ui::View(frame) {
  const double h = brushVisualLineHeight();
  // The given width and height are dropped. The view is 100 points wide and six line heights tall,
  // with its origin cut to whole points.
  setFrame({std::trunc(frame.minX()), std::trunc(frame.minY()), 100, 6 * h});
  double y = 0;
  // Rows stack with a 2-point gap. With a line height of 10 they sit at y 0, 12 and 24, inside the
  // 60-point frame, and each starts at value 50.
  for (uint16_t type = 0; type < 3; ++type) {
    ui::View* row = addSubview(createSliderViewWithType(type, 50, {0, y, bounds().size.width, h}));
    y = std::trunc(row->frame().maxY() + 2);
  }
}

std::unique_ptr<ui::View> BrushVisualSlidersView::createSliderViewWithType(uint16_t type, float value,
                                                                            const ui::Rect& frame) {
  auto row = std::make_unique<ui::View>(frame);
  row->layer().setCornerRadius(2);
  row->setClipsToBounds(true);
  // A type past 2 still gets its two labels and its tag, but the caption stays empty and the row
  // has no slider, so m_sliders is left as it was.
  const bool known = type < 3;
  auto caption = std::make_unique<ui::Label>();
  auto valueLabel = std::make_unique<ui::Label>();
  for (ui::Label* label : {caption.get(), valueLabel.get()}) {
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
  }
  caption->setFont(brushVisualFont("Roboto-Light"));
  valueLabel->setFont(brushVisualFont("Roboto-Medium"));
  valueLabel->setTextAlignment(ui::TextAlignment::Right);
  if (known) {
    const BrushVisualRow& spec = kBrushVisualRows[type];
    caption->setText(spec.caption);
    valueLabel->setText(spec.percent ? brushPercentValueText(value / 100) : brushSizeValueText(value));
    auto slider = createSliderWithFrame({0, 0, frame.size.width, frame.size.height}, value);
    slider->setMinimumValue(spec.minimum);
    slider->setMaximumValue(spec.maximum);
    // The value is set again once the row's range is in place, because createSliderWithFrame set
    // it before any minimum or maximum was given.
    slider->setValue(value);
    m_sliders[type] = static_cast<CustomVisualSlider*>(row->addSubview(std::move(slider)));
  }
  caption->sizeToFit();
  caption->setFrame({10, 0, caption->frame().size.width, frame.size.height});
  valueLabel->sizeToFit();
  valueLabel->setFrame(
      {frame.size.width - 10 - valueLabel->frame().size.width, 0, valueLabel->frame().size.width, frame.size.height});
  valueLabel->setTag(kValueLabelTag + type);
  row->addSubview(std::move(caption));
  row->addSubview(std::move(valueLabel));
  return row;
}

std::unique_ptr<CustomVisualSlider> BrushVisualSlidersView::createSliderWithFrame(const ui::Rect& frame,
                                                                                 float value) const {
  auto slider = std::make_unique<CustomVisualSlider>(frame);
  const bool pad = brushpanels::isPad();
  const ui::ImagePtr minLine = ui::Image::imageNamed("visual_slider_min_line");
  const ui::ImagePtr maxLine = ui::Image::imageNamed("visual_slider_max_line");
  // On a pad the two track pictures trade places, so the filled side and the empty side look the
  // other way round.
  slider->setMaximumTrackImage(pad ? minLine : maxLine, ui::kControlStateNormal);
  slider->setMinimumTrackImage(pad ? maxLine : minLine, ui::kControlStateNormal);
  slider->setThumbImage(ui::Image::imageNamed("visual_slider_thumb"), ui::kControlStateNormal);
  slider->setValue(value);
  slider->setUserInteractionEnabled(false);
  return slider;
}

void BrushVisualSlidersView::setSliderValue(float value, int index) {
  CustomVisualSlider* target = slider(index);
  if (!target) return;
  // Both the slider and the label take the shown value, not the value passed in.
  const float shown = brushVisualShown(index, value);
  target->setValue(shown);
  auto* label = dynamic_cast<ui::Label*>(target->superview()->viewWithTag(kValueLabelTag + index));
  if (!label) return;
  label->setText(index == 2 ? brushPercentValueText(shown / 100) : brushSizeValueText(shown));
  if (index == 0) label->setBackgroundColor(ui::Color::clear());
  label->sizeToFit();
  const ui::Size size = label->frame().size;
  // The label is right-aligned with a 10-point margin measured on this view's width. It is as tall
  // as the radius slider when that slider exists.
  label->setFrame({bounds().size.width - 10 - size.width, 0, size.width, m_sliders[0] ? m_sliders[0]->frame().size.height
                                                                                      : size.height});
}

void BrushVisualSlidersView::setSliderMaxValue(float value, int index) {
  if (CustomVisualSlider* target = slider(index)) target->setMaximumValue(value);
}

void BrushVisualSlidersView::setSliderMinValue(float value, int index) {
  if (CustomVisualSlider* target = slider(index)) target->setMinimumValue(value);
}

// Moves only the slider. The row's value label keeps its old text, unlike with setSliderValue.
void BrushVisualSlidersView::setRadiusValue(float value) {
  if (m_sliders[0]) m_sliders[0]->setValue(brushVisualShown(0, value));
}

void BrushVisualSlidersView::setFeatherValue(float value) {
  if (m_sliders[1]) m_sliders[1]->setValue(brushVisualShown(1, value));
}

void BrushVisualSlidersView::setFlowValue(float value) {
  if (m_sliders[2]) m_sliders[2]->setValue(brushVisualShown(2, value));
}
