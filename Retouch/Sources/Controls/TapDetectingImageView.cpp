// The marking view: painting with the three tools, the lasso's wait at the edge, and the taps.
#include "Retouch/Sources/Controls/TapDetectingImageView.h"

#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Touch.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The marks are opaque red.
void setMarkingRed(cairo_t* cr) { cairo_set_source_rgba(cr, 1, 0, 0, 1); }

// Point halfway between the two touches, used as the two-finger tap location.
ui::Point midpointOfTaps(const ui::Point& a, const ui::Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

// With no blank image the overlay starts without an image, and DrawLineToPoint then starts from an
// empty context.
TapDetectingImageView::TapDetectingImageView(ui::ImagePtr image, ui::ImagePtr originalImage)
    : TapDetectingImageView(std::move(image), nullptr, std::move(originalImage)) {}

// The overlay is a subview sized to frame() and drawn at KOverlayAlpha over the picture.
TapDetectingImageView::TapDetectingImageView(ui::ImagePtr image, ui::ImagePtr blankImage, ui::ImagePtr originalImage)
    : ui::ImageView(std::move(image)), m_originalImage(std::move(originalImage)) {
  auto overlay = std::make_unique<ui::ImageView>(frame());
  overlay->setImage(std::move(blankImage));
  overlay->setAlpha(KOverlayAlpha);
  m_blankImgView = static_cast<ui::ImageView*>(addSubview(std::move(overlay)));
  setUserInteractionEnabled(true);
  setMultipleTouchEnabled(true);
  // The painted box starts at the far corner so that the first segment's minimum replaces it.
  m_startPointX = static_cast<float>(bounds().size.width);
  m_startPointY = static_cast<float>(bounds().size.height);
}

// Both timer callbacks hold this view, so they are invalidated before it goes.
TapDetectingImageView::~TapDetectingImageView() {
  cancelTimer(m_singleTapTimer);
  cancelTimer(m_lassoTimer);
}

void TapDetectingImageView::cancelTimer(std::shared_ptr<platform::Timer>& timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

// Screen width divided by the zoom scale, floored at KLassoMinimumWidth, so the line gets thinner
// in image points as the scale grows.
double TapDetectingImageView::lassoLineWidth(float scale) {
  return std::max(KLassoMinimumWidth, KLassoScreenWidth / scale);
}

// At scale 1 or more the dash is KLassoDash; at scale 0.5 it doubles. It is never shorter than
// KLassoDash.
double TapDetectingImageView::lassoDashLength(float scale) { return std::max(KLassoDash, KLassoDash / scale); }

void TapDetectingImageView::setLassoLine(cairo_t* cr) const {
  const double dash[] = {lassoDashLength(m_scale), lassoDashLength(m_scale)};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, lassoLineWidth(m_scale));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setMarkingRed(cr);
}

// The whole overlay is redrawn into a fresh scale-1 context for each segment, and the segment runs
// from m_lastPoint; callers move m_lastPoint themselves. If no context can be made, the segment is
// dropped.
void TapDetectingImageView::DrawLineToPoint(const ui::Point& point) {
  const ui::Size overlaySize = m_blankImgView->frame().size;
  std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create(overlaySize, 1);
  if (!context) return;
  cairo_t* cr = context->cairo();
  if (const ui::ImagePtr& overlay = m_blankImgView->image()) overlay->drawInRect(cr, {{0, 0}, overlaySize});
  paintSegment(cr, m_lastPoint, point);
  m_blankImgView->setImage(context->image());
}

// The brush and the lasso stroke a line and widen the painted box. The lasso also extends m_path.
// The eraser returns before widenPaintedBox, so erasing never grows the box.
void TapDetectingImageView::paintSegment(cairo_t* cr, const ui::Point& from, const ui::Point& to) {
  switch (m_selectedTool) {
    case KBrush:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, m_selectedToolRadius);
      setMarkingRed(cr);
      break;
    case KLasso:
      setLassoLine(cr);
      if (m_path) m_path->lineTo(to);
      break;
    case KEraser:
      eraseSegment(cr, from, to);
      return;
    default:
      return;
  }
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
  cairo_stroke(cr);
  widenPaintedBox(from, to);
}

