// Rectangle clipping.
#include "algotest/algotest/ImageRect.h"

namespace algotest {

// Moves the left and top edges in first, then cuts the right and bottom at the clip's far edges,
// then turns a negative size into 0. Example: x 5, width 10 clipped by x 0, width 8 gives x 5,
// width 3.
ImageRect& ImageRect::clipBy(const ImageRect& clip) {
  if (x < clip.x) {
    width -= clip.x - x;
    x = clip.x;
  }
  if (y < clip.y) {
    height -= clip.y - y;
    y = clip.y;
  }
  const int32_t clipRight = clip.x + clip.width;
  const int32_t clipBottom = clip.y + clip.height;
  if (x + width > clipRight) {
    width = clipRight - x;
  }
  if (y + height > clipBottom) {
    height = clipBottom - y;
  }
  if (width < 0) {
    width = 0;
    x = clipRight;
  }
  if (height < 0) {
    height = 0;
    y = clipBottom;
  }
  return *this;
}

}  // namespace algotest
