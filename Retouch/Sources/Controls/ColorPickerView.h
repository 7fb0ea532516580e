// The selection-colour picker: a hue-and-saturation map, a brightness bar and a swatch.
#pragma once

#include "Retouch/Sources/Controls/GradientView.h"
#include "Retouch/Sources/Controls/SelectColorDelegate.h"
#include "platform/ui/ImageView.h"

class ColorPickerViewTestApi;

// Dragging on the map chooses hue (across) and saturation (down), dragging on the bar chooses
// brightness; every such touch writes the colour shown into the presets under "SelectionColor" at
// once (there is no confirm step) and tells the delegate. The geometry is fixed in points from the
// view's top left corner, whatever the view's size.
class ColorPickerView : public ui::View {
 public:
  inline static const ui::Rect kShowColorFrame{9, 15, 302, 82};
  inline static const ui::Rect kGradientFrame{10, 404, 300, 40};
  inline static const ui::Rect kColorMatrixFrame{11, 120, 298, 257};
  inline static const ui::Rect kCrossHairsFrame{196, 148, 37, 37};
  inline static const ui::Rect kBrightnessBarFrame{153, 394, 12, 38};
  // The brightness marker's centre line, and the margin that lets the bar's left end reach
  // slightly past full brightness.
  static constexpr double kBrightnessBarCenterY = 423;
  static constexpr double kBrightnessOvershoot = 0.05;
  static constexpr double kMarkerAnimationDuration = 0.4;

  explicit ColorPickerView(const ui::Rect& frame);

  // Takes the colour as the current one and moves the markers to it, without animation.
  void setColor(const ui::Color& color);
  const ui::Color& currentColor() const { return m_currentColor; }
  void updateHueSatWithMovement(const ui::Point& point);
  void updateBrightnessWithMovement(const ui::Point& point);
  // Moves the view's centre to the point over the marker duration, its transform back to identity.
  static void animateView(ui::View& view, const ui::Point& position);
  // A touch at a point of this view: the map or the bar take it and the presets are written;
  // anywhere else nothing changes.
  void dispatchTouchEvent(const ui::Point& point);
  // Stores the colour shown under "SelectionColor" and tells the delegate.
  void WriteColorToPresets();
  // The colour of the current hue, saturation and brightness, opaque.
  ui::Color getColorShown() const;

  double currentHue() const { return m_currentHue; }
  void setCurrentHue(double hue) { m_currentHue = hue; }
  double currentSaturation() const { return m_currentSaturation; }
  void setCurrentSaturation(double saturation) { m_currentSaturation = saturation; }
  double currentBrightness() const { return m_currentBrightness; }
  void setCurrentBrightness(double brightness) { m_currentBrightness = brightness; }
  SelectColorDelegate* delegate() const { return m_delegate; }
  void setDelegate(SelectColorDelegate* delegate) { m_delegate = delegate; }

  void touchesBegan(const ui::TouchSet& touches) override;
  void touchesMoved(const ui::TouchSet& touches) override;

 private:
  friend class ColorPickerViewTestApi;
  void dispatchTouches(const ui::TouchSet& touches);

  GradientView* m_gradientView;
  ui::View* m_showColor;
  ui::ImageView* m_crossHairs;
  ui::ImageView* m_brightnessBar;
  double m_currentBrightness = 0.5;
  double m_currentHue = 0;
  double m_currentSaturation = 0;
  ui::Color m_currentColor;
  SelectColorDelegate* m_delegate = nullptr;
};
