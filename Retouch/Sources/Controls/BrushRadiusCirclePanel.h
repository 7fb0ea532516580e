// The round brush preview: a ring as wide as the brush and a disc as soft and as opaque as the brush.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <array>

// The disc is five stacked white layers from a hard edge ("smooth_100") to a soft glow
// ("smooth_0"); the softness sets how strongly each shows. Parameter ids: 0 size in points,
// 1 hardness and 2 opacity (0 to 1); others are ignored.
class BrushRadiusCirclePanel : public ui::View {
 public:
  static constexpr int kSizeParameter = 0;
  static constexpr int kHardnessParameter = 1;
  static constexpr int kOpacityParameter = 2;
  static constexpr double kStartSize = 50;
  static constexpr double kStartDiscAlpha = 0.5;
  static constexpr double kStartFeather = 50;

  // radiusViewHeight does not change the preview (the callers pass 200 on a tablet, 32 on a phone).
  BrushRadiusCirclePanel(const ui::Rect& frame, double radiusViewHeight);

  void setCircleSize(float value, int parameter);
  // The edge from 0 (a faint glow) to 100 (hard: every layer fully shown).
  void setCircleFeatherValue(float feather);
  // A round view again after its height changed.
  void updateControlsOnRotate();

 private:
  friend class BrushRadiusCirclePanelTestApi;

  void createCircleViewWithFrame(const ui::Rect& frame);

  ui::View* m_radiusCircle = nullptr;
  ui::View* m_circleView = nullptr;
  // smooth_100, smooth_75, smooth_50, smooth_25, smooth_0, bottom to top.
  std::array<ui::ImageView*, 5> m_softnessLayers{};
};
