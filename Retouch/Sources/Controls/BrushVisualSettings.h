// The square brush preview above the brush settings: it follows every value and closes the
// settings when tapped or swiped down.
#pragma once

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/Controls/BrushRadiusCirclePanel.h"
#include "Retouch/Sources/Controls/BrushVisualSlidersView.h"
#include "platform/ui/GestureRecognizer.h"

#include <vector>

class BrushVisualSettingsDelegate {
 public:
  virtual ~BrushVisualSettingsDelegate() = default;
  // A tap or a downward swipe on the preview.
  virtual void hideBrushsettingsPanels() = 0;
};

// Holds the radius preview (and, when asked for, the read-out that no screen asks for). The
// count of parameters is accepted and not used.
class BrushVisualSettingsContentView : public ui::View {
 public:
  BrushVisualSettingsContentView(const ui::Rect& frame, int countOfParameters, bool fullscreenBackground);

  void setValue(float value, int parameter);
  // One number (a size: hardness and opacity show as 1) or three (size, hardness, opacity).
  void setCurrentSliderValues(const std::vector<float>& values);
  void hideBrushVisualRadiusPanel();
  void hideBrushVisualSliders();
  void updateControlsForPortOrientationWithFrame(const ui::Rect& frame);
  void updateControlsForLandOrientationWithFrame(const ui::Rect& frame);
  void updateControlsForPortOrientationWithSize(const ui::Size&) {}
  void updateControlsForLandOrientationWithSize(const ui::Size&) {}
  ui::Size getBrushVisualRadiusPanelSize() const;
  static double getSmallScreenSideWidth(bool shorter);
  void createiPadBrushVisualRadiusPanel();
  void createiPhoneBrushVisualRadiusPanel();
  void createBrushVisualSliders();
  void setBrushVisualRadiusPanelOrigin(const ui::Point& origin);
  void hideCurrentViewOnTap();

  BrushVisualSettingsDelegate* delegate() const { return m_delegate; }
  void setDelegate(BrushVisualSettingsDelegate* delegate) { m_delegate = delegate; }

  BrushRadiusCirclePanel* radiusPanel() const { return m_brushVisualRadiusPanel; }
  BrushVisualSlidersView* slidersPanel() const { return m_brushVisualSettingsPanel; }
  ui::TapGestureRecognizer* tapRecognizer() const { return m_tap; }
  ui::SwipeGestureRecognizer* swipeRecognizer() const { return m_swipe; }

  static constexpr double kPadPreviewSide = 175;
  static constexpr double kPhonePreviewDivisor = 2.3;

 private:
  // The preview to the top left corner, the view to the origin with the size.
  void placeAt(const ui::Point& origin, const ui::Size& size);

  BlurView* m_blurLandBgView = nullptr;
  ui::TapGestureRecognizer* m_tap = nullptr;
  ui::SwipeGestureRecognizer* m_swipe = nullptr;
  BrushVisualSettingsDelegate* m_delegate = nullptr;
  BrushVisualSlidersView* m_brushVisualSettingsPanel = nullptr;
  BrushRadiusCirclePanel* m_brushVisualRadiusPanel = nullptr;
};
