// What the root menu keeps of the transient views it hosts over the editing screen, and the calls
// those views make back to it.
#pragma once

#include <memory>

#include "Retouch/Sources/Controls/BrushSettingsPanelIPad.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Controls/LoupeToolMenu.h"
#include "Retouch/Sources/Controls/LoupeToolMenuIPad.h"
#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/QuickHintMaker.h"
#include "platform/Timer.h"

// A view the root menu added to the root view, which owns it: the pointer is used only while the
// view lives, so a delayed step after the view went does nothing.
template <class ViewType>
class EditingRootMenuHeldView {
 public:
  EditingRootMenuHeldView() = default;
  explicit EditingRootMenuHeldView(ViewType* view)
      : m_view(view), m_alive(view ? view->lifetime() : std::weak_ptr<const void>{}) {}
  ViewType* get() const { return m_alive.expired() ? nullptr : m_view; }

 private:
  ViewType* m_view = nullptr;
  std::weak_ptr<const void> m_alive;
};

// The brush settings (owned), the countdowns, the loupes, the information panel with its dimming
// layer and the quick hint (held while the root view keeps them). The views report here as their
// delegate and the reports go on to the root menu; when the root menu goes, the views it leaves
// in the root view no longer report.
class EditingRootMenuTransientViews : public SettingsContainerViewDelegate,
                                      public BrushSettingsDelegate,
                                      public LoupeViewDelegate,
                                      public LoupeViewIPadDelegate,
                                      public QuickHintDelegate {
 public:
  explicit EditingRootMenuTransientViews(EditingRootMenu& rootMenu) : m_rootMenu(rootMenu) {}
  ~EditingRootMenuTransientViews() override {
    for (const auto& timer : {showRadiusTimer, showSettingsPanelTimer})
      if (timer) timer->invalidate();
    if (LoupeToolMenu* loupe = loupeMenu.get()) loupe->setDelegate(nullptr);
    if (LoupeToolMenuIPad* loupe = loupeMenuIPad.get()) loupe->setDelegate(nullptr);
    if (QuickHintView* hint = quickHintView.get()) hint->setDelegate(nullptr);
    if (settingsContainer) settingsContainer->setDelegate(nullptr);
    if (brushSettingsPopup) brushSettingsPopup->setDelegate(nullptr);
  }
  EditingRootMenuTransientViews(const EditingRootMenuTransientViews&) = delete;
  EditingRootMenuTransientViews& operator=(const EditingRootMenuTransientViews&) = delete;

  void handleSettingsPanelDisappear() override { m_rootMenu.handleSettingsPanelDisappear(); }
  void settingsSliderValueChanged(float value, int parameter) override {
    m_rootMenu.settingsSliderValueChanged(value, parameter);
  }
  // The settings stay while the person's hand is on them.
  void settingsPanelTouched() override { m_rootMenu.startToolbarCountdown(); }
  void brushSettingsSliderValueChanged(float value, int parameter) override {
    m_rootMenu.brushSettingsSliderValueChanged(value, parameter);
  }
  void onBrushSettingsApplyCancelBtnPressed(ui::View*) override { m_rootMenu.onBrushSettingsApplyCancelBtnPressed(); }
  void hideiPadBrushSettingsPanel() override { m_rootMenu.hideiPadBrushSettingsPanel(); }
  // Both loupe panels.
  void setValueLoupeZoom(float zoom, float radius) override { m_rootMenu.setValueLoupeZoom(zoom, radius); }
  void hideQuickHint() override { m_rootMenu.hideQuickHint(); }

  std::unique_ptr<SettingsContainerView> settingsContainer;
  // Shared only with its fade-out, which releases the card it faded and no later one.
  std::shared_ptr<BrushSettingsViewIPad> brushSettingsPopup;
  std::shared_ptr<platform::Timer> showRadiusTimer;
  std::shared_ptr<platform::Timer> showSettingsPanelTimer;
  EditingRootMenuHeldView<LoupeToolMenu> loupeMenu;
  EditingRootMenuHeldView<LoupeToolMenuIPad> loupeMenuIPad;
  float currentLoupeRadius = LoupeToolMenu::kNeutralValue;
  float currentLoupeZoom = LoupeToolMenu::kNeutralValue;
  EditingRootMenuHeldView<InfoPanel> infoPanel;
  EditingRootMenuHeldView<ui::View> progressTransparentView;
  EditingRootMenuHeldView<QuickHintView> quickHintView;

 private:
  EditingRootMenu& m_rootMenu;
};
