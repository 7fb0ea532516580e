// The view tree, geometry with autoresizing, layout, coordinate conversion and hit testing.
#include "platform/ui/View.h"

#include "platform/ui/GestureRecognizer.h"

#include "algotest/algotest/algotest_assert.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// New origin and length on one axis of a subview whose superview's length changed.
void autoresizeAxis(double& origin, double& length, double oldSuper, double newSuper, bool flexibleBefore,
                    bool flexibleLength, bool flexibleAfter) {
  // Counts the flexible parts (margin before, length, margin after); with none, the subview keeps
  // its place and length.
  const int flexibleCount = int(flexibleBefore) + int(flexibleLength) + int(flexibleAfter);
  if (flexibleCount == 0) return;
  const double delta = newSuper - oldSuper;
  // The margin after is taken from the old superview length; when it is flexible it takes whatever
  // change the other two parts leave.
  const double before = origin, after = oldSuper - origin - length;
  const double flexibleTotal = (flexibleBefore ? before : 0) + (flexibleLength ? length : 0) + (flexibleAfter ? after : 0);
  // In proportion to the flexible parts' lengths; evenly when they are all empty.
  auto share = [&](bool flexible, double part) {
    if (!flexible) return 0.0;
    // Traced: old 300, new 400, origin 50, length 100, length and after margin flexible; after is
    // 150, the flexible total 250, so the length grows by 40 to 140, the origin stays and the
    // after margin takes the other 60.
    return flexibleTotal > 0 ? delta * part / flexibleTotal : delta / flexibleCount;
  };
  const double beforeChange = share(flexibleBefore, before);
  const double lengthChange = share(flexibleLength, length);
  origin += beforeChange;
  // The length never goes below 0 when the superview shrinks.
  length = std::max(0.0, length + lengthChange);
}

}  // namespace

Point Touch::locationInView(const View* view) const {
  // A null view gives the point in window coordinates.
  return view ? view->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* view) const {
  return view ? view->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

View::View(const Rect& frame) : View(frame, std::make_unique<Layer>()) {}

View::View(const Rect& frame, std::unique_ptr<Layer> layer) : m_layer(std::move(layer)) { m_layer->setFrame(frame); }

View::~View() = default;

void View::setFrame(const Rect& frame) {
  // The frame of a transformed view is its untransformed rectangle here: the transform stays and
  // turns it about the centre.
  setBounds({bounds().origin, frame.size});
  // The bounds origin is kept, so the content's scroll offset does not change with the frame.
  setCenter({frame.midX(), frame.midY()});
}

void View::setFrameAroundTransform(const Rect& frame) {
  // The shown extent of w x h is (|a| w + |c| h, |b| w + |d| h); solved for w and h. An entry left
  // a hair off 0 by rounding (a turn built from several) counts as 0.
  const auto magnitude = [](double entry) { return std::abs(entry) < 1e-12 ? 0.0 : std::abs(entry); };
  const AffineTransform& turn = transform();
  const double a = magnitude(turn.a), b = magnitude(turn.b), c = magnitude(turn.c), d = magnitude(turn.d);
  // Only transforms that map the axes onto the axes (scales, flips and quarter turns) are solved;
  // others fall back to setFrame.
  const bool keepsAxes = (b == 0 && c == 0) || (a == 0 && d == 0);
  const double determinant = a * d - b * c;
  if (!keepsAxes || determinant == 0) return setFrame(frame);
  const Size size{(d * frame.size.width - c * frame.size.height) / determinant,
                  (a * frame.size.height - b * frame.size.width) / determinant};
  setBounds({bounds().origin, size});
  setCenter({frame.midX(), frame.midY()});
}

void View::setBounds(const Rect& newBounds) {
  const Size oldSize = bounds().size;
  m_layer->setBounds(newBounds);
  animateChange(LayerProperty::BoundsSize, oldSize, newBounds.size);
  // Subviews are resized and layout is requested only when the size really changed.
  if (oldSize != newBounds.size) resizeSubviews(oldSize);
}

void View::setCenter(const Point& center) {
  const Point old = m_layer->position();
  m_layer->setPosition(center);
  animateChange(LayerProperty::Position, old, center);
}

void View::setTransform(const AffineTransform& transform) {
  const AffineTransform old = m_layer->transform();
  m_layer->setTransform(transform);
  animateChange(LayerProperty::Transform, old, transform);
}

void View::setAlpha(double alpha) {
  const double old = m_layer->opacity();
  m_layer->setOpacity(alpha);
  animateChange(LayerProperty::Opacity, old, alpha);
}

void View::setBackgroundColor(const Color& color) {
  const Color old = m_layer->backgroundColor();
  m_layer->setBackgroundColor(color);
  animateChange(LayerProperty::BackgroundColor, old, color);
}

void View::resizeSubviews(const Size& oldSize) {
  // Layout is requested even when autoresizing is off.
  setNeedsLayout();
  if (!m_autoresizesSubviews) return;
  for (auto& subview : m_subviews) subview->autoresize(oldSize, bounds().size);
}

void View::autoresize(const Size& oldSuperSize, const Size& newSuperSize) {
  const unsigned mask = m_autoresizingMask;
  if (mask == kAutoresizingNone) return;
  Size size = bounds().size;
  // Works on the untransformed frame, found from the centre and the bounds size.
  double x = center().x - size.width / 2, y = center().y - size.height / 2;
  autoresizeAxis(x, size.width, oldSuperSize.width, newSuperSize.width, mask & kAutoresizingFlexibleLeftMargin,
                 mask & kAutoresizingFlexibleWidth, mask & kAutoresizingFlexibleRightMargin);
  autoresizeAxis(y, size.height, oldSuperSize.height, newSuperSize.height, mask & kAutoresizingFlexibleTopMargin,
                 mask & kAutoresizingFlexibleHeight, mask & kAutoresizingFlexibleBottomMargin);
  setBounds({bounds().origin, size});
  setCenter({x + size.width / 2, y + size.height / 2});
}

GestureRecognizer* View::addGestureRecognizer(std::unique_ptr<GestureRecognizer> recognizer) {
  // A recogniser must not belong to another view; this view owns it, and the raw pointer stays
  // valid until it is removed.
  ALGOTEST_ASSERT(recognizer && !recognizer->m_view);
  recognizer->m_view = this;
  m_gestureRecognizers.push_back(std::move(recognizer));
  return m_gestureRecognizers.back().get();
}

std::unique_ptr<GestureRecognizer> View::removeGestureRecognizer(GestureRecognizer* recognizer) {
  auto found = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                            [&](const auto& owned) { return owned.get() == recognizer; });
  // A recogniser this view does not own gives null and changes nothing.
  if (found == m_gestureRecognizers.end()) return nullptr;
  std::unique_ptr<GestureRecognizer> removed = std::move(*found);
  m_gestureRecognizers.erase(found);
  removed->m_view = nullptr;
  return removed;
}