// Radius 10, from (50,60) to (70,40): margin 5, so the box grows to at least x 45..75 and y
// 35..65.
void TapDetectingImageView::widenPaintedBox(const ui::Point& from, const ui::Point& to) {
  const float margin = m_selectedToolRadius / 2.0f;
  m_startPointX = std::min(m_startPointX, static_cast<float>(std::min(from.x, to.x)) - margin);
  m_endPointX = std::max(m_endPointX, static_cast<float>(std::max(from.x, to.x)) + margin);
  m_startPointY = std::min(m_startPointY, static_cast<float>(std::min(from.y, to.y)) - margin);
  m_endPointY = std::max(m_endPointY, static_cast<float>(std::max(from.y, to.y)) + margin);
}

// From (10,10) to (13,11): dx 3 and dy 1, so squares go at x 10, 11, 12, each with y 10, since 1/3
// and 2/3 are cut to 0. A segment with both deltas zero clears nothing.
void TapDetectingImageView::eraseSegment(cairo_t* cr, const ui::Point& from, const ui::Point& to) const {
  // Whole points, cut toward zero; one square per step along the longer direction, the end
  // point itself left for the next segment.
  const int fromX = static_cast<int>(from.x), fromY = static_cast<int>(from.y);
  const int dx = static_cast<int>(to.x) - fromX, dy = static_cast<int>(to.y) - fromY;
  const int side = m_selectedToolRadius;
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  auto clearSquare = [&](int x, int y) {
    cairo_rectangle(cr, x - side / 2, y - side / 2, side, side);
    cairo_fill(cr);
  };
  if (std::abs(dy) > std::abs(dx)) {
    for (int y = fromY; y != fromY + dy; y += Sign(dy)) clearSquare(fromX + (y - fromY) * dx / dy, y);
  } else if (dx != 0) {
    for (int x = fromX; x != fromX + dx; x += Sign(dx)) clearSquare(x, fromY + (x - fromX) * dy / dx);
  }
}

// Any new touch cancels a pending single tap, so the second touch of a double tap keeps the
// single-tap handler from running.
void TapDetectingImageView::touchesBegan(const ui::TouchSet& touches) {
  cancelTimer(m_singleTapTimer);
  for (const ui::Touch* touch : touches) m_touchesOnView.insert(touch->identifier);
  // Once set, these flags stay set until every finger has lifted; more than two fingers rule out a
  // two-finger tap.
  if (m_touchesOnView.size() > 1) m_multipleTouches = true;
  if (m_touchesOnView.size() > 2) m_twoFingerTapIsPossible = false;
  // Only a lone finger, with no second finger down since the last lift, starts marking.
  if (m_touchesOnView.size() != 1 || m_multipleTouches) return;

  const ui::Point location = touches.front()->locationInView(this);
  m_mouseSwiped = false;
  m_lastPoint = location;
  if (m_selectedTool != KLasso) return;
  if (m_isNearToTheEdge) {
    // The finger came back: the outline carries on from the point outside the edge.
    m_touchBegan = true;
    m_isNearToTheEdge = false;
    // m_correctXY set means the stroke left across a left or right edge, so x is replaced;
    // otherwise y is.
    if (m_correctXY) {
      m_lastPoint.x = m_correctX;
    } else {
      m_lastPoint.y = m_correctY;
    }
    // The segment has zero length, but the lasso adds the point to m_path, so the outline goes on
    // from outside the edge.
    DrawLineToPoint(m_lastPoint);
  } else {
    // A fresh outline starts at the touch.
    m_firstPoint = location;
    m_path.emplace();
    m_path->moveTo(location);
  }
}

