// A reduced settings container that holds only the brush settings panel.
#include "Retouch/Sources/Controls/SettingsSmallContainerView.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Controls/SettingsContainerPulse.h"
#include "platform/RunLoop.h"
#include "platform/ui/Button.h"

#include <algorithm>

SettingsSmallContainerView::SettingsSmallContainerView(const ui::Rect& frame) : ui::View(frame) {}

// The close timer's callback holds this view, so a pending close is invalidated before the view
// goes and cannot call hidePanels afterwards.
SettingsSmallContainerView::~SettingsSmallContainerView() {
  if (m_closeTimer) m_closeTimer->invalidate();
}

// The count is recorded even when build is false; the earlier panel is torn down either way, so
// with build false no panel is left and the setters below do nothing.
// notifyToolMenuSettingsDidAppear has an empty body in this class.
void SettingsSmallContainerView::showBrushSettingsView(int count, int type, const std::string& title, bool build) {
  m_countOfParameters = count;
  if (m_brushSettingsPanel) {
    // The earlier panel's view would stay behind the new one with its controls cut off.
    m_brushSettingsPanel.reset();
    if (m_slidersView) m_slidersView->removeFromSuperview();
    m_slidersView = nullptr;
  }
  if (build) {
    m_brushSettingsPanel = std::make_unique<BrushSettingsPanelView>(
        ui::Rect{0, 0, bounds().size.width, bounds().size.height}, this, this, count, type, title);
    // fitScreenWithSize reads this view's height, so it is set whenever a panel exists.
    m_slidersView = m_brushSettingsPanel->getView();
  }
  notifyToolMenuSettingsDidAppear();
}

void SettingsSmallContainerView::setCurrentSliderValues(const std::vector<float>& values) {
  if (m_brushSettingsPanel) m_brushSettingsPanel->setCurrentSliderValues(values);
}

// Width comes from size and height stays as it is: size 320x480 with a 200-tall sliders view gives
// the controls and the view {0, 0, 320, 200}. The controls are refitted before the frame changes.
void SettingsSmallContainerView::fitScreenWithSize(const ui::Size& size) {
  if (!m_brushSettingsPanel) return;
  const double height = m_slidersView->frame().size.height;
  m_brushSettingsPanel->updateControlsToFitSize({0, 0, size.width, height});
  m_slidersView->setFrame({0, 0, size.width, height});
}

// The pulse plays at once and the hide waits kSettingsClosePulseDelay; a second press drops the
// earlier timer, so only the latest press leads to a hide.
void SettingsSmallContainerView::hideBrushsettingsPanels(ui::Button& sender) {
  playSettingsClosePulse(sender.imageView());
  if (m_closeTimer) m_closeTimer->invalidate();
  m_closeTimer = platform::RunLoop::main().scheduleTimer(kSettingsClosePulseDelay, false,
                                                         [this](platform::Timer&) { hidePanels(); });
}

// Only the delegate is told; nothing here removes the panel.
void SettingsSmallContainerView::hidePanels() {
  if (m_delegate) m_delegate->handleSettingsPanelDisappear();
}

void SettingsSmallContainerView::setCurrentSettingsValue(float value, int sliderType) {
  if (m_brushSettingsPanel) m_brushSettingsPanel->setCurrentValue(value, sliderType);
}

void SettingsSmallContainerView::brushSettingsSliderValueChanged(float value, int parameter) {
  if (m_delegate) m_delegate->settingsSliderValueChanged(value, parameter);
}

// The panel is marked as going to hide before the delegate reacts.
void SettingsSmallContainerView::onBrushSettingsApplyCancelBtnPressed(ui::View* /*sender*/) {
  if (m_brushSettingsPanel) m_brushSettingsPanel->setIsGoingToHide(true);
  if (m_delegate) m_delegate->handleSettingsPanelDisappear();
}

// For a 300x500 frame, shorter gives 300 and longer gives 500.
double SettingsSmallContainerView::getSmallSuperviewFrameSideWidth(bool shorter) const {
  const ui::Size size = frame().size;
  return shorter ? std::min(size.width, size.height) : std::max(size.width, size.height);
}

// Static: it measures the screen, not this view.
double SettingsSmallContainerView::getSmallScreenSideWidth(bool shorter) { return brushpanels::screenSide(shorter); }
