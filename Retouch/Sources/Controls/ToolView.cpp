// The measuring slider's layout, ruler, fill, value reports and bubble.
#include "Retouch/Sources/Controls/ToolView.h"

#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/Controls/SliderValuePopupView.h"
#include "iOSUtils/SysInfo/SysInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// A name with no image gives a zero size, so callers' arithmetic still runs.
ui::Size toolViewImageSize(const char* name) {
  const ui::ImagePtr image = ui::Image::imageNamed(name);
  return image ? image->size() : ui::Size{};
}

ui::Size toolViewKnobSize() { return toolViewImageSize("slider_knob"); }

// The slider's x for a view of width w: centred, then shifted right past the range sign.
double toolViewSliderX(double w, double sliderWidth) {
  // With w 320, a 280-wide slider and a 20-point sign image: (320 - 280) / 2 + 10 + 3 = 33.
  return (w - sliderWidth) / 2 + toolViewImageSize("min_max_track_value").width / 2 + 3;
}

void setToolViewFrameOrigin(ui::View& view, double x, double y) { view.setFrame({{x, y}, view.frame().size}); }

void setToolViewSliderWidth(ui::Slider& slider, double width) {
  const ui::Rect frame = slider.frame();
  slider.setFrame({frame.origin, {width, frame.size.height}});
}

// Whole points of the usable track: the slider less its thumb.
int toolViewUsableTrack(const ui::Slider& slider, double thumbWidth) {
  return static_cast<int>(std::trunc(slider.frame().size.width - thumbWidth));
}

// Changes the slider's width so that the usable track is 5 more than a multiple of 40, or keeps
// an odd multiple of 20: the marks then end where the track ends and one falls on the middle.
void fitToolViewSliderToMarks(ui::Slider& slider, double thumbWidth) {
  const int usable = toolViewUsableTrack(slider, thumbWidth);
  // An odd multiple of 20, such as 260 (13 × 20), is kept as it is.
  if ((usable / 20) % 2 != 0 && usable % 20 == 0) return;
  // A slider reaching 20 or more points left of its parent grows one point at a time; any other
  // shrinks.
  const double step = slider.frame().minX() <= -20 ? 1 : -1;
  while (toolViewUsableTrack(slider, thumbWidth) % 20 != 0)
    setToolViewSliderWidth(slider, slider.frame().size.width + step);
  // After this the usable track is 20k + 5. An odd k gets 20 more, so the result is 40m + 5.
  // Example: 230 shrinks to 220, becomes 225 (k = 11, odd), then 245. Likewise 247 shrinks to 240
  // and becomes 245.
  setToolViewSliderWidth(slider, slider.frame().size.width + 5);
  if ((toolViewUsableTrack(slider, thumbWidth) / 20) % 2 != 0)
    setToolViewSliderWidth(slider, slider.frame().size.width + 20);
}

}  // namespace

ToolView::ToolView(const ui::Rect& frame, ui::View* sourceView, CustomMenu* toolMenu, int parameterId)
    : ui::View(frame), m_sourceView(sourceView), m_toolmenu(toolMenu) {
  const uint16_t type = parameterId == 0 ? 0 : parameterId == 1 ? 2 : 1;
  createSliderWithBgType(type, frame);

  // A double tap anywhere on the view puts the slider back to its default value.
  auto doubleTap = std::make_unique<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& g) { sliderDoubleTapped(g); });
  doubleTap->setNumberOfTapsRequired(2);
  addGestureRecognizer(std::move(doubleTap));

  // Without a source view no bubble is made. The empty lifetime token then counts as expired, so
  // every bubble call does nothing.
  if (!m_sourceView) return;
  // createSliderWithBgType must already have run: the bubble takes the slider's bounds and is
  // placed over its thumb.
  auto bubble = std::make_unique<SliderValuePopupView>(ui::Rect{100, 0, 30, 30}, m_slider->bounds());
  bubble->setTag(kPopupTag);
  bubble->setBackgroundColor(ui::Color::clear());
  // The token is taken before the bubble is handed to the source view. Once that view destroys the
  // bubble, liveBubble returns null instead of a dangling pointer.
  m_popupLifetime = bubble->lifetime();
  m_popup = static_cast<SliderValuePopupView*>(m_sourceView->addSubview(std::move(bubble)));
  positionAndUpdatePopupView();
}

ToolView::~ToolView() = default;

