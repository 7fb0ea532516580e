// The measuring slider of the adjustment panels: −50 to 50 over a ruler, a fill from the middle, a value bubble.
#pragma once

#include "Retouch/Sources/Controls/MeasureSliderDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

class CustomMenu;
class SliderValuePopupView;

// Each change is reported as a whole number (truncated toward zero) under the view's tag. The
// value bubble lives in the source view, above the thumb; it shows on every change and fades out
// after the finger lifts. A double tap returns to the default value.
//
// Background types, from the parameter id (0 gives 0, 1 gives 2, any other 1): 0 a dark track over
// a ruler of tick marks; 1 a white track without marks; 2 a dark track over the warmth scale
// without the fill; 3 (no id gives it) a white track without lines.
class ToolView : public ui::View {
 public:
  static constexpr int kPopupTag = 1500;
  static constexpr double kMinimumValue = -50;
  static constexpr double kMaximumValue = 50;
  static constexpr double kMarkSpacing = 4;
  static constexpr double kShortMarkHeight = 6;
  static constexpr double kLongMarkHeight = 12;
  static constexpr double kMiddleMarkHeight = 19;
  static constexpr double kShowDuration = 0.1;
  static constexpr double kHideDelay = 0.3;
  static constexpr double kHideDuration = 0.3;

  // sourceView hosts the bubble and toolMenu is only stored; neither is owned.
  ToolView(const ui::Rect& frame, ui::View* sourceView, CustomMenu* toolMenu, int parameterId);
  // The bubble stays in the source view.
  ~ToolView() override;

  // Builds the slider, ruler and fill; the view's height becomes the background's plus half a thumb.
  void createSliderWithBgType(uint16_t type, const ui::Rect& frame);
  // These move the slider alone: the fill and the bubble follow at the next change.
  void setMaximumSliderValue(float value);
  void setMinimumSliderValue(float value);
  void setCurrentSliderValue(float value);
  void setDefaultSliderValue(float value) { m_defaultValue = value; }
  int32_t getSliderType() const { return m_sliderType; }
  // Lays the slider, ruler and fill out again for the frame's width.
  void setSliderNewFrame(const ui::Rect& frame);

  // The bubble fades in at once, or out after a pause; hideQuicky takes it away without fading.
  void show();
  void hide();
  void hideQuicky();
  // Over the thumb, showing the value's whole part.
  void positionAndUpdatePopupView();
  ui::Rect thumbRect() const;
  // The fill from the middle to the thumb, for the slider's range.
  void changePositionOfSlider(ui::Slider& slider);
  // The ruler for the slider; for type 0 this widens or narrows the slider so the marks fit.
  std::unique_ptr<ui::View> tickMarksViewForSlider(ui::Slider& slider, uint16_t type);

  void onSliderValueChanged(ui::Slider& slider);
  void sliderValueChanged(ui::Slider& slider);
  void sliderTouchUpinside(ui::Slider& slider);
  void sliderDoubleTapped(ui::GestureRecognizer& gesture);

  MeasureSliderDelegate* delegate() const { return m_delegate; }
  void setDelegate(MeasureSliderDelegate* delegate) { m_delegate = delegate; }
  CustomMenu* toolMenu() const { return m_toolmenu; }

 private:
  friend class ToolViewTestApi;

  // The fill for a range around 0, whatever the slider's minimum.
  void fillAroundTheMiddle(double value);
  void placeFill(double x, double width);
  // The bubble while it is still in its source view; null once it went with it.
  SliderValuePopupView* liveBubble() const;

  ui::View* m_sourceView;
  CustomMenu* m_toolmenu;
  ui::Slider* m_slider = nullptr;
  SliderValuePopupView* m_popup = nullptr;
  std::weak_ptr<const void> m_popupLifetime;
  int32_t m_sliderType = 0;
  ui::View* m_marksView = nullptr;
  ui::ImageView* m_rightSideView = nullptr;
  MeasureSliderDelegate* m_delegate = nullptr;
  float m_defaultValue = 0;
};
