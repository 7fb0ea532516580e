// The tablet's brush settings card.
#include "Retouch/Sources/Controls/BrushSettingsPanelIPad.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// Height of the title strip. The preview's top and the slider container's top are both measured
// from it.
constexpr double kBrushCardTitleHeight = 45;
// Left inset of the slider captions. The sliders start after the widest caption, this inset and 16
// more points.
constexpr double kBrushCardLabelX = 28;

// Falls back to the system font of the same size when the named font cannot be loaded, so a label
// always gets a font.
ui::Font brushCardFont(const char* name, double size) {
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

}  // namespace

BrushSettingsViewIPad::BrushSettingsViewIPad(double y, ui::View* rootView, BrushSettingsDelegate* delegate,
                                             int countOfParameters, const std::string& title)
    : m_rootView(rootView), m_delegate(delegate) {
  // Every frame below is computed from the root's width, and the card is added to the root, so a
  // null root cannot work.
  ALGOTEST_ASSERT(m_rootView != nullptr);
  // Two or more parameters select the three-slider form. Zero or one parameter keeps only the
  // radius row.
  const bool threeSliders = countOfParameters >= 2;
  // The radius range always comes first. The two {0, 1, 0.5} ranges are added only in the
  // three-slider form, so m_sliderValues holds 1 or 3 entries, and that size decides how many rows
  // buildSliders makes.
  m_sliderValues = {{15, 80, 50}};
  if (threeSliders) m_sliderValues.insert(m_sliderValues.end(), {{0, 1, 0.5f}, {0, 1, 0.5f}});

  const double rootWidth = m_rootView->frame().size.width;
  // The card's right edge sits kRightMargin inside the root and its lower edge sits at y. For
  // example, a 1024-wide root with y = 700 gives origin (684, 235) for the 325 by 465 card.
  auto panel = std::make_unique<ui::View>(
      ui::Rect{std::trunc(rootWidth - kRightMargin - kWidth), std::trunc(y - kHeight), kWidth, kHeight});
  panel->setBackgroundColor(ui::Color::rgb(26, 30, 41, 0.8));
  // Flexible left and top margins keep the card pinned to the root's right and bottom edges when
  // the root resizes.
  panel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);

  auto titlePanel = std::make_unique<ui::View>(ui::Rect{0, 0, kWidth, kBrushCardTitleHeight});
  titlePanel->setBackgroundColor(ui::Color::clear());
  auto titleLabel = std::make_unique<ui::Label>(ui::Rect{25, 25, 300, 20});
  titleLabel->setText(utf8ChangeCase(title, false));
  titleLabel->setTextColor(ui::Color::white());
  titleLabel->setBackgroundColor(ui::Color::clear());
  titleLabel->setFont(brushCardFont("BaronNeue", 20));
  // Only the measured size is kept. The label is placed again at (25, 25), so the 300-wide
  // starting frame serves only for measuring.
  titleLabel->sizeToFit();
  titleLabel->setFrame({{25, 25}, titleLabel->frame().size});
  titlePanel->addSubview(std::move(titleLabel));
  panel->addSubview(std::move(titlePanel));

  // The preview takes 240 with three sliders and 300 with one. That leaves 465 - 45 - 240 = 180 or
  // 465 - 45 - 300 = 120 for the slider container.
  const double previewHeight = threeSliders ? 240 : 300;
  auto preview = std::make_unique<BrushVisualSettingsContentView>(
      ui::Rect{0, kBrushCardTitleHeight, kWidth, previewHeight}, countOfParameters, true);
  // The card takes the preview's callbacks. Its hideBrushsettingsPanels does nothing, so the
  // preview's tap and swipe have no effect here.
  preview->setDelegate(this);
  // The panel owns the preview from here on. The card keeps only the returned raw pointer, which
  // is valid while the panel lives.
  m_circleSettingsPanelWithParams = static_cast<BrushVisualSettingsContentView*>(panel->addSubview(std::move(preview)));

  const double containerTop = kBrushCardTitleHeight + previewHeight;
  const double containerHeight = kHeight - containerTop;
  auto container = std::make_unique<ui::View>(ui::Rect{0, containerTop, kWidth, containerHeight});
  // Clipping keeps slider rows from drawing outside the container.
  container->setClipsToBounds(true);
  container->setBackgroundColor(ui::Color::clear());
  m_sliderContainerView = panel->addSubview(std::move(container));
  // The separator is a sibling added after the container, so it draws over the container's top
  // edge and the container's clipping does not cut it.
  auto separator = std::make_unique<ui::View>(ui::Rect{0, containerTop, kWidth, 0.5});
  separator->setBackgroundColor(ui::Color::black());
  panel->addSubview(std::move(separator));
  // This must run after m_sliderContainerView is set, because buildSliders adds every caption and
  // slider to it.
  buildSliders(containerHeight);

  // The root view owns the card from here on. m_brushSettingsPanel is only a raw pointer to it.
  m_brushSettingsPanel = m_rootView->addSubview(std::move(panel));
  // The lifetime token lets the destructor tell whether the root's tree has already destroyed the
  // card.
  m_panelAlive = m_brushSettingsPanel->lifetime();
  // The card starts transparent and fades in over kFadeDuration. The animation captures the view
  // pointer, not this.
  m_brushSettingsPanel->setAlpha(0);
  ui::View* shown = m_brushSettingsPanel;
  animateCounted(kFadeDuration, 0, 0, [shown] { shown->setAlpha(1); });
}