void ToolView::createSliderWithBgType(uint16_t type, const ui::Rect& frame) {
  m_sliderType = type;
  const ui::Size knob = toolViewKnobSize();

  auto background = std::make_unique<ui::ImageView>(ui::Image::imageNamed("measure_slider_bg"));
  const ui::Size backgroundSize = background->frame().size;
  background->setFrame({{0, knob.height / 2}, backgroundSize});
  // The background stays invisible; it serves only to set the view's height.
  background->setAlpha(0);
  addSubview(std::move(background));
  setFrame({frame.origin, {frame.size.width, backgroundSize.height + knob.height / 2}});

  const double w = bounds().size.width;
  // The slider is two knob widths narrower than the view and sits one point down, with the view's
  // height less half a knob.
  auto slider = std::make_unique<ui::Slider>(
      ui::Rect{0, 1, w - 2 * knob.width, bounds().size.height - knob.height / 2});
  slider->setMinimumTrackImage(ui::Image::imageNamed("slider_bg"), ui::kControlStateNormal);
  slider->setMaximumTrackImage(ui::Image::imageNamed("slider_bg"), ui::kControlStateNormal);
  slider->setThumbImage(ui::Image::imageNamed("slider_knob"), ui::kControlStateNormal);
  slider->setMaximumValue(kMaximumValue);
  slider->setMinimumValue(kMinimumValue);
  slider->setValue(0);
  slider->setContinuous(true);
  // Touch down and drag-enter also count as changes, so a touch without movement already shows the
  // bubble and reports the value.
  slider->addTarget(this, [this](ui::Control& s) { onSliderValueChanged(static_cast<ui::Slider&>(s)); },
                    ui::kControlEventTouchDown | ui::kControlEventTouchDragEnter | ui::kControlEventValueChanged);
  slider->addTarget(this, [this](ui::Control& s) { sliderTouchUpinside(static_cast<ui::Slider&>(s)); },
                    ui::kControlEventTouchUpInside | ui::kControlEventTouchUpOutside);

  // The ruler is built from the slider's first frame. For type 0 it also refits the slider's width
  // before the slider is moved below.
  m_marksView = addSubview(tickMarksViewForSlider(*slider, type));

  const double thumbWidth = knob.width;
  // The x comes from the width after fitting, and the slider then loses 6 more points.
  setToolViewFrameOrigin(*slider, toolViewSliderX(w, slider->frame().size.width), slider->frame().minY());
  setToolViewSliderWidth(*slider, slider->frame().size.width - 6);
  // The ruler is set half a thumb in, less 3, so its first mark, at x 2, lies a point left of the
  // thumb's centre at the slider's start.
  setToolViewFrameOrigin(*m_marksView, slider->frame().minX() + thumbWidth / 2 - 3, m_marksView->frame().minY());

  auto fill = std::make_unique<ui::ImageView>(ui::Image::imageNamed("slider_active_bg"));
  const ui::Rect s = slider->frame();
  // The fill starts at the slider's horizontal middle; placeFill later sets its x and width for
  // the value.
  setToolViewFrameOrigin(*fill, s.minX() + s.size.width / 2, s.minY() + s.size.height / 2 - knob.height / 2 + 1);
  m_rightSideView = static_cast<ui::ImageView*>(addSubview(std::move(fill)));
  m_slider = static_cast<ui::Slider*>(addSubview(std::move(slider)));
  bringSubviewToFront(m_slider);

  if (type == 1 || type == 3) {
    m_slider->setMinimumTrackImage(ui::Image::imageNamed("slider_white_bg"), ui::kControlStateNormal);
    m_slider->setMaximumTrackImage(ui::Image::imageNamed("slider_white_bg"), ui::kControlStateNormal);
  }
  if (type == 2) m_rightSideView->setAlpha(0);
  // Types with a hidden base line sit 2 points lower.
  if (type != 0)
    setToolViewFrameOrigin(*m_marksView, m_slider->frame().minX() + thumbWidth / 2 - 3, m_marksView->frame().minY() + 2);
}

