// The editor's view transform: settings, zoom limits, conversions, gestures, fitting and the pull into view.
#include "OpenGL/PhotoEditor/PhotoEditorViewTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "OpenGL/GLUtils/GLCanvas.h"
#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// The largest scale: at 8 one image pixel covers 8 screen pixels. setImageScale, the pinch and
// zoomToFitScreen never go above it.
constexpr float KMaximumZoom = 8;
// Pinch zooms keep the scale on this grid, so that zooming in and out again can return to it.
constexpr double KScaleGrid = 65536;
// A layer's box narrower or lower than this is fitted as if it were this size.
constexpr float KSmallestFittedBox = 20;

// finish() runs before setAnimated(false) so that a glide still in progress lands on its target
// first; the value the caller sets next then replaces a settled value.
template <class T>
void prepareAnimator(TPhotoEditorValueAnimator<T>& animator, bool animated) {
  if (!animated) animator.finish();
  animator.setAnimated(animated);
}

// An image at least as large as the work area (along one axis) may leave at most `keep` pixels of
// the area empty before its leading edge, or after its trailing edge; a smaller image stays put.
int keepInWorkArea(int position, float size, int areaSize, int areaStart, int areaEnd, int keep) {
  // Example with an area from 0 to 999 (size 1000), keep 750 and an image 2000 wide: position 800
  // becomes 750. Position -1500 stays, since its end at 500 is not left of 249. Position -1900
  // ends at 100 and becomes 249 - 2000 = -1751. An image narrower than the area is returned
  // unchanged.
  if (size < static_cast<float>(areaSize)) return position;
  if (position > areaStart + keep) return areaStart + keep;
  if (static_cast<float>(position) + size < static_cast<float>(areaEnd - keep)) {
    return static_cast<int>(static_cast<float>(areaEnd - keep) - size);
  }
  return position;
}

}  // namespace

// Until the first fit or gesture the image sits at the display's top-left corner at a scale of 1.
PhotoEditorViewTransform::PhotoEditorViewTransform(GLCanvas& canvas, PhotoEditorViewOwner& owner)
    : m_canvas(canvas), m_owner(owner), m_imageShiftX(canvas, 0), m_imageShiftY(canvas, 0), m_imageScale(canvas, 1) {
  // Pans follow the fingers at once; only zooms glide unless a caller asks otherwise.
  m_imageShiftX.setAnimated(false);
  m_imageShiftY.setAnimated(false);
  // One interpolator object is shared by all three animators through the ref_ptr.
  const ref_ptr<PhotoEditorAnimationInterpolator> easing(new SquarePhotoEditorAnimationInterpolator);
  m_imageShiftX.setInterpolator(easing);
  m_imageShiftY.setInterpolator(easing);
  m_imageScale.setInterpolator(easing);
}

void PhotoEditorViewTransform::setImageShiftX(int x, bool animated) {
  // When setValue reports no change, the redraw and the user-interface notification are skipped.
  if (!m_imageShiftX.setValue(x, animated)) return;
  m_owner.requestRedraw();
  m_owner.getUserInterface()->onImageShiftChanged();
}

void PhotoEditorViewTransform::setImageShiftY(int y, bool animated) {
  if (!m_imageShiftY.setValue(y, animated)) return;
  m_owner.requestRedraw();
  m_owner.getUserInterface()->onImageShiftChanged();
}

void PhotoEditorViewTransform::setImageScale(float scale, bool animated) {
  // Clamping before setValue means the no-change test compares against the clamped value; asking
  // for 20 stores 8.
  scale = std::clamp(scale, getMinimumZoom(), getMaximumZoom());
  if (!m_imageScale.setValue(scale, animated)) return;
  m_owner.requestRedraw();
  m_owner.getUserInterface()->onImageScaleChanged();
}

float PhotoEditorViewTransform::getMaximumZoom() const { return KMaximumZoom; }

float PhotoEditorViewTransform::getMinimumZoom() const {
  // Example: a 1000×800 work area and a 4000×2000 canvas give 0.25 and 0.4, so the minimum is 0.3
  // × 0.25 = 0.075.
  const float fitWidth = static_cast<float>(getWorkAreaWidth()) / static_cast<float>(m_owner.getLayerCanvasWidth());
  const float fitHeight = static_cast<float>(getWorkAreaHeight()) / static_cast<float>(m_owner.getLayerCanvasHeight());
  return 0.3f * std::min({1.0f, fitWidth, fitHeight});
}

