// Test access to the brush preview's ring, disc and softness layers.
#pragma once

#include "Retouch/Sources/Controls/BrushRadiusCirclePanel.h"

class BrushRadiusCirclePanelTestApi {
 public:
  explicit BrushRadiusCirclePanelTestApi(const BrushRadiusCirclePanel& panel) : m_panel(panel) {}

  const ui::View& ring() const { return *m_panel.m_radiusCircle; }
  const ui::View& disc() const { return *m_panel.m_circleView; }
  // smooth_100 to smooth_0.
  const ui::ImageView& softnessLayer(size_t index) const { return *m_panel.m_softnessLayers.at(index); }

 private:
  const BrushRadiusCirclePanel& m_panel;
};
