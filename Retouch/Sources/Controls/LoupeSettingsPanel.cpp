// The loupe panels' shared preview, sliders and strip.
#include "Retouch/Sources/Controls/LoupeSettingsPanel.h"

#include "platform/Bundle.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The text for key in the main bundle's current language.
std::string loupeLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

// Whole points gained (or lost, below the neutral value) from the neutral value to value.
int loupeGrowth(float value, double range) {
  // The distance from 50, as a share of 50, scaled by range and truncated. With range 26.5: value
  // 75 gives 13, value 100 gives 26 and value 1 gives 25.
  return static_cast<int>(std::trunc(std::fabs(value - 50.0f) / 50.0 * range));
}

}  // namespace

// The preview nests a clip circle inside the outline, and the picture inside the clip.
// m_inRingView must be set before centrePicture runs, because centrePicture reads its bounds.
template <class Backdrop>
LoupeSettingsPanel<Backdrop>::LoupeSettingsPanel(const ui::Rect& frame, const Metrics& metrics)
    : Backdrop(frame), m_metrics(metrics), m_zoomImage(ui::Image::imageNamed("test_backImage")) {
  auto ringMax = std::make_unique<ui::View>(ui::Rect{0, 0, metrics.largestDiscSide, metrics.largestDiscSide});
  // A corner radius of half the side turns the square view into a disc.
  ringMax->layer().setCornerRadius(metrics.largestDiscSide / 2);
  ringMax->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  ringMax->setClipsToBounds(true);
  m_ringMaxView = this->addSubview(std::move(ringMax));

  auto outRing = std::make_unique<ui::View>(ui::Rect{0, 0, metrics.outlineSide, metrics.outlineSide});
  outRing->layer().setBorderColor(ui::Color::white());
  outRing->layer().setBorderWidth(2.5);
  outRing->layer().setCornerRadius(metrics.outlineSide / 2);
  // The clip sits 5 in from the outline's corner. Both Metrics keep the sides 10 apart (106/96,
  // 150/140), so the margin is 5 all round.
  auto inRing = std::make_unique<ui::View>(ui::Rect{5, 5, metrics.clipSide, metrics.clipSide});
  inRing->layer().setCornerRadius(metrics.clipSide / 2);
  inRing->setBackgroundColor(ui::Color::clear());
  inRing->setClipsToBounds(true);
  auto picture = std::make_unique<ui::ImageView>(m_zoomImage);
  picture->setContentMode(ui::ContentMode::ScaleToFill);
  m_zoomImageView = static_cast<ui::ImageView*>(inRing->addSubview(std::move(picture)));
  m_inRingView = outRing->addSubview(std::move(inRing));
  m_outRingView = this->addSubview(std::move(outRing));
  // The picture starts centred in the clip at its current frame size.
  centrePicture(m_zoomImageView->frame().size);

  m_lblRadius = addLabel("Radius", metrics.labelFont, ui::Color::white());
  m_lblRadius->setTextAlignment(ui::TextAlignment::Right);
  // Each slider is given the one-argument handler it calls on every change.
  m_sliderRadius = addSlider(&LoupeSettingsPanel::setLoupeRadius);
  m_lblZoom = addLabel("Zoom", metrics.labelFont, ui::Color::white());
  m_lblZoom->setTextAlignment(ui::TextAlignment::Right);
  m_sliderZoom = addSlider(&LoupeSettingsPanel::setLoupeZoom);

  m_lblTitle = addLabel("Loupe Settings", metrics.titleFont, ui::Color::white());
  m_imageViewLoupe =
      static_cast<ui::ImageView*>(this->addSubview(std::make_unique<ui::ImageView>(ui::Image::imageNamed("img_loop_plus"))));
  // An empty key skips the lookup. "100%" matches the neutral value, since the percentage shown is
  // twice the zoom.
  m_lblPercent = addLabel("", metrics.titleFont, ui::Color::white().withAlpha(0.5));
  m_lblPercent->setText("100%");
  m_lblPercent->sizeToFit();
}