BrushSettingsViewIPad::~BrushSettingsViewIPad() {
  // Cleared first, so callbacks that arrive during teardown skip the delegate.
  m_delegate = nullptr;
  // The card is removed only while its lifetime token is valid. If the root's tree went first, the
  // dangling pointer is never touched.
  if (!m_panelAlive.expired()) m_brushSettingsPanel->removeFromSuperview();
}

// All captions are built first, so the widest one can fix a shared x for every slider. Each row is
// a third of h: h = 180 gives r = 60 and tops 0, 60 and 120. A single row with h = 120 gets r = 40
// and top trunc((120 - 40) / 2) = 40, which centres it.
void BrushSettingsViewIPad::buildSliders(double h) {
  static const char* const kCaptions[3] = {"Radius", "Hardness", "Opacity"};
  const size_t rows = m_sliderValues.size();
  const float r = static_cast<float>(h / 3);
  std::vector<double> tops;
  if (rows == 3) {
    tops = {0, std::trunc(r), std::trunc(2 * r)};
  } else {
    tops = {std::trunc((h - r) / 2)};
  }
  double widest = 0;
  for (size_t row = 0; row < rows; ++row) {
    auto label = std::make_unique<ui::Label>(ui::Rect{kBrushCardLabelX, tops[row], kWidth / 3, r});
    // Captions are picked by row index (0 radius, 1 hardness, 2 opacity). rows is only ever 1 or
    // 3, so kCaptions is never overrun.
    label->setText(utf8ChangeCase(platform::Bundle::mainBundle().localizedString(kCaptions[row]), false));
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(brushCardFont("BaronNeue", 12));
    label->sizeToFit();
    const double width = label->frame().size.width;
    label->setFrame({kBrushCardLabelX, tops[row], width, r});
    widest = std::max(widest, width);
    m_sliderContainerView->addSubview(std::move(label));
  }
  // With a widest caption of 60, x = trunc(60 + 28 + 16) = 104 and the width is trunc(325 - 104 -
  // 33) = 188.
  const double x = std::trunc(widest + kBrushCardLabelX + 16);
  const double width = std::trunc(kWidth - x - 33);
  for (size_t row = 0; row < rows; ++row) {
    // Each slider reports to this object through sliderValueChanged. Its tag holds its row index.
    auto slider = std::make_unique<CustomSliderView>(ui::Rect{x, tops[row], width, r}, 0, this);
    slider->setTag(static_cast<int>(row));
    const BrushSettingsPanelView::SliderRange& range = m_sliderValues[row];
    // The range is set before the default, so the default lands inside the range.
    slider->setMaximumValue(range.maximumValue);
    slider->setMinimumValue(range.minimumValue);
    slider->setCurrentValue(range.defaultValue);
    // In the one-slider form, entries 1 and 2 stay null. The setters and slider() check for that.
    m_sliders[row] = static_cast<CustomSliderView*>(m_sliderContainerView->addSubview(std::move(slider)));
  }
}