// Each move paints from the previous point to this one, then becomes the previous point.
void TapDetectingImageView::touchesMoved(const ui::TouchSet& touches) {
  if (m_touchesOnView.size() != 1 || m_multipleTouches) return;
  m_mouseSwiped = true;
  const ui::Point location = touches.front()->locationInView(this);
  DrawLineToPoint(location);
  m_lastPoint = location;
}

// A touch that never moved saves no step. For the brush the zero-length segment leaves a round dot
// at the end; for the eraser it clears nothing.
void TapDetectingImageView::touchesEnded(const ui::TouchSet& touches) {
  const ui::Point location = touches.front()->locationInView(this);
  if (m_mouseSwiped && !m_multipleTouches) {
    m_timeTouchesEnded = platform::RunLoop::main().now();
    if (m_selectedTool == KLasso) {
      endLassoStroke(location);
    } else {
      DrawLineToPoint(m_lastPoint);
      saveStep();
    }
  }
  reportTaps(touches);
}

// Cancelled touches save no step and report no taps; only the tracking state is reset.
void TapDetectingImageView::touchesCancelled(const ui::TouchSet& touches) {
  for (const ui::Touch* touch : touches) m_touchesOnView.erase(touch->identifier);
  m_twoFingerTapIsPossible = true;
  m_multipleTouches = false;
  m_timeTouchesEnded = platform::RunLoop::main().now();
}

// The band is KEdgeBand in screen points turned into image points and cut to an int. Edges are
// checked left, right, top, bottom, and the first match wins, so a corner counts as a side. With
// band 20, a lift at x 15 draws out to x -5 and records m_correctX = -5. A lift away from every
// edge closes the lasso.
void TapDetectingImageView::endLassoStroke(const ui::Point& location) {
  const int band = static_cast<int>(KEdgeBand / m_scale);
  const ui::Size picture = image() ? image()->size() : bounds().size;
  std::optional<ui::Point> outside;
  if (location.x <= band) {
    outside = ui::Point{location.x - band, location.y};
    m_correctX = static_cast<float>(outside->x);
    m_correctXY = true;
  } else if (location.x >= picture.width - band) {
    outside = ui::Point{location.x + band, location.y};
    m_correctX = static_cast<float>(outside->x);
    m_correctXY = true;
  } else if (location.y <= band) {
    outside = ui::Point{location.x, location.y - band};
    m_correctY = static_cast<float>(outside->y);
    m_correctXY = false;
  } else if (location.y >= picture.height - band) {
    outside = ui::Point{location.x, location.y + band};
    m_correctY = static_cast<float>(outside->y);
    m_correctXY = false;
  }
  if (!outside) {
    closeLasso();
    return;
  }
  DrawLineToPoint(*outside);
  m_isNearToTheEdge = true;
  m_clearLassoLineHappened = false;
  m_touchBegan = false;
  cancelTimer(m_lassoTimer);
  // The callback drops its own pointer first, so the timer is no longer held when
  // clearLassoLineAfterDelay runs.
  m_lassoTimer = platform::RunLoop::main().scheduleTimer(KLassoWaitDelay, false, [this](platform::Timer&) {
    m_lassoTimer.reset();
    clearLassoLineAfterDelay();
  });
}

