// The view: a rectangle of the screen with subviews, a layer that draws it and touch handling.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TimingCurve.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Which parts of a view stretch when its superview's bounds change size; the others keep their
// length. Several flexible parts on one axis share the change in proportion to their lengths.
enum AutoresizingMask : unsigned {
  kAutoresizingNone = 0,
  kAutoresizingFlexibleLeftMargin = 1 << 0,
  kAutoresizingFlexibleWidth = 1 << 1,
  kAutoresizingFlexibleRightMargin = 1 << 2,
  kAutoresizingFlexibleTopMargin = 1 << 3,
  kAutoresizingFlexibleHeight = 1 << 4,
  kAutoresizingFlexibleBottomMargin = 1 << 5,
};

// Options of an animation block; the curve is a two-bit field.
enum AnimationOptions : unsigned {
  kAnimationOptionBeginFromCurrentState = 1 << 2,
  kAnimationOptionCurveEaseInOut = 0 << 16,
  kAnimationOptionCurveEaseIn = 1 << 16,
  kAnimationOptionCurveEaseOut = 2 << 16,
  kAnimationOptionCurveLinear = 3 << 16,
  // Transitions, a three-bit field.
  kAnimationOptionTransitionNone = 0 << 20,
  kAnimationOptionTransitionFlipFromLeft = 1 << 20,
  kAnimationOptionTransitionFlipFromRight = 2 << 20,
  kAnimationOptionTransitionCurlUp = 3 << 20,
  kAnimationOptionTransitionCurlDown = 4 << 20,
  kAnimationOptionTransitionCrossDissolve = 5 << 20,
  kAnimationOptionTransitionFlipFromTop = 6 << 20,
  kAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

// Told around a view's own layout pass (a view controller watching its view).
class ViewLayoutObserver {
 public:
  virtual ~ViewLayoutObserver() = default;
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
};

// A view owns its subviews (added as unique pointers, handed back on removal) and its layer,
// which is linked under the superview's layer in the same order. Geometry lives in the layer:
// the frame is where the view sits in its superview, the bounds its own coordinates, the centre
// the frame's middle, about which the transform turns and scales it. Views live on the main
// thread.
class View {
 public:
  explicit View(const Rect& frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  Layer& layer() { return *m_layer; }
  const Layer& layer() const { return *m_layer; }

  Rect frame() const { return m_layer->frame(); }
  void setFrame(const Rect& frame);
  // Places a transformed view so that it covers frame as it is shown: the centre at the frame's
  // middle, the bounds of the size that the transform turns into the frame's size (a quarter turn
  // exchanges the sides). For transforms that keep the axes (quarter turns, flips, scales); under
  // any other, and untransformed, the same as setFrame.
  void setFrameAroundTransform(const Rect& frame);
  const Rect& bounds() const { return m_layer->bounds(); }
  void setBounds(const Rect& bounds);
  Point center() const { return m_layer->position(); }
  void setCenter(const Point& center);
  const AffineTransform& transform() const { return m_layer->transform(); }
  void setTransform(const AffineTransform& transform);

  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  // This view or the first view below it (depth first, in subview order) with the tag.
  View* viewWithTag(int tag);

  bool isHidden() const { return m_layer->isHidden(); }
  void setHidden(bool hidden) { m_layer->setHidden(hidden); }
  double alpha() const { return m_layer->opacity(); }
  void setAlpha(double alpha);
  const Color& backgroundColor() const { return m_layer->backgroundColor(); }
  // Animatable.
  void setBackgroundColor(const Color& color);
  bool clipsToBounds() const { return m_layer->masksToBounds(); }
  void setClipsToBounds(bool clips) { m_layer->setMasksToBounds(clips); }
  bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
  void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
  bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
  void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }

  unsigned autoresizingMask() const { return m_autoresizingMask; }
  void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
  bool autoresizesSubviews() const { return m_autoresizesSubviews; }
  void setAutoresizesSubviews(bool autoresizes) { m_autoresizesSubviews = autoresizes; }

  // The tree. Subviews are listed back to front.
  View* superview() const { return m_superview; }
  const std::vector<std::unique_ptr<View>>& subviews() const { return m_subviews; }
  View* addSubview(std::unique_ptr<View> view);
  // At index (clamped to the subview count).
  View* insertSubview(std::unique_ptr<View> view, size_t index);
  // Just below, or just above, a sibling already among the subviews.
  View* insertSubviewBelow(std::unique_ptr<View> view, const View* sibling);
  View* insertSubviewAbove(std::unique_ptr<View> view, const View* sibling);
  void bringSubviewToFront(const View* subview);
  void sendSubviewToBack(const View* subview);
  // Unlinks this view from its superview and hands it to the caller (null without a superview).
  std::unique_ptr<View> removeFromSuperview();
  bool isDescendantOf(const View* view) const;
  // The outermost superview.
  View* rootView();