vect2<float> PhotoEditorViewTransform::imageToScreen(int x, int y) const {
  return imageToScreen(vect2<float>{static_cast<float>(x), static_cast<float>(y)});
}

// Reads the stored values, so during a glide the answer matches the last update, not the newest
// frame. screenToImage below is the exact inverse.
vect2<float> PhotoEditorViewTransform::imageToScreen(const vect2<float>& point) const {
  const float scale = getImageScale();
  return {point.x * scale + static_cast<float>(getImageShiftX()),
          point.y * scale + static_cast<float>(getImageShiftY())};
}

vect3<float> PhotoEditorViewTransform::imageToScreen(const vect3<float>& point) const {
  const vect2<float> screen = imageToScreen(vect2<float>{point.x, point.y});
  return {screen.x, screen.y, 0};
}

vect2<float> PhotoEditorViewTransform::screenToImage(int x, int y) const {
  return screenToImage(vect2<float>{static_cast<float>(x), static_cast<float>(y)});
}

vect2<float> PhotoEditorViewTransform::screenToImage(const vect2<float>& point) const {
  const float scale = getImageScale();
  return {(point.x - static_cast<float>(getImageShiftX())) / scale,
          (point.y - static_cast<float>(getImageShiftY())) / scale};
}

vect3<float> PhotoEditorViewTransform::screenToImage(const vect3<float>& point) const {
  const vect2<float> image = screenToImage(vect2<float>{point.x, point.y});
  return {image.x, image.y, 0};
}

// A layer point goes through the layer's own mapping to image coordinates first, then through the
// view; screenToLayer undoes the two in reverse order.
vect2<float> PhotoEditorViewTransform::layerToScreen(PhotoEditorLayer* layer, vect2<float> point) const {
  return imageToScreen(layer->layerToImage(point));
}

vect2<float> PhotoEditorViewTransform::screenToLayer(PhotoEditorLayer* layer, vect2<float> point) const {
  return layer->imageToLayer(screenToImage(point));
}

void PhotoEditorViewTransform::pushImageTransformation() {
  // getValue moves the animators on, so drawing uses the current animated frame. Translating
  // before scaling makes a point scaled first and shifted second, as imageToScreen does.
  MyGL::pushMatrix();
  const int x = m_imageShiftX.getValue();
  const int y = m_imageShiftY.getValue();
  MyGL::translateF(static_cast<float>(x), static_cast<float>(y), 0);
  const float scale = m_imageScale.getValue();
  MyGL::scaleF(scale, scale, 1);
}

void PhotoEditorViewTransform::moveAndScaleImage(vect2<float> shift, vect2<float> center, float factor, bool animated) {
  const int imageWidth = m_owner.getLayerCanvasWidth();
  const int imageHeight = m_owner.getLayerCanvasHeight();
  // Also guards the anchor and keep arithmetic against empty canvases.
  if (imageWidth <= 1 || imageHeight <= 1) return;
  // The start values are read before prepareAnimators, so the change notifications compare against
  // what was on screen.
  const float startScale = m_imageScale.getValue();
  const int startX = m_imageShiftX.getValue();
  const int startY = m_imageShiftY.getValue();
  prepareAnimators(animated);

  float scale = m_imageScale.getValue();
  int x = startX;
  int y = startY;
  if (factor != 1) {
    // Example: scale 1 and factor 1.1 give 72089.6 + 0.5, truncated to 72090, divided by 65536 to
    // 1.100006.
    scale = static_cast<float>(std::trunc(static_cast<double>(scale) * factor * KScaleGrid + 0.5) / KScaleGrid);
    scale = std::clamp(scale, getMinimumZoom(), getMaximumZoom());
    // The image point under the pinch centre stays there.
    const double ratio = static_cast<double>(scale) / startScale;
    // Example: with the centre at x 500, startX 100, startScale 1 and a new scale 2, x = 500 +
    // (100 − 500) × 2 = −300. Image x 400 was under the centre and is still at −300 + 400 × 2 =
    // 500.
    x = static_cast<int>(std::floor(center.x + (startX - center.x) * ratio + 0.5));
    y = static_cast<int>(std::floor(center.y + (startY - center.y) * ratio + 0.5));
  }
  // The pan is rounded to whole pixels because the shift animators hold integers.
  x += static_cast<int>(std::floor(shift.x + 0.5f));
  y += static_cast<int>(std::floor(shift.y + 0.5f));

  // Three quarters of the shorter work-area side; a 1000×800 area gives 600.
  const int keep = std::min(getWorkAreaWidth(), getWorkAreaHeight()) * 3 / 4;
  x = keepInWorkArea(x, scale * static_cast<float>(imageWidth), getWorkAreaWidth(), m_workAreaLeft, m_workAreaRight,
                     keep);
  y = keepInWorkArea(y, scale * static_cast<float>(imageHeight), getWorkAreaHeight(), m_workAreaTop, m_workAreaBottom,
                     keep);

  // The pull is computed on the target position, so an animated move glides straight to a place
  // inside the image margins.
  if (animated) {
    const vect2<int> size{static_cast<int>(scale * static_cast<float>(imageWidth)),
                          static_cast<int>(scale * static_cast<float>(imageHeight))};
    const vect2<float> move = calculateMoveToVisibleArea({x, y}, size, m_imageMargins.left, m_imageMargins.right,
                                                         m_imageMargins.top, m_imageMargins.bottom);
    x = static_cast<int>(static_cast<float>(x) + move.x);
    y = static_cast<int>(static_cast<float>(y) + move.y);
  }

  // Each animator keeps the animated flag prepareAnimators gave it.
  m_imageScale.setValue(scale, m_imageScale.isAnimated());
  m_imageShiftX.setValue(x, m_imageShiftX.isAnimated());
  m_imageShiftY.setValue(y, m_imageShiftY.isAnimated());
  // Each notification fires only for the part that changed, but a redraw is always requested.
  if (scale != startScale) m_owner.getUserInterface()->onImageScaleChanged();
  if (x != startX || y != startY) m_owner.getUserInterface()->onImageShiftChanged();
  m_owner.requestRedraw();
}