View* View::viewWithTag(int tag) {
  // Searches depth first, this view before its subviews, and each subview's tree in order.
  if (m_tag == tag) return this;
  for (auto& subview : m_subviews) {
    if (View* found = subview->viewWithTag(tag)) return found;
  }
  return nullptr;
}

View* View::link(std::unique_ptr<View> view, size_t index) {
  ALGOTEST_ASSERT(view && !view->m_superview);
  // An index past the end appends; the layer goes in at the same index, so the sublayers keep the
  // subviews' order.
  index = std::min(index, m_subviews.size());
  View* linked = view.get();
  linked->m_superview = this;
  m_layer->insertSublayer(linked->m_layer.get(), index);
  m_subviews.insert(m_subviews.begin() + index, std::move(view));
  linked->didMoveToSuperview();
  return linked;
}

size_t View::indexOf(const View* subview) const {
  auto found = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& view) { return view.get() == subview; });
  // The sibling must be a subview of this view.
  ALGOTEST_ASSERT(found != m_subviews.end());
  return static_cast<size_t>(found - m_subviews.begin());
}

View* View::addSubview(std::unique_ptr<View> view) { return link(std::move(view), m_subviews.size()); }

View* View::insertSubview(std::unique_ptr<View> view, size_t index) { return link(std::move(view), index); }

View* View::insertSubviewBelow(std::unique_ptr<View> view, const View* sibling) {
  return link(std::move(view), indexOf(sibling));
}

View* View::insertSubviewAbove(std::unique_ptr<View> view, const View* sibling) {
  return link(std::move(view), indexOf(sibling) + 1);
}

void View::bringSubviewToFront(const View* subview) {
  const size_t index = indexOf(subview);
  // The rotation moves the subview to the end and keeps the order of the others; its layer then
  // goes on top.
  std::rotate(m_subviews.begin() + index, m_subviews.begin() + index + 1, m_subviews.end());
  m_layer->insertSublayer(m_subviews.back()->m_layer.get(), m_subviews.size());
}

