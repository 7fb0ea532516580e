// Puts the brush settings on the editing screen and takes them away: a dark strip along the
// bottom of the free area, the brush settings panel on it and the brush preview above.
#pragma once

#include "Retouch/Sources/Controls/BrushSettingsPanel.h"
#include "Retouch/Sources/Controls/BrushVisualSettings.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

class SettingsContainerViewDelegate {
 public:
  virtual ~SettingsContainerViewDelegate() = default;
  // The container has started hiding its panels and is done with them; the owner may release it
  // from inside this call.
  virtual void handleSettingsPanelDisappear() = 0;
  virtual void settingsSliderValueChanged(float value, int parameter) = 0;
  // A finger went down on, moved over or lifted from the strip or the panel (a control in it
  // included): the person is using the settings.
  virtual void settingsPanelTouched() {}
};

// A view the container put on the root view, which the root view owns: the pointer is used only
// while the view lives.
class SettingsHeldView {
 public:
  SettingsHeldView() = default;
  explicit SettingsHeldView(ui::View* view) : m_view(view), m_alive(view ? view->lifetime() : std::weak_ptr<const void>{}) {}
  ui::View* get() const { return m_alive.expired() ? nullptr : m_view; }
  // Takes the view out of its superview, which destroys it.
  void remove() const;

 private:
  ui::View* m_view = nullptr;
  std::weak_ptr<const void> m_alive;
};

// One container serves one panel; its owner may release it as soon as it reports that the panels
// disappeared. Its fades then still run: their completions hold only the views they remove, never
// the container, and the preview and panel it let go no longer report to it.
class SettingsContainerView : public BrushVisualSettingsDelegate, public BrushSettingsDelegate {
 public:
  // The free area of the root view between the top toolbar and the bottom container.
  explicit SettingsContainerView(const ui::Rect& containerFrame);
  ~SettingsContainerView() override;
  SettingsContainerView(const SettingsContainerView&) = delete;
  SettingsContainerView& operator=(const SettingsContainerView&) = delete;

  // Before showing: the preview covers the whole root view over a dimmed background, its brush
  // circle centred across it a quarter down, and vanishes at once when closed. Otherwise it is a
  // square over the free area.
  void setPreviewCoversRootView(bool covers) { m_previewCoversRootView = covers; }
  void showBrushSettingsView(int count, int type, const std::string& title, bool build, ui::View* rootView);
  void setCurrentSliderValues(const std::vector<float>& values);
  // Layout after a rotation or resize, with the free area's size.
  void fitScreenWithSize(const ui::Size& size);
  void fitiPadScreenWithSize(const ui::Size& size);

  void hidePanels();
  void hideBrushSettingsPanel();
  void hideBrushSettingsVisualPanel();
  void hideCircleViewPanel();
  void showCircleViewIfCreated();
  // Pulses the button's picture and closes a moment later.
  void hideBrushsettingsPanels(ui::Button& sender);

  double getSettingsPanelHeight() const;
  int getCountOfParameters() const { return m_countOfParameters; }
  double getSmallSuperviewFrameSideWidth(bool shorter) const;
  static double getSmallScreenSideWidth(bool shorter);
  void createBrushSettingsVisualPanelWithCount(int count);
  void notifyToolMenuSettingsDidAppear() {}
  void handleBrushSettingsPanelDisappear() {}
  void setCurrentSettingsValue(float value, int sliderType);

  // BrushSettingsDelegate
  void brushSettingsSliderValueChanged(float value, int parameter) override;
  void onBrushSettingsApplyCancelBtnPressed(ui::View* sender) override;
  void hideiPadBrushSettingsPanel() override { hidePanels(); }
  // BrushVisualSettingsDelegate
  void hideBrushsettingsPanels() override { hidePanels(); }

  SettingsContainerViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(SettingsContainerViewDelegate* delegate) { m_delegate = delegate; }

  // What the container shows, for the owner and the tests; null once gone.
  BrushSettingsPanelView* panel() const { return m_brushSettingsPanel.get(); }
  ui::View* stripView() const { return m_slidersBGView.get(); }
  BrushVisualSettingsContentView* previewView() const;

  static constexpr double kAppearDuration = 0.3;
  static constexpr double kFadeDuration = 0.2;

 private:
  // The strip's height for the layout, and the part of it above the panel.
  double panelHeight(bool padWide, bool phoneLandscape) const;
  double firstLayoutPanelHeight() const;
  double stripMargin() const { return m_countOfParameters != 0 ? 10 : 0; }
  void placePreview(const ui::Size& area, bool portrait);
  // The covering preview over the root view, its circle placed for the root view's size.
  void coverRootView(BrushVisualSettingsContentView& preview) const;
  // The panel in one row of width pw at x along the bottom, the strip across the whole width.
  void layOutOneRow(const ui::Size& area, double x, double pw, double e);
  // The panel's rows stacked, pw wide and centred, the strip under the panel alone.
  void layOutStacked(const ui::Size& area, double pw);
  void fadeOutAndRemove(std::vector<SettingsHeldView> views);
  // Has the view tell the delegate of every touch on it while this container lives.
  void watchTouches(ui::View& view);

  ui::Rect m_containerFrame;
  int m_countOfParameters = 0;
  bool m_previewCoversRootView = false;
  ui::View* m_containerRootView = nullptr;
  std::unique_ptr<BrushSettingsPanelView> m_brushSettingsPanel;
  SettingsHeldView m_slidersView;
  SettingsHeldView m_slidersBGView;
  SettingsHeldView m_brushVisualSettingsPanel;
  SettingsContainerViewDelegate* m_delegate = nullptr;
  std::shared_ptr<platform::Timer> m_closeTimer;
  // Expires with the container: the views it let go may outlive it while they fade.
  std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
};