void PhotoEditorViewTransform::moveAndScaleImage(int x, int y, int centerX, int centerY, float factor, bool animated) {
  moveAndScaleImage(vect2<float>{static_cast<float>(x), static_cast<float>(y)},
                    vect2<float>{static_cast<float>(centerX), static_cast<float>(centerY)}, factor, animated);
}

void PhotoEditorViewTransform::zoomToFitScreen(PhotoEditorLayer* layer, bool animated) {
  const int imageWidth = m_owner.getLayerCanvasWidth();
  const int imageHeight = m_owner.getLayerCanvasHeight();
  // An empty canvas has no zoom that fits it.
  if (!layer && (imageWidth <= 0 || imageHeight <= 0)) return;
  const float startScale = m_imageScale.getValue();
  const int startX = m_imageShiftX.getValue();
  const int startY = m_imageShiftY.getValue();
  prepareAnimators(animated);

  // The fit rectangle is the work area less the fit margins; originX and originY are its top-left
  // corner.
  const int fitWidth = getWorkAreaWidth() - m_fitImageMargins.left - m_fitImageMargins.right;
  const int fitHeight = getWorkAreaHeight() - m_fitImageMargins.top - m_fitImageMargins.bottom;
  const int originX = m_workAreaLeft + m_fitImageMargins.left;
  const int originY = m_workAreaTop + m_fitImageMargins.top;
  float scale = 0;
  int x = 0;
  int y = 0;
  if (!layer) {
    // Example: a 1000×800 fit area and a 4000×2000 canvas give min(0.25, 0.4, 8) = 0.25. Then x =
    // originX + 500 − 2000 × 0.25 = originX and y = originY + 400 − 1000 × 0.25 = originY + 150.
    // The >> 1 halves drop the odd pixel.
    scale = std::min({static_cast<float>(fitWidth) / static_cast<float>(imageWidth),
                      static_cast<float>(fitHeight) / static_cast<float>(imageHeight), getMaximumZoom()});
    x = originX + static_cast<int>(static_cast<float>(fitWidth >> 1) - static_cast<float>(imageWidth >> 1) * scale);
    y = originY + static_cast<int>(static_cast<float>(fitHeight >> 1) - static_cast<float>(imageHeight >> 1) * scale);
  } else {
    const float width = static_cast<float>(layer->getWidth());
    const float height = static_cast<float>(layer->getHeight());
    // All four corners are mapped, so the box covers the layer whatever layerToImage does to it.
    const vect2<float> corners[] = {layer->layerToImage({0, 0}), layer->layerToImage({width, 0}),
                                    layer->layerToImage({0, height}), layer->layerToImage({width, height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const vect2<float>& corner : corners) {
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minY = std::min(minY, corner.y);
      maxY = std::max(maxY, corner.y);
    }
    float boxWidth = maxX - minX;
    float boxHeight = maxY - minY;
    // Example: a box 8 wide has minX moved left by 6 and is widened to 20, keeping its centre, so
    // a tiny layer is not zoomed in without limit.
    if (boxWidth < KSmallestFittedBox) {
      minX -= (KSmallestFittedBox - boxWidth) / 2;
      boxWidth = KSmallestFittedBox;
    }
    if (boxHeight < KSmallestFittedBox) {
      minY -= (KSmallestFittedBox - boxHeight) / 2;
      boxHeight = KSmallestFittedBox;
    }
    // The box sizes are truncated to whole pixels before dividing; a box 20.7 wide counts as 20.
    // The lower limit of 20 keeps the divisor non-zero.
    scale =
        std::min({static_cast<float>(fitWidth) / static_cast<float>(static_cast<int>(boxWidth)),
                  static_cast<float>(fitHeight) / static_cast<float>(static_cast<int>(boxHeight)), getMaximumZoom()});
    // The box centre in image coordinates is placed on the centre of the fit rectangle.
    x = originX + static_cast<int>(static_cast<float>(fitWidth >> 1) - (minX + boxWidth / 2) * scale);
    y = originY + static_cast<int>(static_cast<float>(fitHeight >> 1) - (minY + boxHeight / 2) * scale);
  }

  m_imageScale.setValue(scale, m_imageScale.isAnimated());
  m_imageShiftX.setValue(x, m_imageShiftX.isAnimated());
  m_imageShiftY.setValue(y, m_imageShiftY.isAnimated());
  if (scale != startScale) m_owner.getUserInterface()->onImageScaleChanged();
  if (x != startX || y != startY) m_owner.getUserInterface()->onImageShiftChanged();
  // An animated fit redraws with its animators; a fit without animation is shown by the next frame.
  if (scale != startScale || x != startX || y != startY) m_owner.requestRedraw();
}

vect2<float> PhotoEditorViewTransform::calculateMoveToVisibleArea(const vect2<int>& position, const vect2<int>& size,
                                                                  int left, int right, int top, int bottom) const {
  // Example: a work area from 0 to 999 with zero margins and an image 600 wide gives gapX 200,
  // leadingX 200 and trailingX 799. At position 300 the move is −100, which centres it at 200 to
  // 800. An image 1600 wide gets no gap: at −1000 its end at 600 is moved right by 399 to reach
  // 999.
  const float gapX = static_cast<float>(std::max(0, getWorkAreaWidth() - (left + right + size.x))) * 0.5f;
  const float gapY = static_cast<float>(std::max(0, getWorkAreaHeight() - (top + bottom + size.y))) * 0.5f;
  const float leadingX = gapX + static_cast<float>(left + m_workAreaLeft);
  const float leadingY = gapY + static_cast<float>(top + m_workAreaTop);
  const float trailingX = static_cast<float>(m_workAreaRight - right) - gapX;
  const float trailingY = static_cast<float>(m_workAreaBottom - bottom) - gapY;
  vect2<float> move{0, 0};
  if (static_cast<float>(position.x) > leadingX) move.x = leadingX - static_cast<float>(position.x);
  if (static_cast<float>(position.y) > leadingY) move.y = leadingY - static_cast<float>(position.y);
  if (static_cast<float>(position.x + size.x) < trailingX)
    move.x += trailingX - static_cast<float>(position.x + size.x);
  if (static_cast<float>(position.y + size.y) < trailingY)
    move.y += trailingY - static_cast<float>(position.y + size.y);
  return move;
}

bool PhotoEditorViewTransform::animatedMoveToVisibleArea() {
  return animatedMoveToVisibleArea(m_imageMargins.left, m_imageMargins.right, m_imageMargins.top,
                                   m_imageMargins.bottom);
}

bool PhotoEditorViewTransform::animatedMoveToVisibleArea(int margin) {
  return animatedMoveToVisibleArea(margin, margin, margin, margin);
}

bool PhotoEditorViewTransform::animatedMoveToVisibleArea(int left, int right, int top, int bottom) {
  const int imageWidth = m_owner.getLayerCanvasWidth();
  const int imageHeight = m_owner.getLayerCanvasHeight();
  // There is no pull for an empty canvas.
  if (imageWidth == 0 || imageHeight == 0) return false;
  // While a glide is running the pull waits, so the two do not fight over the shift.
  if (m_imageShiftX.isRunning() || m_imageShiftY.isRunning() || m_imageScale.isRunning()) return false;

  const float scale = m_imageScale.getValue();
  // The settled scale is captured on the first call and again after each arrival. During a pull it
  // keeps the scale from before, so the arrival can tell whether the scale changed.
  if (!m_settledScaleKnown || m_positioningDone) {
    m_settledScale = scale;
    m_settledScaleKnown = true;
  }
  const int x = m_imageShiftX.getValue();
  const int y = m_imageShiftY.getValue();
  // The displayed size is rounded to the nearest pixel.
  const vect2<int> size{static_cast<int>(static_cast<float>(imageWidth) * scale + 0.5f),
                        static_cast<int>(static_cast<float>(imageHeight) * scale + 0.5f)};
  const vect2<float> move = calculateMoveToVisibleArea({x, y}, size, left, right, top, bottom);

  // Closer than 2 pixels on both axes counts as arrived. KActionImageSettled is sent only with a
  // tool attached, and only once until a pull step clears m_positioningDone again.
  if (std::abs(move.x) < 2 && std::abs(move.y) < 2) {
    if (!m_owner.hasActiveOrOverlayTool() || m_positioningDone) return false;
    m_positioningDone = true;
    if (scale != m_settledScale) m_owner.getUserInterface()->onImageScaleChanged();
    m_owner.sendActionToOverlayAndActiveTool(KActionImageSettled, 0, 0);
    return false;
  }

  // Far away the image closes a fifth of the distance per frame, near by a half.
  const double distance = std::hypot(move.x, move.y);
  const double divisor = distance > 40 ? 5 : distance > 20 ? 3.8 : 2;
  // Each step is an immediate jump, so the frame rate sets the glide; the setters redraw and
  // notify the user interface on every step.
  setImageShiftX(static_cast<int>(x + move.x / divisor), false);
  setImageShiftY(static_cast<int>(y + move.y / divisor), false);
  // Clearing the flag makes the next arrival send KActionImageSettled again.
  m_positioningDone = false;
  return true;
}

bool PhotoEditorViewTransform::isInternalAnimationInAction() {
  bool running = false;
  if (m_imageShiftX.isRunning()) {
    running = true;
    // The value is discarded; the call only moves the running animator to the current frame, so
    // the plain getters see it.
    m_imageShiftX.getValue();
  }
  if (m_imageShiftY.isRunning()) {
    running = true;
    m_imageShiftY.getValue();
  }
  if (m_imageScale.isRunning()) {
    running = true;
    m_imageScale.getValue();
  }
  return running;
}

void PhotoEditorViewTransform::setMargins(int left, int top, int right, int bottom) {
  const int k = displayScale();
  const GLDisplay* display = m_canvas.getDisplay();
  // Example: a display 1000 pixels wide at scale 2, with left 10 and right 20, gives a left of 20
  // and a right of 1000 − 40 − 1 = 959. The bounds are inclusive, so the width is 940.
  m_workAreaLeft = left * k;
  m_workAreaTop = top * k;
  m_workAreaRight = display->getWidth() - right * k - 1;
  m_workAreaBottom = display->getHeight() - bottom * k - 1;
  // The canvas is told after all four bounds are set, so it sees the finished work area.
  m_canvas.onDisplaySettingsChanged();
}

void PhotoEditorViewTransform::setImageMargins(int left, int top, int right, int bottom) {
  m_imageMargins = scaledMargins(left, top, right, bottom);
}

void PhotoEditorViewTransform::setFitImageMargins(int left, int top, int right, int bottom) {
  m_fitImageMargins = scaledMargins(left, top, right, bottom);
}

void PhotoEditorViewTransform::prepareAnimators(bool animated) {
  prepareAnimator(m_imageShiftX, animated);
  prepareAnimator(m_imageShiftY, animated);
  prepareAnimator(m_imageScale, animated);
}

int PhotoEditorViewTransform::displayScale() const {
  const GLDisplay* display = m_canvas.getDisplay();
  if (!display) {
    ALGOTEST_LOG_ERROR("Margins are measured on the display: setDisplay must come first");
    // Any margin setter called before the canvas has a display ends here.
    std::abort();
  }
  return static_cast<int>(display->getScale());
}

PhotoEditorViewTransform::Margins PhotoEditorViewTransform::scaledMargins(int left, int top, int right,
                                                                          int bottom) const {
  const int k = displayScale();
  // The initializer follows the struct's field order (top, bottom, left, right), not the parameter
  // order.
  return Margins{top * k, bottom * k, left * k, right * k};
}