std::unique_ptr<ui::View> ToolView::tickMarksViewForSlider(ui::Slider& slider, uint16_t type) {
  const ui::Rect s = slider.frame();
  // The ruler's width is the slider's before fitting; the base line below takes the width after
  // it.
  auto ruler = std::make_unique<ui::View>(ui::Rect{s.minX(), s.minY() + s.size.height / 2 - 2, s.size.width, s.size.height});
  ruler->setBackgroundColor(ui::Color::clear());
  const ui::Color markColour = ui::Color::white().withAlpha(0.3);

  if (type == 0) {
    const double thumbWidth = toolViewKnobSize().width;
    fitToolViewSliderToMarks(slider, thumbWidth);
    const double usable = slider.frame().size.width - thumbWidth;
    // One mark every 4 points. For a usable 245: 61 marks at x 2 to 242, half 122. Every fifth
    // mark is long, and mark 30, at x 122, falls within 4 of the middle and gets the middle
    // height.
    const int count = static_cast<int>(std::trunc(usable * 0.25));
    const int half = toolViewUsableTrack(slider, thumbWidth) / 2;
    // A hairline on screens of more than two pixels a point.
    const double markWidth = SysInfo::sharedInfo().deviceProfile().scale > 2 ? 0.5 : 1;
    double x = 2;
    for (int i = 0; i < count; ++i) {
      double height = kShortMarkHeight;
      if (i % 5 == 0) height = (x >= half - 4 && x <= half + 4) ? kMiddleMarkHeight : kLongMarkHeight;
      auto mark = std::make_unique<ui::View>(ui::Rect{x, 1, markWidth, height});
      mark->setBackgroundColor(markColour);
      ruler->addSubview(std::move(mark));
      x += kMarkSpacing;
    }
  }

  auto baseLine = std::make_unique<ui::ImageView>(ui::Image::imageNamed("slider_sub_line"));
  baseLine->setBackgroundColor(markColour);
  // The base line is framed even when hidden, because the accent line is placed from it.
  baseLine->setFrame({2, 0, slider.frame().size.width - 22, baseLine->frame().size.height});
  if (type != 0) baseLine->setAlpha(0);
  const ui::Rect base = baseLine->frame();
  ruler->addSubview(std::move(baseLine));

  if (type == 3) return ruler;
  // The accent sits just above the base line. It is visible only for types 0 and 2; type 3 has
  // none.
  auto accent = std::make_unique<ui::ImageView>(ui::Image::imageNamed(type == 2 ? "warmth_slider_line" : "gradient_line"));
  const double accentHeight = accent->frame().size.height;
  accent->setFrame({base.minX(), base.minY() - accentHeight, base.size.width, accentHeight});
  if (type == 1) accent->setAlpha(0);
  ruler->addSubview(std::move(accent));
  return ruler;
}

void ToolView::setMaximumSliderValue(float value) { m_slider->setMaximumValue(value); }
void ToolView::setMinimumSliderValue(float value) { m_slider->setMinimumValue(value); }
void ToolView::setCurrentSliderValue(float value) { m_slider->setValue(value); }

void ToolView::setSliderNewFrame(const ui::Rect& frame) {
  const double w = frame.size.width;
  const ui::Size knob = toolViewKnobSize();
  m_slider->setFrame({toolViewSliderX(w, m_slider->frame().size.width), 1, w - 2 * knob.width,
                      m_slider->frame().size.height});
  if (m_marksView) {
    m_marksView->removeFromSuperview();
    // The ruler is rebuilt; for type 0 this refits the slider's width again.
    m_marksView = addSubview(tickMarksViewForSlider(*m_slider, static_cast<uint16_t>(m_sliderType)));
  }
  bringSubviewToFront(m_rightSideView);
  bringSubviewToFront(m_slider);
  // Type 0 ends 3 points down (1 + 2), the others at 1.
  setToolViewFrameOrigin(*m_slider, toolViewSliderX(w, m_slider->frame().size.width),
                         m_slider->frame().minY() + (m_sliderType == 0 ? 2 : 0));
  setToolViewSliderWidth(*m_slider, m_slider->frame().size.width - 6);
  const ui::Rect s = m_slider->frame();
  if (m_marksView)
    setToolViewFrameOrigin(*m_marksView, s.minX() + knob.width / 2 - 3, m_marksView->frame().minY() + 2);
  setToolViewFrameOrigin(*m_rightSideView, s.minX() + s.size.width / 2, s.minY() + s.size.height / 2 - knob.height / 2 + 1);
  // The fill is recomputed for the current value at the new place, and the bubble then fades out.
  changePositionOfSlider(*m_slider);
  hide();
}

SliderValuePopupView* ToolView::liveBubble() const { return m_popupLifetime.expired() ? nullptr : m_popup; }

void ToolView::show() {
  SliderValuePopupView* bubble = liveBubble();
  // The bubble pointer is taken once, at call time, so a missing bubble makes the animation do
  // nothing.
  ui::View::animate(kShowDuration, [bubble] { if (bubble) bubble->setAlpha(1); }, raiseInterfaceAnimationCounter());
}

