// Values that glide to a new setting over a fraction of a second on the canvas clock.
#pragma once

#include <list>
#include <string>

#include "OpenGL/PhotoEditor/PhotoEditorAnimationInterpolator.h"
#include "Sessions/SessionObject.h"
#include "algotest/sysutils/ref_ptr.h"

class GLCanvas;

// The base of the editor's value animators: the canvas whose clock they run on, and the listeners
// that hear an animation start and finish (in the order they were added). An animator only moves
// on when its value is read, so the editor reads its animators once per frame.
class PhotoEditorAnimator : public SessionObject {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void onAnimationStarted(PhotoEditorAnimator* animator) = 0;
    virtual void onAnimationFinished(PhotoEditorAnimator* animator) = 0;
  };

  // The canvas (not owned) must outlive the animator.
  explicit PhotoEditorAnimator(const GLCanvas& canvas);
  PhotoEditorAnimator(const PhotoEditorAnimator&) = delete;
  PhotoEditorAnimator& operator=(const PhotoEditorAnimator&) = delete;

  // Listeners are not owned.
  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // Seconds on the canvas clock.
  double canvasTime() const;

 protected:
  void onAnimationStarted();
  void onAnimationFinished();

 private:
  const GLCanvas& m_canvas;
  std::list<Listener*> m_listeners;
};

// How long the editor's value animations (scale, shift) run, in seconds.
constexpr double KPhotoEditorAnimationDuration = 0.2;

// One animated value of type T (int or float). A setting either jumps to the new value or
// starts an animation from the current value to it over KPhotoEditorAnimationDuration, eased by
// the interpolator.
// Between frames the stored value is the one computed at the last read.
template <class T>
class TPhotoEditorValueAnimator : public PhotoEditorAnimator {
 public:
  // Finished at `value`, animating the next change linearly.
  TPhotoEditorValueAnimator(const GLCanvas& canvas, T value);

  // "PhotoEditorAnimator" for every value type.
  const std::string& typeName() const override;
  // The current value under "value"; a loaded animator keeps its other state.
  void serialize(SessionStorage* storage) override;

  // Moves a running animation on to the canvas time, then answers the value. An int value is
  // truncated toward zero on the way.
  T getValue();
  // The value computed at the last read, without moving the animation on.
  T getStoredValue() const { return m_value; }
  // Sets `value`, animated or at once, and remembers `animated` as the animated flag. False, with
  // nothing changed, when `value` is the current value. Jumping while an animation runs finishes
  // that animation at its target first.
  bool setValue(T value, bool animated);
  // Jumps a running animation to its target.
  void finish();
  bool isRunning() const { return !m_finished; }
  // Whether the owner animates the next change.
  bool isAnimated() const { return m_animated; }
  void setAnimated(bool animated) { m_animated = animated; }
  void setInterpolator(ref_ptr<PhotoEditorAnimationInterpolator> interpolator);

 private:
  T m_value;
  T m_start;
  T m_target;
  T m_delta;
  double m_startTime = 0;
  double m_duration = KPhotoEditorAnimationDuration;
  bool m_animated = true;
  bool m_finished = true;
  ref_ptr<PhotoEditorAnimationInterpolator> m_interpolator;
};

extern template class TPhotoEditorValueAnimator<int>;
extern template class TPhotoEditorValueAnimator<float>;
