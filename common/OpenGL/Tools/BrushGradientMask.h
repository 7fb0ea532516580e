// The radial brush mask the clone stamp paints through.
#pragma once

// Draws the mask over the whole current target: opacity inside radius/size * inner, easing to
// 0 at radius/size (in texture units around the centre); a hard disc when inner is 1.
class BrushGradientMask {
 public:
  static void renderGradientBrush(int size, int radius, double inner, double opacity);
};