void ToolView::hide() {
  // The fade may end after this view has gone: it holds only the bubble's own layer animation
  // and the counter's raise.
  SliderValuePopupView* bubble = liveBubble();
  // The fade waits 0.3 s and then runs 0.3 s, starting from the current alpha, so it takes over
  // from a show still running.
  ui::View::animate(kHideDuration, kHideDelay, ui::kAnimationOptionCurveEaseOut | ui::kAnimationOptionBeginFromCurrentState,
                    [bubble] { if (bubble) bubble->setAlpha(0); }, raiseInterfaceAnimationCounter());
}

void ToolView::hideQuicky() {
  SliderValuePopupView* bubble = liveBubble();
  if (!bubble) return;
  // Stopping running animations keeps a pending delayed fade from acting after the bubble is
  // hidden at once.
  bubble->layer().removeAllAnimations();
  bubble->setAlpha(0);
}

void ToolView::positionAndUpdatePopupView() {
  SliderValuePopupView* bubble = liveBubble();
  if (!bubble) return;
  const ui::Point o = m_slider->convertPoint(m_slider->bounds().origin, m_sourceView);
  const ui::Rect t = thumbRect();
  const ui::Size size = bubble->bounds().size;
  // Centred on the thumb in source-view coordinates, 3 points above the slider. With origin (33,
  // 400), thumb x 100 and width 30, and a 30 × 30 bubble, the frame is (133, 367).
  bubble->setFrame({std::trunc(o.x + t.minX() + t.size.width / 2 - size.width / 2), std::trunc(o.y - size.height - 3),
                    size.width, size.height});
  bubble->setValue(std::trunc(static_cast<float>(m_slider->value())));
  m_sourceView->bringSubviewToFront(bubble);
}

ui::Rect ToolView::thumbRect() const {
  return m_slider->thumbRectForBounds(m_slider->bounds(), m_slider->trackRectForBounds(m_slider->bounds()),
                                      m_slider->value());
}

void ToolView::placeFill(double x, double width) {
  // At the middle the fill is a point narrower than nothing: it is not drawn at all.
  const ui::Rect fill = m_rightSideView->frame();
  m_rightSideView->setFrame({x, fill.minY(), std::max(0.0, width), fill.size.height});
}

void ToolView::fillAroundTheMiddle(double value) {
  const ui::Rect s = m_slider->frame();
  const double centre = s.minX() + s.size.width / 2, half = s.size.width / 2, max = m_slider->maximumValue();
  if (value >= 0) {
    // Slider 240 wide, maximum 50, value 25: half 120, width 25 × 120 / 50 − 1 = 59 from the
    // centre rightward. Value 0 gives −1, which becomes 0.
    placeFill(centre, value * half / max - 1);
    return;
  }
  const double g = -value * half / max;
  // Value −25 gives g 60: the fill starts 59 left of the centre and is 59 wide, ending at the
  // centre.
  placeFill(centre - g + 1, g - 1);
}

void ToolView::changePositionOfSlider(ui::Slider& slider) {
  if (slider.minimumValue() < 0) {
    fillAroundTheMiddle(slider.value());
    return;
  }
  // A range from 0: the fill runs from the middle value's place to the thumb.
  const ui::Rect s = slider.frame();
  const double centre = s.minX() + s.size.width / 2, half = s.size.width / 2, max = slider.maximumValue();
  const double v = slider.value();
  // Maximum 100, width 240, value 75: g = 25 × 120 / 100 = 30, a fill 29 wide right of the centre.
  // Below 50 the fill mirrors to the left.
  const double g = (v - max / 2) * half / max;
  if (v >= max / 2)
    placeFill(centre, g - 1);
  else
    placeFill(centre - std::fabs(g) + 1, std::fabs(g) - 1);
}

void ToolView::onSliderValueChanged(ui::Slider& slider) {
  changePositionOfSlider(slider);
  sliderValueChanged(slider);
  // The fill and the bubble are updated before the delegate hears the value, truncated toward
  // zero.
  if (m_delegate) m_delegate->sliderValueChanged(static_cast<int>(slider.value()), tag());
}

void ToolView::sliderValueChanged(ui::Slider&) {
  positionAndUpdatePopupView();
  show();
}

void ToolView::sliderTouchUpinside(ui::Slider&) {
  hide();
  if (m_delegate) m_delegate->sliderTouchUp();
}

void ToolView::sliderDoubleTapped(ui::GestureRecognizer&) {
  m_slider->setValue(m_defaultValue);
  if (m_delegate) m_delegate->sliderValueChanged(static_cast<int>(m_slider->value()), tag());
  // The fill is drawn as for a range around zero, whatever the slider's minimum.
  fillAroundTheMiddle(m_slider->value());
  positionAndUpdatePopupView();
  show();
  // Show and then hide: the bubble fades in and, after the hide pause, fades out again.
  hide();
}
