// The tools' touch state machine: two tracked fingers, taps timed by the touches' own times and long presses by the frame poll, pinch, pan and zoom sticking.
#include "OpenGL/Tools/PhotoEditorToolCommon.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorResourceTextures.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolBackground.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/Tools/PhotoEditorToolMenu.h"
#include "OpenGL/Tools/ToolCodes.h"

#include <cmath>

namespace {

// Longest press that still counts as a tap, the longest gap for a double tap, and the wait before
// a lone tap is delivered as single.
constexpr double KTapSeconds = 0.25;
using tool_codes::KTapCandidateSeconds;
// A single finger held still this long gets a long press from needsRedraw.
constexpr double KLongPressSeconds = 1.0;
// While drawing, moves shorter than KEarlyMovePixels times the display scale within this time of
// the touch start are dropped.
constexpr double KEarlyMoveSeconds = 0.25;
constexpr float KEarlyMovePixels = 30;
using tool_codes::KUIDeviceMetric;
using tool_codes::KMetricFingerSize;
using tool_codes::KUIProgramSetting;
// Program setting checked by onTouchLong before it calls showExifInfo.
constexpr int KSettingInfoOnHold = 0;
using tool_codes::KSettingHideMenusWhileDrawing;
// UI command that saves the offset of a dragged magnifier.
constexpr int KUIStoreHintOffset = 139;
using tool_codes::KUIHintFrame;
// UI command sent when the default touch start runs.
constexpr int KUITouchStarted = 150;
// Zoom percent multiples at which pinch zoom sticks.
constexpr float KStickyStepPercent = 25;

float distance(vect2<float> a, vect2<float> b) { return std::hypot(a.x - b.x, a.y - b.y); }
vect2<float> difference(vect2<float> a, vect2<float> b) { return {a.x - b.x, a.y - b.y}; }
vect2<float> midpoint(vect2<float> a, vect2<float> b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Measured once per process on the first frame poll that gets that far; only marks the step done.
int g_submenu_background_width = -1;

}  // namespace

// With keepPrevious the current points become the previous ones, so a move has a delta; without it
// both are set to the new point, so the first move measures from the touch start.
void PhotoEditorToolCommon::setTouchPoints(TouchPoints& points, vect2<float> screen, vect2<float> image,
                                           vect2<float> layer, bool keepPrevious) {
  if (keepPrevious) {
    points.prevScreen = points.screen;
    points.prevImage = points.image;
    points.prevLayer = points.layer;
  }
  points.screen = screen;
  points.image = image;
  points.layer = layer;
  if (!keepPrevious) {
    points.prevScreen = screen;
    points.prevImage = image;
    points.prevLayer = layer;
  }
}

// Forwards a tracked finger's event to handler with its screen point cut to int and returns
// whether the handler took it; untracked ids and a null handler return false.
bool PhotoEditorToolCommon::objectHandleTouch(TouchHandler* handler, EGLTouchType type, int touchId) {
  if (handler == nullptr) return false;
  const TouchPoints* points = touchId == m_first_touch_id ? &m_first : touchId == m_second_touch_id ? &m_second : nullptr;
  if (points == nullptr) return false;
  const int x = static_cast<int>(points->screen.x);
  const int y = static_cast<int>(points->screen.y);
  bool handled = false;
  switch (type) {
    case KTouchBegan:
      handler->handleTouchStart(touchId, x, y, handled);
      break;
    // Move deltas come from the previous screen point kept by setTouchPoints.
    case KTouchMoved:
      handler->handleTouchMove(touchId, x, y, static_cast<int>(points->screen.x - points->prevScreen.x),
                               static_cast<int>(points->screen.y - points->prevScreen.y), handled);
      break;
    // An ended and a cancelled touch both finish the handler's touch.
    case KTouchEnded:
    case KTouchCancelled:
      handler->handleTouchFinish(touchId, x, y, handled);
      break;
    case KTouchDoubleTap:
      handler->handleTouchDouble(touchId, x, y, handled);
      break;
    case KTouchLongPress:
      handler->handleTouchLong(touchId, x, y, handled);
      break;
  }
  return handled;
}

// The scroll bar would be offered the same way; the factory makes none, so only the bridge is asked.
bool PhotoEditorToolCommon::offer(EGLTouchType type, int touchId) { return objectHandleTouch(m_menu.get(), type, touchId); }

// Entry for every touch event: converts to flipped screen, image and layer points, fills the two
// finger slots and hands off to the handleTouch methods. It always returns true, so the event
// counts as consumed.
bool PhotoEditorToolCommon::onTouch(GLDisplay* display, int x, int y, EGLTouchType type, int touchId, double time) {
  setNeedsRedraw();
  // During a fade or while the original is shown touches are swallowed; only ends and cancels
  // still free their slot, so no finger stays tracked.
  if (isFadeAnimationInProgress() || m_original_shown) {
    if (type == KTouchEnded || type == KTouchCancelled) {
      if (touchId == m_first_touch_id) m_first_touch_id = -1;
      if (touchId == m_second_touch_id) m_second_touch_id = -1;
    }
    return true;
  }
  display->correctTouchOrientation(x, y);
  // After orientation correction y is flipped, so it counts from the display's opposite edge.
  y = display->getHeight() - y;
  const vect2<float> screen{static_cast<float>(x), static_cast<float>(y)};
  vect2<float> image{0, 0};
  vect2<float> layer{0, 0};
  // Without a layer the image and layer points stay at 0, 0.
  if (m_layer != nullptr) {
    image = m_host->screenToImage(x, y);
    layer = m_layer->imageToLayer(image);
  }
  // Cleared per event; the default handlers set it, so afterwards it tells whether the tool's
  // default ran.
  m_touch_default_ran = false;
  switch (type) {
    case KTouchBegan:
      // A new finger takes the first slot if it is free or already this id, else the second if
      // free; a third finger gets no slot and handleTouchBegan ends both tracked ones.
      if (m_first_touch_id == -1 || touchId == m_first_touch_id) {
        // m_drawing_started is reset only when no finger was down.
        if (m_first_touch_id == -1 && m_second_touch_id == -1) m_drawing_started = false;
        m_first_touch_id = touchId;
        m_first_touch_start = time;
        setTouchPoints(m_first, screen, image, layer, false);
      } else if (m_second_touch_id == -1) {
        m_second_touch_id = touchId;
        m_second_touch_start = time;
        setTouchPoints(m_second, screen, image, layer, false);
      }
      handleTouchBegan(touchId, time);
      break;
    case KTouchMoved:
      if (touchId == m_first_touch_id) {
        // An early small move is dropped before setTouchPoints, so the stored point stays at the
        // stroke start.
        const bool early = m_ignore_small_early_moves && m_drawing_in_action && time - m_first_touch_start < KEarlyMoveSeconds;
        if (early && distance(screen, m_first.screen) < KEarlyMovePixels * getDisplayScale()) return true;
        // A move to the same point is dropped before the handlers.
        if (screen.x == m_first.screen.x && screen.y == m_first.screen.y) return true;
        setTouchPoints(m_first, screen, image, layer, true);
        m_touch_moved = true;
      } else if (touchId == m_second_touch_id) {
        setTouchPoints(m_second, screen, image, layer, true);
        m_touch_moved = true;
      }
      handleTouchMoved(touchId, time);
      break;
    // A double tap goes to the menu first and otherwise zooms; either way it ends any tap in
    // progress.
    case KTouchDoubleTap:
      if (!offer(type, touchId)) {
        onTouchDouble();
      } else {
        m_touch_default_ran = false;
      }
      m_tap_candidate = false;
      break;
    case KTouchEnded:
      // The early-move rule guards a stroke's start against a trembling finger; where the finger
      // lifts is where the stroke ends, so a stretch the rule held back is drawn before the end.
      if (touchId == m_first_touch_id && m_second_touch_id == -1 && m_drawing_in_action &&
          (screen.x != m_first.screen.x || screen.y != m_first.screen.y)) {
        setTouchPoints(m_first, screen, image, layer, true);
        m_touch_moved = true;
        handleTouchMoved(touchId, time);
      }
      handleTouchEnded(touchId, time);
      break;
    case KTouchCancelled:
      handleTouchEnded(touchId, time);
      break;
    // Long presses are not delivered here; needsRedraw raises them from its poll.
    default:
      break;
  }
  return true;
}

// Starts a touch for the first finger, ends both tracked touches for a third, and for the second
// starts a magnifier drag or a pinch.
void PhotoEditorToolCommon::handleTouchBegan(int touchId, double time) {
  // For the first finger every per-touch flag is reset and the touch stays a tap candidate until
  // moved or held too long.
  if (touchId == m_first_touch_id && m_second_touch_id != touchId) {
    m_touch_moved = m_single_tap_delivered = m_long_press_delivered = m_drawing_in_action = false;
    m_tap_candidate = true;
    // If the menu takes the touch it owns it, which blocks the long press and the delayed single
    // tap for this touch.
    if (offer(KTouchBegan, touchId)) {
      m_touch_default_ran = false;
      m_touch_owned_by_menu = true;
      return;
    }
    m_memory_checked = false;
    m_touch_owned_by_menu = false;
    onTouchStart(touchId);
    return;
  }
  // Reached only when both slots hold other ids.
  if (touchId != m_second_touch_id) {
    // A third finger ends both tracked touches and is not tracked itself.
    bool handled = false;
    if (m_menu) m_menu->handleTouchFinish(m_first_touch_id, static_cast<int>(m_first.screen.x),
                                          static_cast<int>(m_first.screen.y), handled);
    if (!handled) onTouchFinish(m_first_touch_id);
    // A finger that was dragging the glass is not finished as a tool touch.
    if (!m_hint_dragged) {
      handled = false;
      if (m_menu) m_menu->handleTouchFinish(m_second_touch_id, static_cast<int>(m_second.screen.x),
                                            static_cast<int>(m_second.screen.y), handled);
      if (!handled) onTouchFinish(m_second_touch_id);
    }
    m_hint_dragged = false;
    m_first_touch_id = m_second_touch_id = -1;
    m_first_touch_end = m_second_touch_end = time;
    return;
  }
  // A second finger rules out a tap; landing on the drawn glass starts a drag of it instead of a
  // pinch.
  m_tap_candidate = false;
  const bool onMagnifier = m_hint_drawn && !m_hint_dragged && m_hint_offset_x != FLT_MIN &&
                           m_second.screen.x >= m_hint_x && m_second.screen.x <= m_hint_x + m_magnifier_width &&
                           m_second.screen.y >= m_hint_y && m_second.screen.y <= m_hint_y + m_magnifier_height;
  if (onMagnifier) {
    m_hint_dragged = true;
    return;
  }
  // The pinch and sticky zoom baselines start from the zoom at touch time: image scale 1.3 gives
  // 130 percent, step 5.
  m_pinch_distance = distance(m_first.screen, m_second.screen);
  m_pinch_center = midpoint(m_first.screen, m_second.screen);
  m_sticky_zoom_percent = m_host->getImageScale() * 100;
  m_sticky_zoom_step = std::floor(m_sticky_zoom_percent / KStickyStepPercent);
  if (offer(KTouchBegan, touchId)) {
    m_touch_default_ran = false;
    return;
  }
  onTouchStart(touchId);
  // The UI hears of a zoom change only when the default start ran.
  if (m_touch_default_ran) m_ui->onZoomChanged();
}

void PhotoEditorToolCommon::handleTouchMoved(int touchId, double time) {
  // While the second finger drags the glass, the glass moves by that finger's delta, clamped to
  // the whole work area rows; the offset is then rebuilt from the glass centre to the first
  // finger, so later placements keep the new spot.
  if (isHintRequired() && m_hint_dragged && touchId == m_second_touch_id) {
    correctHintPos();
    const float left = static_cast<float>(m_host->getWorkAreaLeft());
    const float right = static_cast<float>(m_host->getWorkAreaRight() - m_magnifier_width);
    const float bottom = static_cast<float>(workAreaFirstRow());
    const float top = static_cast<float>(workAreaLastRow() - m_magnifier_height);
    const float x = m_hint_x + m_second.screen.x - m_second.prevScreen.x;
    const float y = m_hint_y + m_second.screen.y - m_second.prevScreen.y;
    m_hint_x = std::fmax(left, std::fmin(x, right));
    m_hint_y = std::fmax(bottom, std::fmin(y, top));
    // Edge mode is on when a clamp cut the move short.
    m_hint_edge_mode = m_hint_x != x || m_hint_y != y;
    // Example: glass at x 400, 200 wide, first finger at 350 gives offset x = 400 + 100 - 350 =
    // 150.
    m_hint_offset_x = m_hint_x + m_magnifier_width / 2.0f - m_first.screen.x;
    m_hint_offset_y = m_magnifier_height / 2.0f + m_hint_y - m_first.screen.y;
    m_hint_radius_squared = m_hint_offset_x * m_hint_offset_x + m_hint_offset_y * m_hint_offset_y;
    return;
  }
  // A pinch while not drawing, or a first finger held past KTapCandidateSeconds, ends the tap.
  const bool twoFingers = m_first_touch_id != -1 && m_second_touch_id != -1;
  if (twoFingers && (touchId == m_first_touch_id || touchId == m_second_touch_id) && !m_drawing_in_action) {
    m_tap_candidate = false;
  } else if (touchId == m_first_touch_id && m_tap_candidate && time - m_first_touch_start > KTapCandidateSeconds) {
    m_tap_candidate = false;
  }
  if (offer(KTouchMoved, touchId)) {
    m_touch_default_ran = true;
    return;
  }
  onTouchMove(touchId);
}

// Ends a touch: finishes a glass drag, hands the end to the menu or the tool, then does tap and
// double-tap bookkeeping for the first finger.
void PhotoEditorToolCommon::handleTouchEnded(int touchId, double time) {
  // Lifting any finger ends a glass drag and saves the offset; a lifted second finger stops here,
  // a lifted first finger goes on to end normally.
  if (m_hint_dragged) {
    m_hint_dragged = false;
    m_ui->doUICommand(KUIStoreHintOffset, m_hint_offset_x, m_hint_offset_y);
    if (touchId == m_second_touch_id) {
      m_second_touch_id = -1;
      m_second_touch_end = time;
      return;
    }
  }
  // Untracked touches, such as a third finger, are ignored.
  if (touchId != m_first_touch_id && touchId != m_second_touch_id) return;
  const bool moved = m_touch_moved;
  // Timed on the touch's own times, which a slow frame between its events does not stretch; a
  // touch held longer is no tap by the time its tool finishes it.
  if (touchId == m_first_touch_id && time - m_first_touch_start > KTapSeconds) m_tap_candidate = false;
  if (offer(KTouchEnded, touchId)) {
    m_touch_default_ran = false;
  } else {
    onTouchFinish(touchId);
  }
  if (touchId == m_first_touch_id) {
    m_first_touch_id = -1;
    m_first_touch_end = time;
    // A surviving tap is matched with the previous one: a menu-handled tap forgets it; one within
    // KTapSeconds and within the finger-size window on both axes becomes a double tap unless it
    // moved; otherwise this tap is kept for a double tap or the delayed single tap. Example:
    // window 40, previous tap at (100, 200) 0.2 s earlier, now (120, 230): a double tap.
    if (m_tap_candidate) {
      const double window = std::trunc(m_ui->doUICommand(KUIDeviceMetric, KMetricFingerSize, 0));
      if (!m_touch_default_ran) {
        m_last_tap_end = 0;
      } else if (m_last_tap_end > time - KTapSeconds && std::fabs(m_first.screen.x - m_last_tap_point.x) <= window &&
                 std::fabs(m_first.screen.y - m_last_tap_point.y) <= window) {
        if (!moved) onTouchDouble();
        m_last_tap_end = 0;
      } else {
        m_last_tap_end = time;
        m_last_tap_point = m_first.screen;
      }
      m_tap_candidate = false;
    }
    return;
  }
  // A second finger lifted within KTapSeconds of the previous second-finger lift, with the default
  // handlers running, hides all controls.
  if (time - m_second_touch_end < KTapSeconds && m_touch_default_ran) hideAllControls();
  m_second_touch_id = -1;
  m_second_touch_end = time;
}

void PhotoEditorToolCommon::cancelTrackedTouches() {
  // The display's orientation correction and the entry's flip undo each other, so the stored
  // screen point goes back as it is.
  GLDisplay* display = getPhotoEditorDisplay();
  // Each cancel runs through onTouch, which frees the slot.
  if (m_first_touch_id != -1)
    onTouch(display, static_cast<int>(m_first.screen.x), static_cast<int>(m_first.screen.y), KTouchCancelled,
            m_first_touch_id, now());
  if (m_second_touch_id != -1)
    onTouch(display, static_cast<int>(m_second.screen.x), static_cast<int>(m_second.screen.y), KTouchCancelled,
            m_second_touch_id, now());
}

// True while a tap waits to become a single tap: no finger down, a tap kept and not yet delivered,
// no move, no menu ownership, and the press lasting under KTapSeconds.
bool PhotoEditorToolCommon::hasStepDueLater() const {
  return m_first_touch_id == -1 && m_second_touch_id == -1 && m_last_tap_end > 0 && !m_single_tap_delivered &&
         !m_touch_moved && !m_touch_owned_by_menu && m_last_tap_end - m_first_touch_start < KTapSeconds;
}

// Polled each frame: delivers due long presses and single taps, then says whether another frame is
// needed.
bool PhotoEditorToolCommon::needsRedraw() {
  const double time = now();
  // The menu's request is taken before any early return, so it is not left pending.
  const bool r1 = m_menu && m_menu->takeRedrawRequest(time);
  const bool r2 = m_background && m_background->needsRedraw();
  const bool r3 = hasScrollBar() && needsRedrawScrollbars();
  const bool oneTouch = m_first_touch_id != -1 && m_second_touch_id == -1;
  // The long press fires once per touch, for a single still finger not owned by the menu, after
  // KLongPressSeconds.
  if (oneTouch && !m_touch_moved && !m_long_press_delivered && !m_touch_owned_by_menu &&
      time - m_first_touch_start > KLongPressSeconds) {
    if (!offer(KTouchLongPress, m_first_touch_id)) onTouchLong();
    m_long_press_delivered = true;
  }
  // A single tap fires once KTapSeconds pass after it ended with no second tap, which would have
  // set m_last_tap_end to 0.
  if (hasStepDueLater() && time - m_last_tap_end >= KTapSeconds) {
    onTouchSingle();
    m_single_tap_delivered = true;
  }
  // Any finger down or a fade keeps frames coming.
  if (m_first_touch_id != -1 || m_second_touch_id != -1 || isFadeAnimationInProgress()) return true;
  // With no finger down the image is moved back into view; frames continue while that animation
  // runs.
  if (m_keep_image_in_view) {
    m_animating_to_visible_area = m_host->animatedMoveToVisibleArea();
    if (m_animating_to_visible_area) return true;
  }
  if (g_submenu_background_width < 0) {
    int width = 0;
    int height = 0;
    unsigned texture = getResourceManager()->getTexture(PhotoEditorResourceTextures::KSubmenuBackgroundTexture,
                                                        &width, &height, false);
    g_submenu_background_width = width;
    getResourceManager()->releaseTexture(texture);
  }
  if (m_needs_redraw) return true;
  // m_redraw_until keeps frames coming until its time passes, then returns true once more as it is
  // cleared.
  if (m_redraw_until != 0) {
    if (m_redraw_until < time) m_redraw_until = 0;
    return true;
  }
  return r1 || r2 || r3;
}

// Default start: tells the UI and marks the default as run.
void PhotoEditorToolCommon::onTouchStart(int) {
  m_ui->doUICommand(KUITouchStarted, 0, 0);
  m_touch_default_ran = true;
}

void PhotoEditorToolCommon::onTouchMove(int touchId) {
  const bool twoFingers = m_first_touch_id != -1 && m_second_touch_id != -1;
  // The pinch ratio is the new finger distance over the last, 1 when the last was 0, and the pan
  // is the midpoint's shift; the baselines then move to this event, so each move applies only its
  // own change.
  if (twoFingers && (touchId == m_first_touch_id || touchId == m_second_touch_id) && !m_drawing_in_action) {
    const float d = distance(m_first.screen, m_second.screen);
    const vect2<float> m = midpoint(m_first.screen, m_second.screen);
    moveAndScaleImageWithSticking(difference(m, m_pinch_center), m, m_pinch_distance > 0 ? d / m_pinch_distance : 1);
    m_pinch_distance = d;
    m_pinch_center = m;
    m_ui->onZoomChanged();
  } else if (touchId == m_first_touch_id) {
    if (m_drawing_in_action && !m_controls_hidden &&
        m_ui->doUICommand(KUIProgramSetting, KSettingHideMenusWhileDrawing, 0) != 0)
      hideAllControls();
    // While the magnifier shows, frames continue for one second after each move.
    if (isHintRequired()) m_redraw_until = now() + 1;
    // With the bit of value 16 set in m_active_tool, a single finger that is not drawing pans the
    // image.
    if ((m_active_tool & 16) != 0 && !m_drawing_in_action)
      m_host->moveAndScaleImage(difference(m_first.screen, m_first.prevScreen), vect2<float>{0, 0}, 1, false);
  }
  m_touch_default_ran = true;
}

// Clears the hint frame reported by correctHintPos.
void PhotoEditorToolCommon::onTouchFinish(int) {
  m_ui->doUICommand(KUIHintFrame, 0, 0);
  m_touch_default_ran = true;
}

void PhotoEditorToolCommon::onTouchDouble() {
  const float scale = m_host->getImageScale();
  // At scale 1 the image is fitted to the screen; otherwise it is scaled by 1 / scale around the
  // first finger, 0.4 at scale 2.5.
  if (scale == 1) {
    m_host->zoomToFitScreen(m_layer, true);
  } else {
    m_host->moveAndScaleImage(vect2<float>{0, 0}, m_first.screen, 1 / scale, true);
  }
  m_ui->onZoomChanged();
  m_touch_default_ran = true;
}

void PhotoEditorToolCommon::onTouchLong() {
  if (m_ui->doUICommand(KUIProgramSetting, KSettingInfoOnHold, 0) != 0) showExifInfo();
}

// onStartDrawing and onFinishDrawing fire only when the flag changes.
void PhotoEditorToolCommon::setDrawingInAction(bool drawing) {
  if (drawing == m_drawing_in_action) return;
  m_drawing_in_action = drawing;
  if (drawing) {
    onStartDrawing();
  } else {
    onFinishDrawing();
  }
}

// Applies a pinch step but holds the zoom just past each multiple of KStickyStepPercent, panning
// only, while the pinch stays in a band that widens with zoom as log2(zoom) squared over 15, about
// 2.94 percent at 100. m_sticky_zoom_percent carries the zoom the pinch would have reached.
void PhotoEditorToolCommon::moveAndScaleImageWithSticking(vect2<float> shift, vect2<float> center, float ratio) {
  const float zoom = m_host->getImageScale() * 100;
  const float band = std::pow(std::log2(zoom), 2.0f) / 15;
  // Zero means no baseline was set at touch start, so one is taken from the current zoom.
  if (m_sticky_zoom_percent == 0) {
    m_sticky_zoom_percent = zoom;
    m_sticky_zoom_step = std::floor(zoom / KStickyStepPercent);
  }
  const float virtualZoom = m_sticky_zoom_percent * ratio;
  const float n = std::floor(virtualZoom / KStickyStepPercent);
  float low, high;
  // Zooming in sticks in [25n, 25n + band] for the multiple the virtual zoom reached; a ratio of 1
  // or less sticks in [25 * step - band, 25 * step], step being the multiple at the last real
  // zoom.
  if (ratio > 1) {
    low = KStickyStepPercent * n;
    high = low + band;
  } else {
    high = KStickyStepPercent * m_sticky_zoom_step;
    low = high - band;
  }
  // Example at 100 percent: ratio 1.02 gives virtual 102, inside [100, 102.94], so only the pan
  // applies; a further 1.02 gives 104.04, outside, so the host scales by 1.02 from the real 100
  // and the baselines reset to the new zoom.
  if (virtualZoom >= low && virtualZoom <= high) {
    m_sticky_zoom_percent = virtualZoom;
    m_host->moveAndScaleImage(shift, center, 1, false);
    return;
  }
  m_host->moveAndScaleImage(shift, center, ratio, false);
  m_sticky_zoom_percent = m_host->getImageScale() * 100;
  m_sticky_zoom_step = std::floor(m_sticky_zoom_percent / KStickyStepPercent);
}