  // Layout: a view marked as needing layout lays out its subviews before the next drawing.
  void setNeedsLayout() { m_needsLayout = true; }
  bool needsLayout() const { return m_needsLayout; }
  // Lays out this view if marked, then its subviews, top down.
  void layoutIfNeeded();
  virtual void layoutSubviews() {}
  // The size the view would like within size; the current size by default.
  virtual Size sizeThatFits(const Size& size) const;
  // Resizes to sizeThatFits(current size), keeping the frame's top left corner.
  void sizeToFit();
  void setNeedsDisplay() { m_layer->setNeedsDisplay(); }

  // Coordinates between views of one tree (null: the root's superlayer space, the window's).
  Point convertPoint(const Point& point, const View* to) const;
  Point convertPointFrom(const Point& point, const View* from) const;
  AffineTransform transformToWindow() const;

  // The deepest visible, interactive view containing the point (in this view's coordinates),
  // the topmost sibling first; null when the point is outside or the view takes no touches.
  virtual View* hitTest(const Point& point);
  virtual bool pointInside(const Point& point) const;

  // Touch phases of the touches that began in this view. By default a view passes them to its
  // superview, as the next responder.
  virtual void touchesBegan(const TouchSet& touches);
  virtual void touchesMoved(const TouchSet& touches);
  virtual void touchesEnded(const TouchSet& touches);
  virtual void touchesCancelled(const TouchSet& touches);

  // A key command offered to the view (routeKeyCommand): true when it acted on it, as one of its
  // buttons would. Nothing by default.
  virtual bool performKeyCommand(KeyCommand /*command*/) { return false; }

  // Animation blocks: the frame, bounds, centre, transform and alpha set inside animations()
  // take their new values at once and are shown moving there over the duration, after the
  // delay, on the main run loop's clock. The completion always runs, on a later pass: finished
  // is false when an animation was replaced or its view destroyed first, true when nothing moved.
  // Without kAnimationOptionBeginFromCurrentState a property already animating starts from its
  // target, else from where it is shown.
  static void animate(double duration, const std::function<void()>& animations,
                      std::function<void(bool finished)> completion = {});
  static void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                      std::function<void(bool finished)> completion = {});
  static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                unsigned options, const std::function<void()>& animations,
                                std::function<void(bool finished)> completion = {});
  // A transition of the view: changes() (not animated) take effect at once while the view turns
  // edge-on and back about its centre (the flips: about the vertical axis from left or right,
  // the horizontal one from top or bottom) or fades in from transparent (cross dissolve and the
  // curls), over the duration. The other option bits (curve, repeat) are not used. The
  // completion runs as an animation block's does.
  static void transition(View& view, double duration, unsigned options, const std::function<void()>& changes,
                         std::function<void(bool finished)> completion = {});
  // Inside an animation block, changes made by calls inside block are not animated.
  static void performWithoutAnimation(const std::function<void()>& block);

  // Gesture recognisers watching the touches that begin in this view or below; the view owns them.
  GestureRecognizer* addGestureRecognizer(std::unique_ptr<GestureRecognizer> recognizer);
  std::unique_ptr<GestureRecognizer> removeGestureRecognizer(GestureRecognizer* recognizer);
  const std::vector<std::unique_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

  // Asked, for each view above the one a moving touch began in (nearest first), whether it takes
  // the touch over (a scroll view starting to drag). The view the touch began in then gets a
  // cancel, and this view the touch from its next phase, starting with a began.
  virtual bool takesOverTouch(const Touch& /*touch*/) { return false; }

  // Called after the view entered or left a superview.
  virtual void didMoveToSuperview() {}

  // The observer told around this view's layout passes (null: none); not owned.
  void setLayoutObserver(ViewLayoutObserver* observer) { m_layoutObserver = observer; }

  // Expires when the view is destroyed: holders of a plain pointer (a touch in progress) check
  // it before using the pointer.
  std::weak_ptr<const void> lifetime() const { return m_lifetime; }

 protected:
  // For views whose layer draws something of its own.
  View(const Rect& frame, std::unique_ptr<Layer> layer);

 private:
  static void runAnimationBlock(double duration, double delay, unsigned options, const TimingCurve& curve,
                                const std::function<void()>& animations, std::function<void(bool)> completion);
  // Animates the property from its old value when an animation block is open.
  void animateChange(LayerProperty property, const AnimatedValue& from, const AnimatedValue& to);
  void resizeSubviews(const Size& oldSize);
  void autoresize(const Size& oldSuperSize, const Size& newSuperSize);
  View* link(std::unique_ptr<View> view, size_t index);
  size_t indexOf(const View* subview) const;

  std::unique_ptr<Layer> m_layer;
  View* m_superview = nullptr;
  std::vector<std::unique_ptr<View>> m_subviews;
  std::vector<std::unique_ptr<GestureRecognizer>> m_gestureRecognizers;
  int m_tag = 0;
  bool m_userInteractionEnabled = true;
  bool m_multipleTouchEnabled = false;
  unsigned m_autoresizingMask = kAutoresizingNone;
  bool m_autoresizesSubviews = true;
  bool m_needsLayout = true;
  ViewLayoutObserver* m_layoutObserver = nullptr;
  std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
};

}  // namespace ui