CustomSliderView* BrushSettingsViewIPad::slider(int parameter) const {
  // Returns null for an index outside 0 to 2, and for rows 1 and 2 in the one-slider form.
  return parameter >= 0 && parameter < 3 ? m_sliders[parameter] : nullptr;
}

void BrushSettingsViewIPad::setCurrentSliderValues(const std::vector<float>& values) {
  // An empty list is logged and ignored, and the preview keeps its values too.
  if (values.empty()) {
    ALGOTEST_LOG_ERROR("Brush settings card: no current values given; the card keeps what it shows");
    return;
  }
  // One value sets only the radius. Two values are logged and treated like one. Three or more set
  // all three sliders, and any extra values are ignored.
  if (m_sliders[0]) m_sliders[0]->setCurrentValue(values[0]);
  if (values.size() == 2) {
    ALGOTEST_LOG_ERROR("Brush settings card: 2 current values given, expected 1 or 3; only the radius is shown");
  } else if (values.size() >= 3) {
    if (m_sliders[1]) m_sliders[1]->setCurrentValue(values[1]);
    if (m_sliders[2]) m_sliders[2]->setCurrentValue(values[2]);
  }
  // The preview receives the whole list whatever its length. With fewer than three values it shows
  // hardness and opacity at 1.
  m_circleSettingsPanelWithParams->setCurrentSliderValues(values);
}

void BrushSettingsViewIPad::setMaxRadiusValue(float value) {
  // Each range setter targets a fixed row (0 radius, 1 feather, 2 opacity). It does nothing when
  // that row was not built.
  if (m_sliders[0]) m_sliders[0]->setMaximumValue(value);
}
void BrushSettingsViewIPad::setMinRadiusValue(float value) {
  if (m_sliders[0]) m_sliders[0]->setMinimumValue(value);
}
void BrushSettingsViewIPad::setMaxFeatherValue(float value) {
  if (m_sliders[1]) m_sliders[1]->setMaximumValue(value);
}
void BrushSettingsViewIPad::setMinFeatherValue(float value) {
  if (m_sliders[1]) m_sliders[1]->setMinimumValue(value);
}
void BrushSettingsViewIPad::setMaxOpacityValue(float value) {
  if (m_sliders[2]) m_sliders[2]->setMaximumValue(value);
}
void BrushSettingsViewIPad::setMinOpacityValue(float value) {
  if (m_sliders[2]) m_sliders[2]->setMinimumValue(value);
}

void BrushSettingsViewIPad::sliderValueChanged(float value, int parameter) {
  // The delegate hears about the move first, then the preview is updated, so the preview follows
  // every slider change.
  if (m_delegate) m_delegate->brushSettingsSliderValueChanged(value, parameter);
  m_circleSettingsPanelWithParams->setValue(value, parameter);
}

void BrushSettingsViewIPad::onApplyCancelBntPressed(ui::View* button) {
  if (m_delegate) m_delegate->onBrushSettingsApplyCancelBtnPressed(button);
}

void BrushSettingsViewIPad::onTapGestureEvent(ui::GestureRecognizer& recognizer) {
  ui::View* background = m_brushSettingsBgView;
  // Does nothing unless a background view is set and the card is still in a view tree.
  if (!background || !m_brushSettingsPanel->superview()) return;
  const ui::Point location = recognizer.locationInView(background);
  const ui::Rect panel = m_brushSettingsPanel->frame();
  const ui::Point inPanel = m_brushSettingsPanel->convertPointFrom(location, background);
  // A tap counts as outside when it lies past the card's right or lower edge in background
  // coordinates, or when the point converted into card coordinates is not inside the background's
  // frame.
  const bool outside = location.x > panel.maxX() || location.y > panel.maxY() || !background->frame().contains(inPanel);
  if (!outside) return;
  // The completion checks this token, so a fade that ends after the object is gone does not call
  // the delegate through a dead this.
  std::weak_ptr<int> alive = m_alive;
  animateCounted(kFadeDuration, 0, 0, [background] { background->setAlpha(0); }, [this, alive](bool) {
    if (!alive.expired() && m_delegate) m_delegate->hideiPadBrushSettingsPanel();
  });
}

