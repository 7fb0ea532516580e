// The brush settings a tool menu opens over the editing screen: the settings container on every
// device, the tablet's card, their countdowns and the slider changes passed on to the tool menu.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "platform/RunLoop.h"
#include "platform/ui/View.h"

namespace {

// The tablet's card sits this far above the bottom container.
constexpr double kEditingRootMenuBrushCardAboveBottomBar = 13;

}  // namespace

// Visibility is judged by whether the container exists, not by what is on screen.
bool EditingRootMenu::isBrushSettingsPanelVisible() { return m_transientViews->settingsContainer != nullptr; }

bool EditingRootMenu::isIPadSettingsPanelVisible() { return m_transientViews->brushSettingsPopup != nullptr; }

void EditingRootMenu::showBrushSettingsPanelWithParameters(int count, int panelType, const std::string& title,
                                                           bool bgView) {
  checkMainThread();
  if (m_rootMenuView == nullptr) return;
  EditingRootMenuTransientViews& views = *m_transientViews;
  // The open container reports its close, which releases it.
  if (views.settingsContainer) views.settingsContainer->hidePanels();
  const ui::Rect root = m_rootMenuView->frame();
  const double barHeight = topBarHeight();
  const double bottomHeight = m_bottomContainerView ? m_bottomContainerView->frame().size.height : 0;
  // The container fills the space between the top bar and the bottom container. For example, a
  // root 667 high with a 44 bar and a 100 container gives y = 44 and height 523.
  views.settingsContainer = std::make_unique<SettingsContainerView>(
      ui::Rect(0, barHeight, root.size.width, root.size.height - (bottomHeight + barHeight)));
  // Delegate calls go to the transient-views object, not to this menu.
  views.settingsContainer->setDelegate(&views);
  // The plug-in's preview dims the whole root view.
  views.settingsContainer->setPreviewCoversRootView(m_isExtension);
  views.settingsContainer->showBrushSettingsView(count, panelType, title, bgView, m_rootMenuView);
  // Both countdowns start, so the radius info and the settings close on their own if untouched.
  startRadiusInfoCountdown();
  startToolbarCountdown();
  notifyToolMenuAboutSettingsPanelApper();
}

void EditingRootMenu::showiPadBrushSettingsPanelWithCount(int count, const std::string& title, bool) {
  checkMainThread();
  if (m_rootMenuView == nullptr) return;
  const double bottomBarY =
      m_bottomContainerView ? m_bottomContainerView->frame().origin.y : m_rootMenuView->frame().size.height;
  // The card is placed relative to the bottom container's top, or the root's bottom if there is
  // none. A container at y = 900 puts the card at 887.
  const double y = bottomBarY - kEditingRootMenuBrushCardAboveBottomBar;
  // Releasing the old card takes its view away.
  m_transientViews->brushSettingsPopup.reset();
  m_transientViews->brushSettingsPopup =
      std::make_shared<BrushSettingsViewIPad>(y, m_rootMenuView, m_transientViews.get(), count, title);
  notifyToolMenuAboutSettingsPanelApper();
}

void EditingRootMenu::hideiPadBrushSettingsPanel() {
  checkMainThread();
  const std::shared_ptr<BrushSettingsViewIPad>& popup = m_transientViews->brushSettingsPopup;
  if (popup == nullptr) return;
  ui::View* card = popup->getView();
  std::weak_ptr<EditingRootMenu*> self = m_self;
  std::weak_ptr<BrushSettingsViewIPad> fading = popup;
  // Only the card's alpha changes. The tool menu is told at once, not when the fade ends.
  animateCounted(BrushSettingsViewIPad::kFadeDuration, 0, 0, [card] {
    if (card) card->setAlpha(0);
  }, [self, fading](bool) {
    const auto alive = self.lock();
    const std::shared_ptr<BrushSettingsViewIPad> faded = fading.lock();
    // The popup is released only if it is still the card that faded. A card opened during the fade
    // stays.
    if (alive && faded && (*alive)->m_transientViews->brushSettingsPopup == faded)
      (*alive)->m_transientViews->brushSettingsPopup.reset();
  });
  handleBrushSettingsPanelDisappear();
}

double EditingRootMenu::getSettingsPanelHeight() const {
  const auto& container = m_transientViews->settingsContainer;
  // Returns 0 when no container is open.
  return container ? container->getSettingsPanelHeight() : 0;
}

void EditingRootMenu::fitBrushSettingsToSize(const ui::Size& size) {
  SettingsContainerView* container = m_transientViews->settingsContainer.get();
  if (container == nullptr) return;
  const double bottomHeight = m_bottomContainerView ? m_bottomContainerView->frame().size.height : 0;
  // Removes both bars from the given size. For example, 768x1024 with a 100 bottom container and a
  // 44 bar becomes 768x880.
  container->fitScreenWithSize({size.width, size.height - bottomHeight - topBarHeight()});
}

void EditingRootMenu::setCurrentBrushSettingsValues(const std::vector<float>& values) {
  checkMainThread();
  EditingRootMenuTransientViews& views = *m_transientViews;
  // An open tablet card takes the values, and the container is then skipped.
  if (views.brushSettingsPopup) {
    views.brushSettingsPopup->setCurrentSliderValues(values);
    return;
  }
  // The container passes them on to its preview.
  if (views.settingsContainer) views.settingsContainer->setCurrentSliderValues(values);
}

