// The brush settings panel's operations that no screen sends yet: the quick brush mode, range
// setters, the expand button and the apply and back actions.
#include "Retouch/Sources/Controls/BrushSettingsPanel.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

namespace {

// User-defaults key for quick brush mode. The value is stored as the string "true" or "false".
const char* const kBrushSettingsQuickModeKey = "RetouchQuickMode";

}  // namespace

void BrushSettingsPanelView::onQuickModeBtnPressed(CustomButton& sender) {
  const bool wasActive = sender.getCurrentState() == CustomButton::kStateActive;
  sender.setButtonState(wasActive ? CustomButton::kStateNormal : CustomButton::kStateActive);
  // The new mode is the opposite of the button's state before the press.
  setQuickBrushMode(!wasActive);
}

void BrushSettingsPanelView::setQuickBrushMode(bool quick) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  defaults.setObject(kBrushSettingsQuickModeKey, platform::PropertyList::string(quick ? "true" : "false"));
  // Saved at once, so a restart before the next save still sees the mode.
  defaults.synchronize();
}

bool BrushSettingsPanelView::getQuickBrushMode() {
  // Only the stored string "true" reads as on. "false" and a missing key both read as off.
  return platform::UserDefaults::standardUserDefaults().stringForKey(kBrushSettingsQuickModeKey) == "true";
}

void BrushSettingsPanelView::onEdgeAwareBtnPressed(CustomButton& sender) {
  const bool wasActive = sender.getCurrentState() == CustomButton::kStateActive;
  // Only toggles the button's look. No setting is stored.
  sender.setButtonState(wasActive ? CustomButton::kStateNormal : CustomButton::kStateActive);
}

std::unique_ptr<CustomButton> BrushSettingsPanelView::createButtonWithFrame(const ui::Rect& frame,
                                                                            const std::string& icon,
                                                                            const std::string& activeIcon,
                                                                            const std::string& title,
                                                                            float imageTextSpace) const {
  auto button = std::make_unique<CustomTitleIconButton>(frame, title, icon, activeIcon);
  // Titles are 12 points on a tablet and 10 on a phone. The image and title are centred with
  // imageTextSpace between them.
  const double size = brushpanels::isPad() ? 12 : 10;
  button->titleLabel().setTextAlignment(ui::TextAlignment::Center);
  button->titleLabel().setFont(ui::Font::fontWithName("Roboto-Light", size).value_or(ui::Font::systemFont(size)));
  button->centerImageAndTitle(imageTextSpace);
  button->setBackgroundColor(ui::Color::clear());
  return button;
}

void BrushSettingsPanelView::setMaxValue(float value, int sliderType) {
  // Size and hardness also record the value as their allowed maximum. Opacity only sets the
  // slider. Unknown types are ignored.
  switch (sliderType) {
    case kBrushParameterSize:
      setMaxRadiusValue(value);
      m_radiusMaxAllowedValue = value;
      break;
    case kBrushParameterHardness:
      setMaxFeatherValue(value);
      m_featherMaxAllowedValue = value;
      break;
    case kBrushParameterOpacity:
      setMaxOpacityValue(value);
      break;
    default:
      break;
  }
}

void BrushSettingsPanelView::setMinValue(float value, int sliderType) {
  switch (sliderType) {
    case kBrushParameterSize:
      setMinRadiusValue(value);
      break;
    case kBrushParameterHardness:
      setMinFeatherValue(value);
      break;
    case kBrushParameterOpacity:
      setMinOpacityValue(value);
      break;
    default:
      break;
  }
}

void BrushSettingsPanelView::setMaxAllowedValue(float value, int sliderType) {
  // Only size and hardness have an allowed maximum. The stored value is kept even when the slider
  // was not built.
  if (sliderType == kBrushParameterSize) {
    if (m_sliders[0]) m_sliders[0]->setMaximumAllowedValue(value);
    m_radiusMaxAllowedValue = value;
  } else if (sliderType == kBrushParameterHardness) {
    if (m_sliders[1]) m_sliders[1]->setMaximumAllowedValue(value);
    m_featherMaxAllowedValue = value;
  }
}

// Rows are fixed: 0 radius, 1 feather, 2 opacity. A missing row is skipped.
void BrushSettingsPanelView::setMaxRadiusValue(float value) {
  if (m_sliders[0]) m_sliders[0]->setMaximumValue(value);
}
void BrushSettingsPanelView::setMinRadiusValue(float value) {
  if (m_sliders[0]) m_sliders[0]->setMinimumValue(value);
}
void BrushSettingsPanelView::setMaxFeatherValue(float value) {
  if (m_sliders[1]) m_sliders[1]->setMaximumValue(value);
}
void BrushSettingsPanelView::setMinFeatherValue(float value) {
  if (m_sliders[1]) m_sliders[1]->setMinimumValue(value);
}
void BrushSettingsPanelView::setMaxOpacityValue(float value) {
  if (m_sliders[2]) m_sliders[2]->setMaximumValue(value);
}
void BrushSettingsPanelView::setMinOpacityValue(float value) {
  if (m_sliders[2]) m_sliders[2]->setMinimumValue(value);
}

void BrushSettingsPanelView::onExpandedBtnPressed() {
  if (m_delegate) m_delegate->handleOnExpandedBtnPressed();
}

// A swipe is handled like Cancel with no sender button.
void BrushSettingsPanelView::onSwipeGestureMade() { onApplyCancelBntPressed(nullptr); }

void BrushSettingsPanelView::onApplyCancelBntPressed(ui::View* sender) {
  ui::View* host = m_brushSettingsPanel->superview();
  // A host wider than tall means landscape. Only then are the landscape-only views removed before
  // the delegate is told.
  if (host && host->frame().size.width > host->frame().size.height) {
    if (m_landscapeCaptionLabel) {
      m_landscapeCaptionLabel->removeFromSuperview();
      m_landscapeCaptionLabel = nullptr;
    }
    if (m_applyPanelView) {
      m_applyPanelView->removeFromSuperview();
      m_applyPanelView = nullptr;
    }
    if (m_separatorLine) {
      m_separatorLine->removeFromSuperview();
      m_separatorLine = nullptr;
    }
  }
  onBackBtnPressed(sender);
}

void BrushSettingsPanelView::onBackBtnPressed(ui::View* sender) {
  if (m_delegate) m_delegate->onBrushSettingsApplyCancelBtnPressed(sender);
}
