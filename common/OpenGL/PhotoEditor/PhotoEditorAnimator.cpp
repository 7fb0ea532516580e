// Value animators on the canvas clock: their progress, settings and session form.
#include "OpenGL/PhotoEditor/PhotoEditorAnimator.h"

#include <algorithm>
#include <utility>

#include "OpenGL/GLUtils/GLCanvas.h"
#include "Sessions/SerializeValue.h"

PhotoEditorAnimator::PhotoEditorAnimator(const GLCanvas& canvas) : m_canvas(canvas) {}

// Listeners are kept in the order added; one added twice hears each event twice, and
// removeListener drops every copy, as std::list::remove does.
void PhotoEditorAnimator::addListener(Listener* listener) { m_listeners.push_back(listener); }

void PhotoEditorAnimator::removeListener(Listener* listener) { m_listeners.remove(listener); }

double PhotoEditorAnimator::canvasTime() const { return m_canvas.getCanvasTime(); }

void PhotoEditorAnimator::onAnimationStarted() {
  for (Listener* listener : m_listeners) listener->onAnimationStarted(this);
}

void PhotoEditorAnimator::onAnimationFinished() {
  for (Listener* listener : m_listeners) listener->onAnimationFinished(this);
}

// A new animator is finished, with start, target and value equal and delta 0, so getValue answers
// the value without reading the clock.
template <class T>
TPhotoEditorValueAnimator<T>::TPhotoEditorValueAnimator(const GLCanvas& canvas, T value)
    : PhotoEditorAnimator(canvas),
      m_value(value),
      m_start(value),
      m_target(value),
      m_delta(0),
      m_interpolator(new LinearPhotoEditorAnimationInterpolator) {}

template <class T>
const std::string& TPhotoEditorValueAnimator<T>::typeName() const {
  static const std::string name = "PhotoEditorAnimator";
  return name;
}

template <class T>
void TPhotoEditorValueAnimator<T>::serialize(SessionStorage* storage) {
  serializeValue(storage, "value", m_value);
}

template <class T>
T TPhotoEditorValueAnimator<T>::getValue() {
  if (m_finished) return m_value;
  // Example: start 10, target 20, started at 1.0 s, read at 1.1 s, duration 0.2 gives t = 0.5. A
  // linear curve gives 15; the cubic one gives 10 + 10 × 0.125 = 11.25, stored as 11 for int.
  const double t = std::clamp((canvasTime() - m_startTime) / m_duration, 0.0, 1.0);
  m_value =
      static_cast<T>(static_cast<double>(m_start) + static_cast<double>(m_delta) * m_interpolator->interpolate(t));
  // Reaching t = 1 fires the finish notice once, because later reads return early at the
  // m_finished test.
  if (t >= 1) {
    m_finished = true;
    onAnimationFinished();
  }
  return m_value;
}

template <class T>
bool TPhotoEditorValueAnimator<T>::setValue(T value, bool animated) {
  // Reading through getValue first moves a running animation on, which may finish it and notify
  // listeners, before the comparison.
  if (value == getValue()) return false;
  if (!animated) finish();
  m_animated = animated;
  if (!animated) {
    m_value = m_target = value;
    return true;
  }
  // Starting from the value just computed lets a change in mid-animation continue from where the
  // value is now, not from the old start.
  m_start = m_value;
  m_target = value;
  m_startTime = canvasTime();
  m_delta = m_target - m_start;
  // A start notice goes out only when the animator was idle; retargeting a running animation
  // restarts its clock without a second notice.
  if (m_finished) {
    m_finished = false;
    onAnimationStarted();
  }
  return true;
}

template <class T>
void TPhotoEditorValueAnimator<T>::finish() {
  if (m_finished) return;
  m_value = m_target;
  m_finished = true;
  onAnimationFinished();
}

template <class T>
void TPhotoEditorValueAnimator<T>::setInterpolator(ref_ptr<PhotoEditorAnimationInterpolator> interpolator) {
  m_interpolator = std::move(interpolator);
}

// Only int and float are instantiated here; any other T would fail to link.
template class TPhotoEditorValueAnimator<int>;
template class TPhotoEditorValueAnimator<float>;
