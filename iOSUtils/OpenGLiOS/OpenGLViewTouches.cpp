// The editing view's touch rules: platform touches become the engine's touch events with the view's ids.
#include "iOSUtils/OpenGLiOS/OpenGLViewTouches.h"

#include <utility>

#include "OpenGL/Tools/ToolCodes.h"
#include "algotest/algotest/TouchList.h"
#include "algotest/algotest/algotest_log.h"

using tool_codes::KMetricFingerSize;
using tool_codes::KMetricScaleFactor;

OpenGLViewTouches::OpenGLViewTouches(Sender send, DeviceMetric deviceMetric)
    : m_send(std::move(send)), m_deviceMetric(std::move(deviceMetric)) {}

int OpenGLViewTouches::moveThresholdFor(double scaleFactor, double fingerSize) {
  const int radius = static_cast<int>(scaleFactor * fingerSize);
  return radius * radius / 10;
}

int OpenGLViewTouches::moveThreshold() {
  if (m_moveThreshold < 0)
    m_moveThreshold = moveThresholdFor(m_deviceMetric(KMetricScaleFactor), m_deviceMetric(KMetricFingerSize));
  return m_moveThreshold;
}

bool OpenGLViewTouches::touchesBegan(const std::vector<ViewTouch>& event) {
  // A desktop delivers each finger of a gesture on its own: a finger put down beside another one
  // is not a single touch.
  if (event.size() == 1 && touches.empty()) {
    m_firstTouchTime = event.front().timestamp;
    m_firstTouchX = event.front().x;
    m_firstTouchY = event.front().y;
  }
  for (const ViewTouch& touch : event) track(touch);
  return true;
}

bool OpenGLViewTouches::isEarlySmallMove(const std::vector<ViewTouch>& event) {
  if (event.size() != 1 || touches.size() > 1 || event.front().timestamp - m_firstTouchTime >= KEarlyMoveWindow)
    return false;
  // The threshold is a squared figure, so it is compared with the squared distance.
  const double dx = event.front().x - m_firstTouchX;
  const double dy = event.front().y - m_firstTouchY;
  return dx * dx + dy * dy <= moveThreshold();
}

bool OpenGLViewTouches::touchesMoved(const std::vector<ViewTouch>& event) {
  if (isEarlySmallMove(event)) return false;
  for (const ViewTouch& touch : event) {
    // A finger that moves without a record (its touch-down was cancelled) starts afresh.
    TouchRecord* record = FindTouch(touch.touch);
    const int id = record != nullptr ? record->id : track(touch);
    record = FindTouch(touch.touch);
    record->x = static_cast<int>(touch.x);
    record->y = static_cast<int>(touch.y);
    if (m_processMoveActions) m_send(id, record->x, record->y, KTouchMoved, touch.timestamp);
  }
  return false;
}

bool OpenGLViewTouches::finish(const std::vector<ViewTouch>& event, EGLTouchType type) {
  for (const ViewTouch& touch : event) {
    const TouchRecord* record = FindTouch(touch.touch);
    if (record == nullptr) {
      // One unknown finger must not leave the others of the event in the list.
      ALGOTEST_LOG_ERROR("Cant find touch");
      continue;
    }
    const int id = record->id;
    m_send(id, static_cast<int>(touch.x), static_cast<int>(touch.y), type, touch.timestamp);
    RemoveTouch(id);
  }
  return true;
}

void OpenGLViewTouches::cancelAllTouches(double time) {
  const std::vector<TouchRecord> open = std::exchange(touches, {});
  for (const TouchRecord& record : open) m_send(record.id, record.x, record.y, KTouchCancelled, time);
}

int OpenGLViewTouches::track(const ViewTouch& touch) {
  const TouchRecord record{m_touchIdCounter++, static_cast<int>(touch.x), static_cast<int>(touch.y), touch.touch};
  AddTouch(&record);
  m_send(record.id, record.x, record.y, KTouchBegan, touch.timestamp);
  return record.id;
}