template <class Backdrop>
ui::Label* LoupeSettingsPanel<Backdrop>::addLabel(const std::string& key, const ui::Font& font, const ui::Color& colour) {
  auto label = std::make_unique<ui::Label>();
  label->setFont(font);
  label->setTextColor(colour);
  label->setBackgroundColor(ui::Color::clear());
  if (!key.empty()) label->setText(loupeLocalized(key));
  label->sizeToFit();
  return static_cast<ui::Label*>(this->addSubview(std::move(label)));
}

template <class Backdrop>
ui::Slider* LoupeSettingsPanel<Backdrop>::addSlider(void (LoupeSettingsPanel::*changed)(float)) {
  auto slider = std::make_unique<ui::Slider>();
  slider->setMaximumTrackImage(ui::Image::imageNamed("slider_white_bg"), ui::kControlStateNormal);
  slider->setMinimumTrackImage(ui::Image::imageNamed("slider_active_bg"), ui::kControlStateNormal);
  slider->setThumbImage(ui::Image::imageNamed("slider_knob"), ui::kControlStateNormal);
  // Sliders run from 1 to 100 and start at the neutral 50.
  slider->setMinimumValue(1);
  slider->setMaximumValue(100);
  slider->setValue(kNeutralValue);
  // Continuous, so the preview follows the thumb while it is dragged.
  slider->setContinuous(true);
  // The slider's value is cast to float and passed to the chosen member function through the
  // member pointer.
  slider->addTarget(this, [this, changed](ui::Control& s) { (this->*changed)(static_cast<float>(static_cast<ui::Slider&>(s).value())); },
                    ui::kControlEventValueChanged);
  return static_cast<ui::Slider*>(this->addSubview(std::move(slider)));
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::placeLabel(ui::Label& label, double x, double y) {
  // The label is sized first, so the frame set next keeps the size of its current text.
  label.sizeToFit();
  label.setFrame({{x, y}, label.frame().size});
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::createApplyCancelPanelWithFrame(const ui::Rect& frame) {
  auto strip = std::make_unique<ui::View>(frame);
  strip->setBackgroundColor(ui::Color::clear());
  const double h = frame.size.height;
  // Each button starts 100 wide and the strip's height, then is resized below; both send their
  // taps to onApplyCancelBntPressed.
  auto makeButton = [&](const char* key, const char* image, int tag) {
    auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, 100, h});
    button->setTitle(loupeLocalized(key), ui::kControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
    button->setTitleColor(ui::Color::rgb(128, 128, 128), ui::kControlStateHighlighted);
    button->setImage(ui::Image::imageNamed(image), ui::kControlStateNormal);
    button->titleLabel().setFont(m_metrics.buttonFont);
    button->setTag(tag);
    button->addTarget(this, [this](ui::Control& b) { onApplyCancelBntPressed(static_cast<ui::Button&>(b)); },
                      ui::kControlEventTouchUpInside);
    return button;
  };

  auto cancel = makeButton("Cancel", "cancel_back_icon", kCancelTag);
  cancel->setImageEdgeInsets({0, 0, 0, 0});
  cancel->setTitleEdgeInsets({0, 15, 0, 0});
  cancel->sizeToFit();
  // Cancel sits cancelMargin from the left, 20 wider than its fitted width.
  cancel->setFrame({m_metrics.cancelMargin, 0, cancel->frame().size.width + 20, h});
  strip->addSubview(std::move(cancel));

  // The icon follows the text.
  auto apply = makeButton("Apply", "apply_icon", kApplyTag);
  // Without an image, the image width counts as 0.
  const double imageWidth = apply->imageView().image() ? apply->imageView().image()->size().width : 0;
  const double titleWidth = apply->titleLabel().sizeThatFits({0, 0}).width;
  // The title moves left by the image's width and the image moves right past the title plus 15.
  // With an image 20 wide and a title 40 wide, the title shifts 20 left and the image 55 right.
  apply->setTitleEdgeInsets({0, -imageWidth, 0, imageWidth});
  apply->setImageEdgeInsets({0, titleWidth + 15, 0, -titleWidth});
  apply->sizeToFit();
  const double fitted = apply->frame().size.width;
  // Measured from the right: with a strip 320 wide, a fitted width of 70 and applyMargin 30, the
  // button starts at x 220, is 90 wide and ends at 310.
  apply->setFrame({frame.size.width - (fitted + m_metrics.applyMargin), 0, fitted + 20, h});
  strip->addSubview(std::move(apply));

  // m_parentView keeps the strip so the layouts can read and move its frame.
  m_parentView = this->addSubview(std::move(strip));
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::setLoupeZoom(float zoom, float radius) {
  // The preview is updated first and then the sliders are set to show the same values.
  setLoupeRadius(radius);
  setLoupeZoom(zoom);
  m_sliderRadius->setValue(radius);
  m_sliderZoom->setValue(zoom);
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::showPanel() {
  if (this->isHidden()) this->setHidden(false);
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::setLoupeZoom(float zoom) {
  char percent[32];
  // zoom 50 shows "100%", zoom 1 "2%" and zoom 100 "200%"; snprintf stays inside the 32-byte
  // buffer.
  std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(std::trunc(2 * zoom)));
  // With no image, both the size and the growth range are zero, so the picture collapses to 0 by
  // 0.
  const ui::Size picture = m_zoomImage ? m_zoomImage->size() : ui::Size{};
  // The picture grows by up to a quarter of its height. A picture 200 high at zoom 75 gets range
  // 50 and growth 25.
  const int growth = loupeGrowth(zoom, picture.height * 0.25);
  // Below the neutral value the growth is subtracted, so the picture shrinks.
  const double signedGrowth = zoom > kNeutralValue ? growth : -growth;
  centrePicture({picture.width + signedGrowth, picture.height + signedGrowth});
  m_lblPercent->setText(percent);
  m_lblPercent->sizeToFit();
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::setLoupeRadius(float radius) {
  const int growth = loupeGrowth(radius, m_metrics.growthRange);
  const double signedGrowth = radius > kNeutralValue ? growth : -growth;
  // On the phone (106, 96, range 26.5), radius 100 gives an outline of 132 and a clip of 122.
  // Radius 1 gives 81 and 71.
  const double side = m_metrics.outlineSide + signedGrowth, clip = m_metrics.clipSide + signedGrowth;
  // Each subclass decides where an outline of this side is placed.
  m_outRingView->setFrame({outlineOrigin(side), {side, side}});
  m_outRingView->layer().setCornerRadius(side / 2);
  m_inRingView->setFrame({5, 5, clip, clip});
  m_inRingView->layer().setCornerRadius(clip / 2);
  // The clip's bounds changed, so the picture is recentred at its unchanged size.
  centrePicture(m_zoomImageView->frame().size);
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::centrePicture(const ui::Size& size) {
  const ui::Size clip = m_inRingView->bounds().size;
  // A picture larger than the clip gets a negative origin, and the clip's clipsToBounds hides what
  // overflows.
  m_zoomImageView->setFrame({(clip.width - size.width) / 2, (clip.height - size.height) / 2, size.width, size.height});
}

template <class Backdrop>
void LoupeSettingsPanel<Backdrop>::onApplyCancelBntPressed(ui::Button& button) {
  // Only Apply reports the slider values; Cancel and Apply both hide the panel.
  if (button.tag() == kApplyTag) applied(zoomValue(), radiusValue());
  this->setHidden(true);
}

// Explicit instantiations for the two backdrops, matching the header's extern declarations, so the
// member definitions in this file are linked.
template class LoupeSettingsPanel<ui::View>;
template class LoupeSettingsPanel<BlurView>;