// The outline is filled and then stroked solid, with the dash cleared; fill_preserve keeps the
// path for the stroke. The path is then dropped and the result saved as a step.
void TapDetectingImageView::closeLasso() {
  DrawLineToPoint(m_lastPoint);
  const ui::Size overlaySize = m_blankImgView->frame().size;
  if (std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create(overlaySize, 1)) {
    cairo_t* cr = context->cairo();
    if (const ui::ImagePtr& overlay = m_blankImgView->image()) overlay->drawInRect(cr, {{0, 0}, overlaySize});
    if (m_path) m_path->addToContext(cr);
    setLassoLine(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    m_blankImgView->setImage(context->image());
  }
  m_path.reset();
  saveStep();
}

// A step counts as registered when its "blank" file name is in m_tempFiles.
bool TapDetectingImageView::stepIsRegistered(int32_t step) const {
  return std::find(m_tempFiles.begin(), m_tempFiles.end(), stepFileName("blank", step)) != m_tempFiles.end();
}

// With m_numberOfFile 3 and steps 4 and 5 registered after undos, the original, main and blank
// files of 4 and 5 are removed, the count becomes 4 and the blank image is saved. The loop stops
// at the first unregistered step.
void TapDetectingImageView::saveStep() {
  m_changesWere = true;
  // A new step replaces every step after the current one (the redo tail).
  for (int32_t step = m_numberOfFile + 1; stepIsRegistered(step); ++step) {
    for (const char* kind : {"original", "main", "blank"}) {
      const std::string name = stepFileName(kind, step);
      RemoveFile(name);
      std::erase(m_tempFiles, name);
    }
  }
  ++m_numberOfFile;
  saveBlankImage();
  if (m_delegate) {
    m_delegate->setUndoEnabled(true);
    m_delegate->setRedoEnabled(false);
  }
}

// allTouchesEnded is true when every tracked finger is among those ending now.
void TapDetectingImageView::reportTaps(const ui::TouchSet& touches) {
  const bool allTouchesEnded = std::all_of(m_touchesOnView.begin(), m_touchesOnView.end(), [&](int identifier) {
    return std::any_of(touches.begin(), touches.end(), [&](const ui::Touch* t) { return t->identifier == identifier; });
  });
  if (!m_multipleTouches) {
    const ui::Touch& touch = *touches.front();
    m_tapLocation = touch.locationInView(this);
    m_touchBegan = false;
    // A one-finger tap without a swipe waits KSingleTapDelay before it is reported; a second tap
    // cancels it in touchesBegan and arrives here with tapCount 2.
    if (touch.tapCount == 1 && !m_mouseSwiped) {
      cancelTimer(m_singleTapTimer);
      m_singleTapTimer = platform::RunLoop::main().scheduleTimer(KSingleTapDelay, false, [this](platform::Timer&) {
        m_singleTapTimer.reset();
        handleSingleTap();
      });
    } else if (touch.tapCount == 2) {
      handleDoubleTap();
    }
  } else if (m_twoFingerTapIsPossible) {
    // Both fingers lift together with one tap each: the location is their midpoint.
    if (touches.size() == 2 && allTouchesEnded) {
      if (touches[0]->tapCount == 1 && touches[1]->tapCount == 1) {
        m_tapLocation = midpointOfTaps(touches[0]->locationInView(this), touches[1]->locationInView(this));
        handleTwoFingerTap();
      }
    } else if (touches.size() == 1 && !allTouchesEnded) {
      if (touches.front()->tapCount == 1) {
        m_tapLocation = touches.front()->locationInView(this);
      } else {
        m_twoFingerTapIsPossible = false;
      }
    } else if (touches.size() == 1 && allTouchesEnded && touches.front()->tapCount == 1) {
      m_tapLocation = midpointOfTaps(m_tapLocation, touches.front()->locationInView(this));
      handleTwoFingerTap();
    }
  }
  for (const ui::Touch* touch : touches) m_touchesOnView.erase(touch->identifier);
  // Only when the last finger lifts do the two-finger and multi-touch states reset.
  if (allTouchesEnded) {
    m_twoFingerTapIsPossible = true;
    m_multipleTouches = false;
  }
}

void TapDetectingImageView::handleSingleTap() {
  if (m_delegate) m_delegate->tapDetectingImageViewGotSingleTapAtPoint(*this, m_tapLocation);
}

void TapDetectingImageView::handleDoubleTap() {
  if (m_delegate) m_delegate->tapDetectingImageViewGotDoubleTapAtPoint(*this, m_tapLocation);
}

void TapDetectingImageView::handleTwoFingerTap() {
  if (m_delegate) m_delegate->tapDetectingImageViewGotTwoFingerTapAtPoint(*this, m_tapLocation);
}
