// The panel with which a person sets the brush of the removal and clone-stamp tools.
#pragma once

#include "Retouch/Sources/Controls/CustomSliderView.h"
#include "platform/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class CustomButton;

// Brush parameter ids: the panel reports and receives values under these.
enum BrushParameterId : int {
  kBrushParameterSize = 0,
  kBrushParameterHardness = 1,
  kBrushParameterOpacity = 2,
  kBrushParameterLineThickness = 2,
  kBrushParameterStampMirroring = 4,
};

// What the brush settings panels report to their owner.
class BrushSettingsDelegate {
 public:
  virtual ~BrushSettingsDelegate() = default;
  virtual void brushSettingsSliderValueChanged(float value, int parameter) = 0;
  virtual void onBrushSettingsApplyCancelBtnPressed(ui::View* sender) = 0;
  virtual void hideiPadBrushSettingsPanel() {}
  virtual void handleOnExpandedBtnPressed() {}
  virtual void deleteRedEyeSelection(ui::View* /*sender*/) {}
};

// The four kinds of panel, chosen by the parameter count and the panel type.
enum class BrushSettingsKind { Adjust, Remove, StampMirroring, Lines };
BrushSettingsKind brushSettingsKindFor(int countOfParameters, int panelType);

// "%3.f px" of a size and "%3.f %" of a fraction times 100, both right-aligned in three places.
std::string brushSizeValueText(float size);
std::string brushPercentValueText(float fraction);

// A plain object that builds one panel view, adds it to a root view and keeps plain pointers to
// the controls inside it (the view tree owns them). The owner (a settings container) lays it out,
// fades it and removes its view; the panel may go before its view does, so on destruction it
// disconnects its controls and cancels its delayed close.
class BrushSettingsPanelView : public CustomSliderDelegate {
 public:
  // The title is accepted and not shown.
  BrushSettingsPanelView(const ui::Rect& frame, ui::View* rootView, BrushSettingsDelegate* delegate,
                         int countOfParameters, int panelType, const std::string& title);
  ~BrushSettingsPanelView() override;
  BrushSettingsPanelView(const BrushSettingsPanelView&) = delete;
  BrushSettingsPanelView& operator=(const BrushSettingsPanelView&) = delete;

  ui::View* getView() const { return m_brushSettingsPanel; }
  BrushSettingsKind kind() const { return m_kind; }

  // One number (a size or a button index) or three (size, hardness, opacity).
  void setCurrentSliderValues(const std::vector<float>& values);
  void setCurrentValue(float value, int sliderType);

  // Layout sent by the container; the rectangle is the panel view's new frame.
  void updateControlsToFitSize(const ui::Rect& rect);
  void updateControlsToFitPortraitSize(const ui::Rect& rect);
  void updateControlsToFitLandscapeSize(const ui::Rect& rect);
  void updateSliderContainerViewToFitSize(const ui::Size& size);

  void sliderValueChanged(float value, int parameter) override;

  // The choice buttons' actions and their steps.
  void onWorkPanelBtnPressed(CustomButton& sender);
  void onStampMirroringBtnPressed(CustomButton& sender);
  void lineThicknessChanged(int index);
  void stampMirroringModeChanged(int mode);
  void setActiveLineThicknessBtn(int index);
  void hideSettingsContainer();

  // Font fitting: the largest whole size, from maxFontSize down, whose text height at the
  // rectangle's width fits the label's height; 5 when even 6 does not fit.
  int getFontSizeForStrings(const std::vector<std::string>& strings, const ui::Size& size, int maxFontSize) const;
  static int sizeLabel(ui::Label& label, const ui::Rect& rect, int maxFontSize);

  BrushSettingsDelegate* delegate() const { return m_delegate; }
  void setDelegate(BrushSettingsDelegate* delegate) { m_delegate = delegate; }
  bool isGoingToHide() const { return m_isGoingToHide; }
  void setIsGoingToHide(bool going) { m_isGoingToHide = going; }
  bool isPanelOpen() const { return m_isPanelOpen; }

