// A reduced settings container: a view that holds only the brush settings panel, without strip
// and preview. No screen creates it yet.
#pragma once

#include "Retouch/Sources/Controls/BrushSettingsPanel.h"
#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "platform/Timer.h"

#include <memory>
#include <string>
#include <vector>

class SettingsSmallContainerView : public ui::View, public BrushSettingsDelegate {
 public:
  explicit SettingsSmallContainerView(const ui::Rect& frame);
  ~SettingsSmallContainerView() override;

  void showBrushSettingsView(int count, int type, const std::string& title, bool build);
  void setCurrentSliderValues(const std::vector<float>& values);
  void fitScreenWithSize(const ui::Size& size);
  void hideBrushsettingsPanels(ui::Button& sender);
  void hidePanels();
  void setCurrentSettingsValue(float value, int sliderType);
  double getSmallSuperviewFrameSideWidth(bool shorter) const;
  static double getSmallScreenSideWidth(bool shorter);
  void hideBrushSettingsPanel() {}
  void handleBrushSettingsPanelDisappear() {}
  void notifyToolMenuSettingsDidAppear() {}
  void hideBrushsettingsPanels() {}

  // BrushSettingsDelegate
  void brushSettingsSliderValueChanged(float value, int parameter) override;
  void onBrushSettingsApplyCancelBtnPressed(ui::View* sender) override;
  // The lines and stamp-mirroring panels ask this a moment after a choice: the choice is made,
  // so the panel closes as the full container's does.
  void hideiPadBrushSettingsPanel() override { hidePanels(); }

  SettingsContainerViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(SettingsContainerViewDelegate* delegate) { m_delegate = delegate; }
  int getCountOfParameters() const { return m_countOfParameters; }
  BrushSettingsPanelView* panel() const { return m_brushSettingsPanel.get(); }

 private:
  int m_countOfParameters = 0;
  std::unique_ptr<BrushSettingsPanelView> m_brushSettingsPanel;
  ui::View* m_slidersView = nullptr;
  SettingsContainerViewDelegate* m_delegate = nullptr;
  std::shared_ptr<platform::Timer> m_closeTimer;
};
