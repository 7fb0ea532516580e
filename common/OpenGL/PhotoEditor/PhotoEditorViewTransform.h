// Where the editor shows the image: shift and scale with their animators, work area, margins, zoom limits.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorAnimator.h"
#include "OpenGL/PhotoEditor/PhotoEditorViewOwner.h"
#include "algotest/mathutils/vect.h"

class GLCanvas;
class PhotoEditorLayer;

// The editor's view of the image: screen = image × scale + shift, with an integer shift and a
// float scale, each an animator on the canvas clock so that pans, zooms and fits can glide. It
// keeps the work area (the part of the display the image may use, inclusive pixel bounds) and
// the margins that fitting and the pull into view keep free, converts between image, layer and
// screen points, applies the two-finger pan and pinch, fits the image to the screen and, frame
// by frame, pulls a stray image back into the visible area.
//
// Plain getters and the coordinate conversions use the values computed at the last update;
// operations that change the view move the animators on first. Used on the main thread or under
// the GL lock.
class PhotoEditorViewTransform {
 public:
  // The action the tools receive, once, when the image has settled inside the visible area.
  static constexpr PhotoEditorAction::Action KActionImageSettled = 67;

  // The canvas gives the clock the animators run on and the display the margins are measured
  // on; both it and the owner (usually the same editor) must outlive the view.
  PhotoEditorViewTransform(GLCanvas& canvas, PhotoEditorViewOwner& owner);
  PhotoEditorViewTransform(const PhotoEditorViewTransform&) = delete;
  PhotoEditorViewTransform& operator=(const PhotoEditorViewTransform&) = delete;

  int getImageShiftX() const { return m_imageShiftX.getStoredValue(); }
  int getImageShiftY() const { return m_imageShiftY.getStoredValue(); }
  float getImageScale() const { return m_imageScale.getStoredValue(); }
  float getZoom() const { return m_imageScale.getStoredValue(); }
  // These three ask for a redraw and notify the user interface when the value changed.
  void setImageShiftX(int x, bool animated);
  void setImageShiftY(int y, bool animated);
  // The scale is kept within [getMinimumZoom(), getMaximumZoom()].
  void setImageScale(float scale, bool animated);
  float getMaximumZoom() const;
  // 0.3 of the zoom at which the image just fits the work area, or 0.3 when it fits at 1.
  float getMinimumZoom() const;

  vect2<float> imageToScreen(int x, int y) const;
  vect2<float> imageToScreen(const vect2<float>& point) const;
  // The third component of the answer is 0.
  vect3<float> imageToScreen(const vect3<float>& point) const;
  vect2<float> screenToImage(int x, int y) const;
  vect2<float> screenToImage(const vect2<float>& point) const;
  vect3<float> screenToImage(const vect3<float>& point) const;
  vect2<float> layerToScreen(PhotoEditorLayer* layer, vect2<float> point) const;
  vect2<float> screenToLayer(PhotoEditorLayer* layer, vect2<float> point) const;
  // Pushes the GL view matrix and prepends the image-to-screen transform; the caller pops.
  void pushImageTransformation();

  // The two-finger gesture: pan by `shift` screen pixels and zoom by `factor` about `center`,
  // keeping the image from leaving the work area; an animated move also pulls it inside the image
  // margins. Nothing happens for an image of 1 pixel or less in either direction.
  void moveAndScaleImage(vect2<float> shift, vect2<float> center, float factor, bool animated);
  void moveAndScaleImage(int x, int y, int centerX, int centerY, float factor, bool animated);
  // Fits the whole image, or the layer's bounding box on the canvas when a layer is given, into
  // the work area less the fit margins, centred, at a zoom of at most getMaximumZoom().
  void zoomToFitScreen(PhotoEditorLayer* layer, bool animated);
  // The move that brings an image at `position` of `size` screen pixels inside the work area less
  // the given margins: a smaller image is centred, a larger one pulled until no gap is left.
  vect2<float> calculateMoveToVisibleArea(const vect2<int>& position, const vect2<int>& size, int left, int right,
                                          int top, int bottom) const;
  // One step of the per-frame pull into the area inside the margins (the image margins, or
  // `margin` on every side); true while the image is still moving. When it arrives the tools hear
  // KActionImageSettled, once per arrival.
  bool animatedMoveToVisibleArea();
  bool animatedMoveToVisibleArea(int margin);
  bool animatedMoveToVisibleArea(int left, int right, int top, int bottom);
  // Moves the running animators on; true when any of them was running.
  bool isInternalAnimationInAction();

  // Margins are given in display points and kept in pixels. The work area is the display less
  // the margins; changing it ends with the canvas's onDisplaySettingsChanged(). The display must
  // be set.
  void setMargins(int left, int top, int right, int bottom);
  void setImageMargins(int left, int top, int right, int bottom);
  void setFitImageMargins(int left, int top, int right, int bottom);
  int getWorkAreaLeft() const { return m_workAreaLeft; }
  int getWorkAreaRight() const { return m_workAreaRight; }
  int getWorkAreaTop() const { return m_workAreaTop; }
  int getWorkAreaBottom() const { return m_workAreaBottom; }
  int getWorkAreaWidth() const { return m_workAreaRight - m_workAreaLeft + 1; }
  int getWorkAreaHeight() const { return m_workAreaBottom - m_workAreaTop + 1; }
  int getImageMarginLeft() const { return m_imageMargins.left; }
  int getImageMarginRight() const { return m_imageMargins.right; }
  int getImageMarginTop() const { return m_imageMargins.top; }
  int getImageMarginBottom() const { return m_imageMargins.bottom; }
  int getFitImageMarginLeft() const { return m_fitImageMargins.left; }
  int getFitImageMarginRight() const { return m_fitImageMargins.right; }
  int getFitImageMarginTop() const { return m_fitImageMargins.top; }
  int getFitImageMarginBottom() const { return m_fitImageMargins.bottom; }

  // Whether the image has settled since it was last moved into view (stored with the editor).
  bool isPositioningDone() const { return m_positioningDone; }
  void setPositioningDone(bool done) { m_positioningDone = done; }

  TPhotoEditorValueAnimator<int>* getImageShiftXAnimator() { return &m_imageShiftX; }
  TPhotoEditorValueAnimator<int>* getImageShiftYAnimator() { return &m_imageShiftY; }
  TPhotoEditorValueAnimator<float>* getImageScaleAnimator() { return &m_imageScale; }

 private:
  struct Margins {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
  };

  // Animated: every animator animates its next change. Otherwise running animations jump to
  // their targets and the next changes jump too.
  void prepareAnimators(bool animated);
  // Pixels per display point, truncated.
  int displayScale() const;
  Margins scaledMargins(int left, int top, int right, int bottom) const;

  GLCanvas& m_canvas;
  PhotoEditorViewOwner& m_owner;
  TPhotoEditorValueAnimator<int> m_imageShiftX;
  TPhotoEditorValueAnimator<int> m_imageShiftY;
  TPhotoEditorValueAnimator<float> m_imageScale;
  int m_workAreaTop = 0;
  int m_workAreaBottom = 0;
  int m_workAreaLeft = 0;
  int m_workAreaRight = 0;
  Margins m_imageMargins;
  Margins m_fitImageMargins;
  bool m_positioningDone = true;
  // The scale when the image last settled (or at the first pull), to tell the user interface
  // whether a pull that ended a zoom changed the scale.
  float m_settledScale = 1;
  bool m_settledScaleKnown = false;
};