  // Operations that no screen sends: the quick mode, range setters, the expandable and landscape
  // layouts and their apply panel, which nothing creates.
  void onQuickModeBtnPressed(CustomButton& sender);
  static void setQuickBrushMode(bool quick);
  static bool getQuickBrushMode();
  void onEdgeAwareBtnPressed(CustomButton& sender);
  std::unique_ptr<CustomButton> createButtonWithFrame(const ui::Rect& frame, const std::string& icon,
                                                      const std::string& activeIcon, const std::string& title,
                                                      float imageTextSpace) const;
  void setMaxValue(float value, int sliderType);
  void setMinValue(float value, int sliderType);
  void setMaxAllowedValue(float value, int sliderType);
  void setMaxRadiusValue(float value);
  void setMinRadiusValue(float value);
  void setMaxFeatherValue(float value);
  void setMinFeatherValue(float value);
  void setMaxOpacityValue(float value);
  void setMinOpacityValue(float value);
  void onExpandedBtnPressed();
  void showHideExpandedPanel(CustomButton* sender);
  void updateForPortOrientationWithSize(const ui::Size& size);
  void updateForLandOrientationWithSize(const ui::Size& size);
  void onSwipeGestureMade();
  void onApplyCancelBntPressed(ui::View* sender);
  void onBackBtnPressed(ui::View* sender);

  // The value table's entry of a parameter.
  struct SliderRange {
    float minimumValue;
    float maximumValue;
    float defaultValue;
  };
  const std::vector<SliderRange>& sliderValues() const { return m_sliderValues; }
  float radiusMaxAllowedValue() const { return m_radiusMaxAllowedValue; }
  float featherMaxAllowedValue() const { return m_featherMaxAllowedValue; }

  // The controls, for the container and the tests; null when the kind has none.
  CustomSliderView* slider(int parameter) const;
  ui::Label* valueLabel(int parameter) const;
  ui::Label* captionLabel(int parameter) const;
  ui::View* sliderContainerView() const { return m_sliderContainerView; }
  std::vector<CustomButton*> choiceButtons() const;

  static constexpr double kSideMargin = 30;
  static constexpr int kChoiceSeparatorTag = 10;
  static constexpr double kCloseDelay = 0.2;

 private:
  struct LanguageStyle {
    bool cyrillic;
    std::string font;
    int captionMaxSize;
    int buttonMaxSize;
    std::string cased(const std::string& key) const;
  };
  static LanguageStyle languageStyle();

  std::unique_ptr<ui::View> createBrushRadiusPanel(const ui::Rect& frame);
  std::unique_ptr<ui::View> createBrushesPanelForAdjust(const ui::Rect& frame);
  std::unique_ptr<ui::View> createBrushesPanelForRemove(const ui::Rect& frame);
  std::unique_ptr<ui::View> createChoicePanel(const ui::Rect& frame, bool stampMirroring);
  CustomSliderView* addSlider(ui::View& container, const ui::Rect& frame, int parameter);
  void writeValueLabel(int parameter, float value);
  void activateChoiceButton(CustomButton& pressed, bool onlyKnownTags);
  void scheduleClose();
  void disconnectControls();

  ui::View* m_rootView;
  BrushSettingsDelegate* m_delegate;
  int m_countOfParameters;
  BrushSettingsKind m_kind;
  ui::View* m_brushSettingsPanel = nullptr;
  // Expires when the root view's tree destroys the panel view and the controls in it.
  std::weak_ptr<const void> m_panelViewAlive;
  bool m_isGoingToHide = false;
  std::vector<SliderRange> m_sliderValues;
  float m_radiusMaxAllowedValue = 0;
  float m_featherMaxAllowedValue = 0;
  CustomSliderView* m_sliders[3] = {nullptr, nullptr, nullptr};
  ui::Label* m_valueLabels[3] = {nullptr, nullptr, nullptr};
  ui::Label* m_textLabels[3] = {nullptr, nullptr, nullptr};
  ui::View* m_sliderContainerView = nullptr;
  bool m_isPanelOpen = false;
  int m_counOfButtons = 0;
  ui::Label* m_landscapeCaptionLabel = nullptr;
  ui::View* m_applyPanelView = nullptr;
  ui::View* m_separatorLine = nullptr;
  CustomButton* m_expandedButton = nullptr;
  std::shared_ptr<platform::Timer> m_closeTimer;
};