void View::sendSubviewToBack(const View* subview) {
  const size_t index = indexOf(subview);
  // Moves the subview to the front and its layer to index 0, keeping the others' order.
  std::rotate(m_subviews.begin(), m_subviews.begin() + index, m_subviews.begin() + index + 1);
  m_layer->insertSublayer(m_subviews.front()->m_layer.get(), 0);
}

std::unique_ptr<View> View::removeFromSuperview() {
  View* superview = m_superview;
  if (!superview) return nullptr;
  const size_t index = superview->indexOf(this);
  // Ownership passes to the caller; dropping the result destroys the view.
  std::unique_ptr<View> self = std::move(superview->m_subviews[index]);
  superview->m_subviews.erase(superview->m_subviews.begin() + index);
  m_layer->removeFromSuperlayer();
  m_superview = nullptr;
  didMoveToSuperview();
  return self;
}

bool View::isDescendantOf(const View* view) const {
  // Starts from the view itself, so a view counts as its own descendant.
  for (const View* v = this; v; v = v->m_superview) {
    if (v == view) return true;
  }
  return false;
}

View* View::rootView() {
  View* view = this;
  while (view->m_superview) view = view->m_superview;
  return view;
}

void View::layoutIfNeeded() {
  if (m_needsLayout) {
    // The flag is cleared before layoutSubviews, so a layout requested while laying out waits for
    // the next pass.
    m_needsLayout = false;
    if (m_layoutObserver) m_layoutObserver->viewWillLayoutSubviews();
    layoutSubviews();
    if (m_layoutObserver) m_layoutObserver->viewDidLayoutSubviews();
  }
  // Subviews are laid out after their superview, so frames the superview has just set are laid out
  // in the same pass.
  for (auto& subview : m_subviews) subview->layoutIfNeeded();
}

// The default fit is the current size.
Size View::sizeThatFits(const Size&) const { return bounds().size; }

void View::sizeToFit() {
  const Size size = bounds().size;
  const Size fitting = sizeThatFits(size);
  // Keeps the top-left corner of the current frame and takes the fitting size.
  setFrame({{center().x - size.width / 2, center().y - size.height / 2}, fitting});
}

AffineTransform View::transformToWindow() const {
  AffineTransform toWindow = m_layer->transformToSuperlayer();
  for (const View* view = m_superview; view; view = view->m_superview) {
    // Concatenated from this view up to the root, giving the full map from this view to the
    // window.
    toWindow = toWindow.concat(view->m_layer->transformToSuperlayer());
  }
  return toWindow;
}

Point View::convertPoint(const Point& point, const View* to) const {
  const Point inWindow = applyTransform(transformToWindow(), point);
  // A null view means window coordinates.
  return to ? applyTransform(to->transformToWindow().inverted(), inWindow) : inWindow;
}

Point View::convertPointFrom(const Point& point, const View* from) const {
  const Point inWindow = from ? applyTransform(from->transformToWindow(), point) : point;
  return applyTransform(transformToWindow().inverted(), inWindow);
}

bool View::pointInside(const Point& point) const { return bounds().contains(point); }

View* View::hitTest(const Point& point) {
  // Hidden views, views that ignore interaction and nearly transparent ones (alpha 0.01 or less)
  // are never hit, and neither are their subviews.
  if (isHidden() || !m_userInteractionEnabled || alpha() <= 0.01) return nullptr;
  if (!pointInside(point)) return nullptr;
  // The frontmost subview is tried first; each gets the point in its own coordinates through the
  // inverse of its transform to this view.
  for (auto subview = m_subviews.rbegin(); subview != m_subviews.rend(); ++subview) {
    const Point local = applyTransform((*subview)->m_layer->transformToSuperlayer().inverted(), point);
    if (View* hit = (*subview)->hitTest(local)) return hit;
  }
  // A point inside this view that no subview takes hits this view.
  return this;
}

void View::touchesBegan(const TouchSet& touches) {
  // The default passes touches up to the superview, so a view that does not handle them lets an
  // ancestor do so.
  if (m_superview) m_superview->touchesBegan(touches);
}

void View::touchesMoved(const TouchSet& touches) {
  if (m_superview) m_superview->touchesMoved(touches);
}

void View::touchesEnded(const TouchSet& touches) {
  if (m_superview) m_superview->touchesEnded(touches);
}

void View::touchesCancelled(const TouchSet& touches) {
  if (m_superview) m_superview->touchesCancelled(touches);
}

}  // namespace ui