void BrushSettingsViewIPad::centertBrushSettingsPanelInFrame(const ui::Rect& frame) {
  if (!m_brushSettingsPanel) return;
  const ui::Size size = m_brushSettingsPanel->frame().size;
  // Only frame.size is used, and the frame's origin is ignored. For example, 1024 by 768 gives
  // origin (trunc(349.5), trunc(151.5)) = (349, 151).
  m_brushSettingsPanel->setFrame({std::trunc((frame.size.width - size.width) / 2),
                                  std::trunc((frame.size.height - size.height) / 2), size.width, size.height});
  m_brushSettingsPanel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);
}

std::unique_ptr<ui::Button> BrushSettingsViewIPad::makeFooterButton(const std::string& title, const std::string& image,
                                                                    double height, int tag) {
  // Starts 100 wide. Callers resize the button after sizeToFit.
  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, 100, height});
  button->setTitle(title, ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(image), ui::kControlStateNormal);
  button->titleLabel().setFont(brushCardFont("Roboto-Light", 15));
  button->setTitleColor(ui::Color{0.5, 0.5, 0.5, 1}, ui::kControlStateHighlighted);
  button->setImageEdgeInsets({});
  button->setTitleEdgeInsets({0, 15, 0, 0});
  button->setTag(tag);
  // The target holds only a weak token, so a touch after the object is destroyed does nothing.
  std::weak_ptr<int> alive = m_alive;
  button->addTarget(
      this,
      [this, alive](ui::Control& sender) {
        if (!alive.expired()) onApplyCancelBntPressed(&sender);
      },
      ui::kControlEventTouchUpInside);
  return button;
}

std::unique_ptr<ui::View> BrushSettingsViewIPad::createApplyCancelPanelWithFrame(const ui::Rect& frame,
                                                                                const std::string& /*title*/) {
  auto panel = std::make_unique<ui::View>(frame);
  panel->setBackgroundColor(ui::Color::clear());
  const double h = frame.size.height;

  // Tag 0 marks Cancel and tag 1 marks Done. The delegate receives the button itself as the
  // sender.
  auto cancel = makeFooterButton("Cancel", "cancel_back_icon", h, 0);
  cancel->sizeToFit();
  // Placed 10 in from the left with 20 points added to its fitted width.
  cancel->setFrame({10, 0, cancel->frame().size.width + 20, h});
  panel->addSubview(std::move(cancel));

  auto done = makeFooterButton("Done", "apply_icon", h, 1);
  const ui::ImagePtr image = done->imageForState(ui::kControlStateNormal);
  const double imageWidth = image ? image->size().width : 0;
  const double titleWidth = done->titleLabel().sizeThatFits({0, 0}).width;
  // Swaps image and title so the image sits on the right. For example, a 20-wide image and a
  // 40-wide title shift the title 20 to the left and the image 55 to the right.
  done->setTitleEdgeInsets({0, -imageWidth, 0, imageWidth});
  done->setImageEdgeInsets({0, titleWidth + 15, 0, -titleWidth});
  done->sizeToFit();
  const double fitted = done->frame().size.width;
  // Right-aligned. In a 300-wide frame with a fitted width of 80, x = 300 - 115 = 185 and the
  // width is 100, so the button ends 15 points from the right.
  done->setFrame({frame.size.width - (fitted + 35), 0, fitted + 20, h});
  panel->addSubview(std::move(done));
  return panel;
}

std::unique_ptr<ui::View> BrushSettingsViewIPad::createBackPanelWithFrame(const ui::Rect& frame,
                                                                         const std::string& /*title*/) {
  auto panel = std::make_unique<ui::View>(frame);
  const double h = frame.size.height;
  auto back = makeFooterButton("Done", "cancel_back_icon", h, 1);
  back->sizeToFit();
  const double fitted = back->frame().size.width;
  // Centred. In a 300-wide frame with a fitted width of 60, x = trunc(220 / 2) = 110 and the width
  // is 80.
  back->setFrame({std::trunc((frame.size.width - fitted - 20) / 2), 0, fitted + 20, h});
  panel->addSubview(std::move(back));
  return panel;
}
