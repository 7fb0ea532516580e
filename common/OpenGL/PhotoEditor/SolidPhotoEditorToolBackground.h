// The tool background that paints the area around the image in one colour.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorToolBackgroundCommon.h"

// Paints up to four bands (above, left, right, below the image) in the colour; the bands reach
// about a pixel into the image, which is drawn over them afterwards.
class SolidPhotoEditorToolBackground : public PhotoEditorToolBackgroundCommon {
 protected:
  void drawBackground(const TRect<float>& view, const TRect<float>& image) override;
};
