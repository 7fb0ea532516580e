// The tablet's brush settings card: a title, the brush preview and one or three sliders.
#pragma once

#include "Retouch/Sources/Controls/BrushSettingsPanel.h"
#include "Retouch/Sources/Controls/BrushVisualSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>
#include <string>
#include <vector>

// A plain object that builds the card, adds it to the root view near its lower right corner and
// fades it in. Fewer than 2 parameters give the one-slider form (radius), more the three-slider
// form (radius, hardness, opacity). Releasing the object removes the card.
class BrushSettingsViewIPad : public CustomSliderDelegate, public BrushVisualSettingsDelegate {
 public:
  // y: where the card's lower edge goes (the root menu passes 13 points above its bottom bar).
  BrushSettingsViewIPad(double y, ui::View* rootView, BrushSettingsDelegate* delegate, int countOfParameters,
                        const std::string& title);
  ~BrushSettingsViewIPad() override;
  BrushSettingsViewIPad(const BrushSettingsViewIPad&) = delete;
  BrushSettingsViewIPad& operator=(const BrushSettingsViewIPad&) = delete;

  ui::View* getView() const { return m_brushSettingsPanel; }
  // One number (radius) or three (radius, hardness, opacity); the preview gets them all.
  void setCurrentSliderValues(const std::vector<float>& values);
  void setMaxRadiusValue(float value);
  void setMinRadiusValue(float value);
  void setMaxFeatherValue(float value);
  void setMinFeatherValue(float value);
  void setMaxOpacityValue(float value);
  void setMinOpacityValue(float value);

  void sliderValueChanged(float value, int parameter) override;
  void onApplyCancelBntPressed(ui::View* button);
  void hideBrushsettingsPanels() override {}
  void removeBrushSettingsFromSuperView() {}
  // A tap beside the card fades the background view and closes; nothing installs it yet.
  void onTapGestureEvent(ui::GestureRecognizer& recognizer);
  void centertBrushSettingsPanelInFrame(const ui::Rect& frame);

  // Builders that the card's own construction does not use.
  std::unique_ptr<ui::View> createApplyCancelPanelWithFrame(const ui::Rect& frame, const std::string& title);
  std::unique_ptr<ui::View> createBackPanelWithFrame(const ui::Rect& frame, const std::string& title);

  BrushSettingsDelegate* delegate() const { return m_delegate; }
  void setDelegate(BrushSettingsDelegate* delegate) { m_delegate = delegate; }
  ui::View* brushSettingsBgView() const { return m_brushSettingsBgView; }
  void setBrushSettingsBgView(ui::View* view) { m_brushSettingsBgView = view; }

  CustomSliderView* slider(int parameter) const;
  BrushVisualSettingsContentView* previewView() const { return m_circleSettingsPanelWithParams; }
  ui::View* sliderContainerView() const { return m_sliderContainerView; }

  static constexpr double kWidth = 325;
  static constexpr double kHeight = 465;
  static constexpr double kRightMargin = 15;
  static constexpr double kFadeDuration = 0.2;

 private:
  void buildSliders(double height);
  std::unique_ptr<ui::Button> makeFooterButton(const std::string& title, const std::string& image, double height,
                                               int tag);

  ui::View* m_rootView;
  BrushSettingsDelegate* m_delegate;
  ui::View* m_brushSettingsPanel = nullptr;
  // Expires when the root view's tree destroys the card first.
  std::weak_ptr<const void> m_panelAlive;
  BrushVisualSettingsContentView* m_circleSettingsPanelWithParams = nullptr;
  std::vector<BrushSettingsPanelView::SliderRange> m_sliderValues;
  ui::View* m_sliderContainerView = nullptr;
  CustomSliderView* m_sliders[3] = {nullptr, nullptr, nullptr};
  ui::View* m_brushSettingsBgView = nullptr;
  // Expires with the object: a fade that outlives it must not report for it.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
