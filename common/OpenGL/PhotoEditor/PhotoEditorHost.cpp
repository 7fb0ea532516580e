// The host's own behaviour: the integer form of the two-finger gesture.
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"

void PhotoEditorHost::moveAndScaleImage(int shiftX, int shiftY, int centerX, int centerY, float factor,
                                        bool animated) {
  moveAndScaleImage(vect2<float>{static_cast<float>(shiftX), static_cast<float>(shiftY)},
                    vect2<float>{static_cast<float>(centerX), static_cast<float>(centerY)}, factor, animated);
}
