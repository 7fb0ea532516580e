// The brush settings panel: its four kinds, the values it shows and the choices it reports.
#include "Retouch/Sources/Controls/BrushSettingsPanel.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"

#include <cmath>

namespace {

// Every slider is created with this one colour type.
constexpr uint16_t kBrushSettingsSliderColorType = 0;
// The title colour a choice button uses in its highlighted look.
const ui::Color kBrushSettingsChoiceHighlight = ui::Color::rgb(0, 199, 140);

// These are localization keys, in the order of the parameter ids 0 to 2, so parameter indexes this
// table directly.
const char* const kBrushSettingsCaptionKeys[3] = {"Size", "Hardness", "Opacity"};
// A line or mirror entry's index becomes the button's tag, which is the value reported to the
// delegate.
const char* const kBrushSettingsLineTitles[3] = {"Thin", "Medium line", "Thick"};
const char* const kBrushSettingsLineImages[3] = {"line_thin_quick", "line_middle_quick", "line_thick_quick"};
const char* const kBrushSettingsMirrorTitles[4] = {"No", "Horizontal", "Vertical", "Diagonal"};
const char* const kBrushSettingsMirrorImages[4] = {"stamp_no_mirror_quick", "stamp_hor_mirror_quick",
                                                   "stamp_ver_mirror_quick", "stamp_diag_mirror_quick"};

// Looks the key up in the main bundle's localized strings.
std::string brushSettingsLocalized(const std::string& key) {
  return platform::Bundle::mainBundle().localizedString(key);
}

// A white, single-line label on a clear background, used for captions and values alike.
std::unique_ptr<ui::Label> brushSettingsWhiteLabel(const std::string& text, const ui::Font& font) {
  auto label = std::make_unique<ui::Label>();
  label->setText(text);
  label->setTextColor(ui::Color::white());
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(font);
  label->setNumberOfLines(1);
  return label;
}

// Falls back to the system font of the same size when the named font cannot be made.
ui::Font brushSettingsPanelFont(const std::string& name, double size) {
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

}  // namespace

BrushSettingsKind brushSettingsKindFor(int countOfParameters, int panelType) {
  // Two or more parameters give the three-slider panel, one gives the size-only panel, and none
  // gives buttons. For example, 3 gives Adjust, 1 gives Remove, 0 with type 3 gives StampMirroring
  // and 0 with any other type gives Lines. A negative count counts as one parameter.
  if (countOfParameters >= 2) return BrushSettingsKind::Adjust;
  if (countOfParameters != 0) return BrushSettingsKind::Remove;
  return panelType == 3 ? BrushSettingsKind::StampMirroring : BrushSettingsKind::Lines;
}

BrushSettingsPanelView::BrushSettingsPanelView(const ui::Rect& frame, ui::View* rootView,
                                               BrushSettingsDelegate* delegate, int countOfParameters,
                                               int panelType, const std::string& /*title*/)
    : m_rootView(rootView),
      m_delegate(delegate),
      m_countOfParameters(countOfParameters),
      m_kind(brushSettingsKindFor(countOfParameters, panelType)) {
  // Entries are {minimum, maximum, default}. Fewer than two parameters keep only the size entry,
  // so only parameter 0 may be passed to addSlider for those kinds.
  if (countOfParameters < 2) {
    m_sliderValues = {{6, 80, 50}};
    m_radiusMaxAllowedValue = 80;
  } else {
    // Hardness and opacity run from 0 to 1 and start at 0.5.
    m_sliderValues = {{6, 80, 50}, {0, 1, 0.5f}, {0, 1, 0.5f}};
    m_radiusMaxAllowedValue = 80;
    m_featherMaxAllowedValue = 1;
  }
  // The panel view is added to the root view at once, so a null root view cannot be allowed.
  ALGOTEST_ASSERT(m_rootView != nullptr);
  m_brushSettingsPanel = m_rootView->addSubview(createBrushRadiusPanel(frame));
  // A weak token tied to the panel view's life. disconnectControls checks it before touching any
  // control the view tree owns.
  m_panelViewAlive = m_brushSettingsPanel->lifetime();
}

BrushSettingsPanelView::~BrushSettingsPanelView() {
  // The timer's callback holds a raw this, so it is cancelled before the panel goes.
  if (m_closeTimer) m_closeTimer->invalidate();
  disconnectControls();
}

// The panel view may still be fading in the root view after the panel went: its controls must
// no longer reach the panel.
void BrushSettingsPanelView::disconnectControls() {
  // Once the panel view is destroyed, the plain control pointers dangle, so nothing may be done
  // with them.
  if (m_panelViewAlive.expired()) return;
  for (CustomSliderView* slider : m_sliders) {
    if (slider) slider->setDelegate(nullptr);
  }
  // Only the choice kinds have buttons; for the slider kinds choiceButtons is empty.
  for (CustomButton* button : choiceButtons()) button->removeTarget(this);
  if (m_brushSettingsPanel) m_brushSettingsPanel->setUserInteractionEnabled(false);
}

std::unique_ptr<ui::View> BrushSettingsPanelView::createBrushRadiusPanel(const ui::Rect& frame) {
  auto panel = std::make_unique<ui::View>(frame);
  const ui::Rect content{0, 0, frame.size.width, frame.size.height};
  std::unique_ptr<ui::View> container;
  // Each kind builds its own content over the whole frame. The container pointer is kept so
  // choiceButtons can find the buttons later.
  switch (m_kind) {
    case BrushSettingsKind::Adjust:
      container = createBrushesPanelForAdjust(content);
      break;
    case BrushSettingsKind::Remove:
      container = createBrushesPanelForRemove(content);
      break;
    case BrushSettingsKind::Lines:
      container = createChoicePanel(content, false);
      break;
    case BrushSettingsKind::StampMirroring:
      container = createChoicePanel(content, true);
      break;
  }
  container->setBackgroundColor(ui::Color::clear());
  container->setClipsToBounds(true);
  // Every panel starts closed.
  m_isPanelOpen = false;
  m_sliderContainerView = panel->addSubview(std::move(container));
  return panel;
}

CustomSliderView* BrushSettingsPanelView::addSlider(ui::View& container, const ui::Rect& frame, int parameter) {
  auto slider = std::make_unique<CustomSliderView>(frame, kBrushSettingsSliderColorType, this);
  slider->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  slider->setTag(parameter);
  // The parameter indexes m_sliderValues, so it must have an entry for that parameter (see the
  // constructor).
  const SliderRange& range = m_sliderValues[parameter];
  // The range is set before the current value so the default lands within it.
  slider->setMaximumValue(range.maximumValue);
  slider->setMinimumValue(range.minimumValue);
  slider->setCurrentValue(range.defaultValue);
  // The tag and the array slot are both the parameter id.
  m_sliders[parameter] = static_cast<CustomSliderView*>(container.addSubview(std::move(slider)));
  return m_sliders[parameter];
}

std::unique_ptr<ui::View> BrushSettingsPanelView::createBrushesPanelForAdjust(const ui::Rect& frame) {
  auto container = std::make_unique<ui::View>(frame);
  const LanguageStyle style = languageStyle();
  const double w = frame.size.width;
  // The height is split into three equal rows. For example, a height of 150 puts the sliders at y
  // 0, 50 and 100.
  const float row = static_cast<float>(frame.size.height / 3);
  std::vector<std::string> captions;
  for (const char* key : kBrushSettingsCaptionKeys) captions.push_back(brushSettingsLocalized(key));
  // All three captions share one font size, the smallest that fits every localized caption in a
  // third of the width. For example, a caption maximum of 12 gives a box 14 high.
  const int fontSize = getFontSizeForStrings(captions, {w / 3 - 1, style.captionMaxSize + 2.0}, style.captionMaxSize);
  const ui::Font font = brushSettingsPanelFont(style.font, fontSize);
  double y = 0;
  for (int parameter = 0; parameter < 3; ++parameter) {
    auto caption = brushSettingsWhiteLabel(style.cased(kBrushSettingsCaptionKeys[parameter]), font);
    caption->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    caption->sizeToFit();
    // The caption overlays the top left of its slider's row.
    caption->setFrame({{kSideMargin, y}, caption->frame().size});
    m_textLabels[parameter] = static_cast<ui::Label*>(container->addSubview(std::move(caption)));

    const float value = m_sliderValues[parameter].defaultValue;
    auto valueLabel = brushSettingsWhiteLabel(
        parameter == kBrushParameterSize ? brushSizeValueText(value) : brushPercentValueText(value), font);
    valueLabel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
    valueLabel->sizeToFit();
    // Value labels start hidden; their text is still kept current by writeValueLabel.
    valueLabel->setAlpha(0);
    const ui::Size size = valueLabel->frame().size;
    // The label's right edge sits at the right margin. The flexible left margin keeps it there
    // when the container widens.
    valueLabel->setFrame({{w - kSideMargin - size.width, y}, size});
    m_valueLabels[parameter] = static_cast<ui::Label*>(container->addSubview(std::move(valueLabel)));

    CustomSliderView* slider = addSlider(*container, {kSideMargin, y, std::trunc(w - 2 * kSideMargin), row}, parameter);
    // The next row starts at this slider's truncated bottom edge, so rows never overlap by a
    // fraction.
    y = std::trunc(slider->frame().maxY());
  }
  return container;
}

std::unique_ptr<ui::View> BrushSettingsPanelView::createBrushesPanelForRemove(const ui::Rect& frame) {
  auto container = std::make_unique<ui::View>(frame);
  const LanguageStyle style = languageStyle();
  const double w = frame.size.width;
  const int m = style.captionMaxSize;
  // Unlike the adjust panel, this caption is not stored in m_textLabels, so captionLabel returns
  // null for this kind.
  auto caption = brushSettingsWhiteLabel(style.cased("Size"), brushSettingsPanelFont(style.font, m));
  caption->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
  // sizeLabel fits the caption's font to a box a third of the width, minus 4, and two points
  // taller than the maximum size. The frame is then moved to the margin with the size it left.
  sizeLabel(*caption, {0, 0, w / 3 - 4, m + 2.0}, m);
  caption->setFrame({{kSideMargin, 0}, caption->frame().size});
  container->addSubview(std::move(caption));

  auto valueLabel = brushSettingsWhiteLabel(brushSizeValueText(m_sliderValues[0].defaultValue),
                                            brushSettingsPanelFont(style.font, m));
  valueLabel->setTextAlignment(ui::TextAlignment::Right);
  valueLabel->sizeToFit();
  valueLabel->setAlpha(0);
  const ui::Size size = valueLabel->frame().size;
  valueLabel->setFrame({{w - kSideMargin - size.width, 0}, size});
  m_valueLabels[0] = static_cast<ui::Label*>(container->addSubview(std::move(valueLabel)));

  // The single size slider fills the whole height.
  addSlider(*container, {kSideMargin, 0, std::trunc(w - 2 * kSideMargin), frame.size.height}, kBrushParameterSize);
  return container;
}

std::unique_ptr<ui::View> BrushSettingsPanelView::createChoicePanel(const ui::Rect& frame, bool stampMirroring) {
  auto container = std::make_unique<ui::View>(frame);
  const LanguageStyle style = languageStyle();
  const int n = stampMirroring ? 4 : 3;
  const char* const* titles = stampMirroring ? kBrushSettingsMirrorTitles : kBrushSettingsLineTitles;
  const char* const* images = stampMirroring ? kBrushSettingsMirrorImages : kBrushSettingsLineImages;
  // The buttons share the width equally. For example, a width of 300 with four mirror modes gives
  // buttons 75 wide.
  const double b = frame.size.width / n;
  std::vector<std::string> localized;
  for (int i = 0; i < n; ++i) localized.push_back(brushSettingsLocalized(titles[i]));
  // One font size, the smallest that fits every localized title in a button's width, is used for
  // all buttons.
  const int fontSize = getFontSizeForStrings(localized, {b - 1, style.buttonMaxSize + 2.0}, style.buttonMaxSize);
  // Half a point on screens of scale 2 or more, otherwise a full point.
  const double separatorWidth = brushpanels::screenScale() >= 2 ? 0.5 : 1;
  for (int i = 0; i < n; ++i) {
    // Mirror images carry a "_normal" suffix and line images do not. The highlighted image below
    // adds "_active" to the bare name in both kinds.
    const std::string image = stampMirroring ? std::string(images[i]) + "_normal" : std::string(images[i]);
    auto button = std::make_unique<CustomTitleIconButton>(ui::Rect{i * b, 0, b, frame.size.height},
                                                          style.cased(titles[i]), image, image);
    button->setTitleOffset(10);
    button->titleLabel().setNumberOfLines(1);
    button->setBtnFont(brushSettingsPanelFont(style.font, fontSize), ui::Color::white(), kBrushSettingsChoiceHighlight);
    button->setBgImage("history_item_transparent", "line_bg_quick_active");
    button->setBackgroundImage(ui::Image::imageNamed("line_bg_quick_active"), ui::kControlStateHighlighted);
    button->setImage(ui::Image::imageNamed(std::string(images[i]) + "_active"), ui::kControlStateHighlighted);
    button->setTag(i);
    // The lambda captures a raw this. disconnectControls removes the target, so a button that
    // outlives the panel no longer calls it.
    button->addTarget(
        this,
        [this, stampMirroring](ui::Control& sender) {
          auto& pressed = static_cast<CustomButton&>(sender);
          if (stampMirroring) {
            onStampMirroringBtnPressed(pressed);
          } else {
            onWorkPanelBtnPressed(pressed);
          }
        },
        ui::kControlEventTouchUpInside);
    // The first choice starts active until setCurrentSliderValues or setActiveLineThicknessBtn
    // says otherwise.
    if (i == 0) button->setButtonState(CustomButton::kStateActive);
    // Every button but the last gets a separator on its own right edge. It is kept there by the
    // flexible left margin.
    if (i < n - 1) {
      auto separator = std::make_unique<ui::View>(ui::Rect{b - separatorWidth, 0, separatorWidth, frame.size.height});
      separator->setBackgroundColor({1, 1, 1, 0.65});
      separator->setTag(kChoiceSeparatorTag);
      separator->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
      button->addSubview(std::move(separator));
    }
    container->addSubview(std::move(button));
    // Counts every button the choice panel adds.
    ++m_counOfButtons;
  }
  return container;
}

CustomSliderView* BrushSettingsPanelView::slider(int parameter) const {
  // Any id outside 0 to 2, including the line and mirror ids, gives null.
  return parameter >= 0 && parameter < 3 ? m_sliders[parameter] : nullptr;
}

ui::Label* BrushSettingsPanelView::valueLabel(int parameter) const {
  return parameter >= 0 && parameter < 3 ? m_valueLabels[parameter] : nullptr;
}

ui::Label* BrushSettingsPanelView::captionLabel(int parameter) const {
  return parameter >= 0 && parameter < 3 ? m_textLabels[parameter] : nullptr;
}

std::vector<CustomButton*> BrushSettingsPanelView::choiceButtons() const {
  std::vector<CustomButton*> buttons;
  // Before the content exists there is nothing to search.
  if (!m_sliderContainerView) return buttons;
  for (const auto& view : m_sliderContainerView->subviews()) {
    // Only the container's direct children are searched, so separators inside buttons are never
    // included.
    if (auto* button = dynamic_cast<CustomButton*>(view.get())) buttons.push_back(button);
  }
  return buttons;
}

void BrushSettingsPanelView::writeValueLabel(int parameter, float value) {
  ui::Label* label = valueLabel(parameter);
  if (!label) return;
  // The formats pad to three places, so the text keeps its length for values under 1000. For
  // example, 6 gives "  6 px", 80 gives " 80 px" and 0.5 gives " 50 %".
  const std::string text = parameter == kBrushParameterSize ? brushSizeValueText(value) : brushPercentValueText(value);
  label->setText(utf8ChangeCase(text, false));
  // The label is resized to its new text from its current origin.
  label->sizeToFit();
}

void BrushSettingsPanelView::setCurrentSliderValues(const std::vector<float>& values) {
  if (values.empty()) {
    ALGOTEST_LOG_ERROR("Brush settings: no current values given; the panel keeps what it shows");
    return;
  }
  // For the choice kinds, the first value is a button index. No button matching it leaves every
  // button normal.
  if (m_countOfParameters == 0) {
    const int active = static_cast<int>(values[0]);
    for (CustomButton* button : choiceButtons()) {
      button->setButtonState(button->tag() == active ? CustomButton::kStateActive : CustomButton::kStateNormal);
    }
  }
  // Choice kinds have no sliders, and their writeValueLabel call finds no label, so only the
  // buttons change for them.
  if (m_sliders[0]) m_sliders[0]->setCurrentValue(values[0]);
  // One value updates only the size. Two also update only the size and are logged as unexpected.
  if (values.size() < 3) {
    if (values.size() == 2) {
      ALGOTEST_LOG_ERROR("Brush settings: 2 current values given, expected 1 or 3; only the size is shown");
    }
    writeValueLabel(kBrushParameterSize, values[0]);
    return;
  }
  if (m_sliders[1]) m_sliders[1]->setCurrentValue(values[1]);
  if (m_sliders[2]) m_sliders[2]->setCurrentValue(values[2]);
  // Three or more values update all three labels; anything past the third is ignored.
  for (int parameter = 0; parameter < 3; ++parameter) writeValueLabel(parameter, values[parameter]);
}

void BrushSettingsPanelView::setCurrentValue(float value, int sliderType) {
  CustomSliderView* target = slider(sliderType);
  // Unknown ids and kinds without that slider leave everything unchanged.
  if (!target) return;
  target->setCurrentValue(value);
  writeValueLabel(sliderType, value);
}

void BrushSettingsPanelView::sliderValueChanged(float value, int parameter) {
  // The owner hears of the change before the label shows it.
  if (m_delegate) m_delegate->brushSettingsSliderValueChanged(value, parameter);
  writeValueLabel(parameter, value);
}

void BrushSettingsPanelView::activateChoiceButton(CustomButton& pressed, bool onlyKnownTags) {
  // Every other button in the same container goes back to normal and loses its shadow, so only one
  // button looks chosen.
  if (ui::View* siblings = pressed.superview()) {
    for (const auto& view : siblings->subviews()) {
      auto* other = dynamic_cast<CustomButton*>(view.get());
      if (!other || other == &pressed) continue;
      other->setButtonState(CustomButton::kStateNormal);
      other->layer().setShadowColor(ui::Color::clear());
    }
  }
  ui::Layer& layer = pressed.layer();
  layer.setShadowColor(ui::Color::black());
  layer.setShadowOffset({1, 2});
  layer.setShadowRadius(5);
  layer.setShadowOpacity(0.5);
  // Masking is turned off so the shadow can be drawn outside the button's bounds.
  layer.setMasksToBounds(false);
  // With onlyKnownTags, a button tagged outside 0 to 3 still gets the shadow but not the active
  // state.
  if (!onlyKnownTags || (pressed.tag() >= 0 && pressed.tag() <= 3)) pressed.setButtonState(CustomButton::kStateActive);
}

void BrushSettingsPanelView::onWorkPanelBtnPressed(CustomButton& sender) {
  activateChoiceButton(sender, true);
  // Only tags 0 to 3 are reported; any press schedules the close.
  if (sender.tag() >= 0 && sender.tag() <= 3) lineThicknessChanged(sender.tag());
  scheduleClose();
}

void BrushSettingsPanelView::onStampMirroringBtnPressed(CustomButton& sender) {
  activateChoiceButton(sender, false);
  if (sender.tag() >= 0 && sender.tag() <= 3) stampMirroringModeChanged(sender.tag());
  scheduleClose();
}

void BrushSettingsPanelView::lineThicknessChanged(int index) {
  // The button index goes out as a float under the line thickness id.
  if (m_delegate) m_delegate->brushSettingsSliderValueChanged(static_cast<float>(index), kBrushParameterLineThickness);
}

void BrushSettingsPanelView::stampMirroringModeChanged(int mode) {
  // The mirror mode index goes out as a float under the stamp mirroring id.
  if (m_delegate) m_delegate->brushSettingsSliderValueChanged(static_cast<float>(mode), kBrushParameterStampMirroring);
}

void BrushSettingsPanelView::setActiveLineThicknessBtn(int index) {
  for (CustomButton* button : choiceButtons()) {
    // Works on either choice kind. An index with no matching button leaves every button normal.
    button->setButtonState(button->tag() == index ? CustomButton::kStateActive : CustomButton::kStateNormal);
  }
}

// One close at a time: a second choice within the delay restarts it. The panel owns the timer,
// so a panel closed another way in the meantime never hears from it.
void BrushSettingsPanelView::scheduleClose() {
  if (m_closeTimer) m_closeTimer->invalidate();
  // The close runs kCloseDelay seconds, 0.2, after the last choice. The callback holds a raw this,
  // which stays valid only because the destructor invalidates the timer.
  m_closeTimer = platform::RunLoop::main().scheduleTimer(kCloseDelay, false, [this](platform::Timer&) {
    hideSettingsContainer();
  });
}

void BrushSettingsPanelView::hideSettingsContainer() {
  // The delegate may destroy this panel: nothing of it is touched afterwards.
  if (m_delegate) m_delegate->hideiPadBrushSettingsPanel();
}