void EditingRootMenu::settingsSliderValueChanged(float value, int parameter) {
  checkMainThread();
  if (m_toolMenu == nullptr) return;
  // Each change is passed on first. Then both countdowns restart, so the time runs from the last
  // movement.
  m_toolMenu->setBrushSliderValue(value, parameter);
  if (m_transientViews->settingsContainer) m_transientViews->settingsContainer->showCircleViewIfCreated();
  // The settings stay while the user keeps moving a slider.
  startRadiusInfoCountdown();
  startToolbarCountdown();
}

void EditingRootMenu::brushSettingsSliderValueChanged(float value, int parameter) {
  checkMainThread();
  // The tablet card's path only forwards the value and restarts no countdown.
  if (m_toolMenu) m_toolMenu->setBrushSliderValue(value, parameter);
}

void EditingRootMenu::handleSettingsPanelDisappear() {
  checkMainThread();
  if (std::unique_ptr<SettingsContainerView>& container = m_transientViews->settingsContainer) {
    // The container is still inside the call that reported: it goes on the next pass.
    container->setDelegate(nullptr);
    // The member is empty from here on, so isBrushSettingsPanelVisible reports false at once. The
    // scheduled lambda's copy keeps the view alive until that later pass.
    std::shared_ptr<SettingsContainerView> closing = std::move(container);
    platform::RunLoop::main().performAfterDelay({this, "releaseSettingsContainer", {}}, 0, [closing] {});
  }
  handleBrushSettingsPanelDisappear();
  // The plug-in's bars come back with the settings' close.
  if (m_isExtension) {
    showBottomPanelPanel();
    showTopToolBarPanel();
  }
}

void EditingRootMenu::onBrushSettingsApplyCancelBtnPressed() {
  checkMainThread();
  // Hides only the circle view and tells the tool menu. The container itself is not closed here.
  hideBrushSettingsPanel();
  handleBrushSettingsPanelDisappear();
}

void EditingRootMenu::hideBrushSettingsPanel() {
  if (m_transientViews->settingsContainer) m_transientViews->settingsContainer->hideCircleViewPanel();
}

void EditingRootMenu::hideSettingsPanelIfVisible() {
  checkMainThread();
  hideBrushsettingsPanels();
}

bool EditingRootMenu::closeBrushSettings() {
  checkMainThread();
  // The container wins over the tablet card. The return value says whether anything was closed.
  if (SettingsContainerView* container = m_transientViews->settingsContainer.get()) {
    // As a tap on the preview: the container closes and reports it.
    container->hidePanels();
    return true;
  }
  if (!isIPadSettingsPanelVisible()) return false;
  hideiPadBrushSettingsPanel();
  return true;
}

void EditingRootMenu::hideBrushsettingsPanels() {
  checkMainThread();
  hideBrushSettingsPanel();
  if (m_transientViews->settingsContainer) m_transientViews->settingsContainer->hidePanels();
  handleBrushSettingsPanelDisappear();
  // The bottom container always slides back after the settings close.
  showBottomPanelPanel();
}

void EditingRootMenu::notifyToolMenuAboutSettingsPanelApper() {
  if (m_toolMenu) m_toolMenu->onBrushSetingsPanelAppear();
}

void EditingRootMenu::handleBrushSettingsPanelDisappear() {
  if (m_toolMenu) m_toolMenu->onBrushSetingsPanelDisappear();
}

// ---- Countdowns ----

double EditingRootMenu::radiusInfoCountdown() const {
  // The extension build uses its own countdown lengths.
  return m_isExtension ? KExtensionRadiusInfoCountdown : KRadiusInfoCountdown;
}

double EditingRootMenu::settingsPanelCountdown() const {
  return m_isExtension ? KExtensionSettingsPanelCountdown : KSettingsPanelCountdown;
}

void EditingRootMenu::startRadiusInfoCountdown() {
  checkMainThread();
  std::shared_ptr<platform::Timer>& timer = m_transientViews->showRadiusTimer;
  // Any pending timer is cancelled first, so each call restarts the wait rather than adding a
  // second timer.
  if (timer) timer->invalidate();
  timer = platform::RunLoop::main().scheduleTimer(radiusInfoCountdown(), false,
                                                  [this](platform::Timer&) { hideRadiusInfo(); });
}

void EditingRootMenu::hideRadiusInfo() {
  checkMainThread();
  // Only the circle view is hidden; the settings container stays open.
  if (m_transientViews->settingsContainer) m_transientViews->settingsContainer->hideCircleViewPanel();
  std::shared_ptr<platform::Timer>& timer = m_transientViews->showRadiusTimer;
  if (timer) timer->invalidate();
  timer.reset();
}

void EditingRootMenu::startToolbarCountdown() {
  checkMainThread();
  std::shared_ptr<platform::Timer>& timer = m_transientViews->showSettingsPanelTimer;
  if (timer) timer->invalidate();
  timer = platform::RunLoop::main().scheduleTimer(settingsPanelCountdown(), false,
                                                  [this](platform::Timer&) { hideAdditionalToolbar(); });
}

void EditingRootMenu::hideAdditionalToolbar() {
  checkMainThread();
  // The settings close only if a container exists. The timer is cleared in either case.
  if (m_transientViews->settingsContainer) hideBrushsettingsPanels();
  std::shared_ptr<platform::Timer>& timer = m_transientViews->showSettingsPanelTimer;
  if (timer) timer->invalidate();
  timer.reset();
}
