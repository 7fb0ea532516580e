// Layer geometry, look setters and the sublayer links.
#include "platform/ui/Layer.h"

#include "platform/RunLoop.h"

#include "algotest/algotest/algotest_assert.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// Layers live on the main thread only.
uint64_t g_nextLayerIdentifier = 0;
// Grows with every markChanged call on any layer and only increases, so two equal readings mean
// nothing changed in between.
uint64_t g_changeCount = 0;
std::vector<uint64_t> g_destroyedIdentifiers;

void assertMainThread() {
#ifndef NDEBUG
  // Passes while no main run loop exists, so layers made before or after it are not checked.
  ALGOTEST_ASSERT(!platform::RunLoop::hasMain() || platform::RunLoop::isMainThread());
#endif
}

// Assigns and tells whether the value changed.
template <typename T>
bool assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void Layer::markChanged(unsigned changes) {
  assertMainThread();
  m_changes |= changes;
  // Counted even when the bits are already set, so every change after a reading moves the count.
  ++g_changeCount;
}

uint64_t Layer::changeCount() { return g_changeCount; }

// Swaps in an empty list, so each identifier is handed out once.
std::vector<uint64_t> Layer::takeDestroyedIdentifiers() { return std::exchange(g_destroyedIdentifiers, {}); }

Layer::Layer() : m_identifier(++g_nextLayerIdentifier) { assertMainThread(); }

Layer::~Layer() {
  removeAllAnimations();
  if (m_superlayer) m_superlayer->unlink(this);
  // Clearing each sublayer's link covers owned ones too: they are destroyed after this body with
  // m_ownedSublayers and so do not unlink themselves from this layer.
  for (Layer* sublayer : m_sublayers) sublayer->m_superlayer = nullptr;
  g_destroyedIdentifiers.push_back(m_identifier);
}

void Layer::setBounds(const Rect& bounds) {
  if (bounds == m_bounds) return;
  unsigned changes = kLayerChangeGeometry;
  // Only a size change makes the backing image stale; moving the bounds' origin changes geometry
  // without a redraw.
  if (bounds.size != m_bounds.size) m_needsDisplay = true, changes |= kLayerChangeContent;
  m_bounds = bounds;
  markChanged(changes);
}

void Layer::setPosition(const Point& position) {
  if (assign(m_position, position)) markChanged(kLayerChangeGeometry);
}
void Layer::setTransform(const AffineTransform& transform) {
  if (assign(m_transform, transform)) markChanged(kLayerChangeTransform);
}
void Layer::setHidden(bool hidden) {
  if (assign(m_hidden, hidden)) markChanged(kLayerChangeOpacity);
}
void Layer::setOpacity(double opacity) {
  if (assign(m_opacity, opacity)) markChanged(kLayerChangeOpacity);
}
void Layer::setMasksToBounds(bool masks) {
  if (assign(m_masksToBounds, masks)) markChanged(kLayerChangeGeometry | kLayerChangeContent);
}
void Layer::setBackdropBlurRadius(double radius) {
  // Negative radii are stored as 0, so setting -2 over 0 marks nothing.
  if (assign(m_backdropBlurRadius, std::max(radius, 0.0))) markChanged(kLayerChangeContent);
}
void Layer::setNeedsDisplay() {
  m_needsDisplay = true;
  markChanged(kLayerChangeContent);
}

AffineTransform Layer::transformToSuperlayer() const {
  return Presentation{m_position, m_bounds.size, m_transform, m_opacity}.transformToSuperlayer(m_bounds.origin);
}

// Example: bounds origin (0,0), size 100x50, identity transform, position (200,100): the point
// (0,0) goes to (-50,-25), then to (150,75).
AffineTransform Layer::Presentation::transformToSuperlayer(const Point& boundsOrigin) const {
  // Own space → centred on the anchor (the middle of the bounds) → transformed → placed.
  return AffineTransform::translation(-(boundsOrigin.x + boundsSize.width / 2), -(boundsOrigin.y + boundsSize.height / 2))
      .concat(transform)
      .concat(AffineTransform::translation(position.x, position.y));
}

Rect Layer::frame() const { return applyTransform(transformToSuperlayer(), m_bounds); }

// Keeps the bounds origin and the transform; with a rotation or scale, frame() afterwards differs
// from the frame given.
void Layer::setFrame(const Rect& frame) {
  setBounds({m_bounds.origin, frame.size});
  setPosition({frame.midX(), frame.midY()});
}

void Layer::setBackgroundColor(const Color& color) {
  if (!assign(m_backgroundColor, color)) return;
  // While an animation runs, the shown colour follows it (prepareToComposite).
  const bool animated = std::any_of(m_animations.begin(), m_animations.end(),
                                    [](const LayerAnimation& a) { return a.property == LayerProperty::BackgroundColor; });
  // The model value changes either way and the layer redraws; only the shown colour waits for the
  // animation.
  if (!animated) m_shownBackgroundColor = color;
  setNeedsDisplay();
}
void Layer::setCornerRadius(double radius) {
  if (assign(m_cornerRadius, radius)) setNeedsDisplay();
}
void Layer::setBorderWidth(double width) {
  if (assign(m_borderWidth, width)) setNeedsDisplay();
}
void Layer::setBorderColor(const Color& color) {
  if (assign(m_borderColor, color)) setNeedsDisplay();
}
void Layer::setShadowColor(const Color& color) {
  if (assign(m_shadowColor, color)) setNeedsDisplay();
}
void Layer::setShadowOpacity(double opacity) {
  if (assign(m_shadowOpacity, opacity)) setNeedsDisplay();
}
void Layer::setShadowOffset(const Size& offset) {
  if (assign(m_shadowOffset, offset)) setNeedsDisplay();
}
void Layer::setShadowRadius(double radius) {
  if (assign(m_shadowRadius, radius)) setNeedsDisplay();
}
// Always marks the layer for display, even for an equal function, since functions cannot be
// compared.
void Layer::setDrawFunction(DrawFunction draw) { m_draw = std::move(draw), setNeedsDisplay(); }
void Layer::setContentsPicture(PictureFunction picture) { m_contentsPicture = std::move(picture), setNeedsDisplay(); }

void Layer::setContentsTexture(unsigned texture, bool flipped) {
  m_contentsTexture = texture;
  m_contentsFlipped = flipped;
  // Marks content without setting needsDisplay: the texture, not the backing image, holds the new
  // frame.
  markChanged(kLayerChangeContent);
}

bool Layer::hasOwnContents() const {
  // Both background colours count, so a layer whose model colour is clear still draws while an
  // animation shows a colour.
  return m_contentsTexture != 0 || !m_backgroundColor.isClear() || !m_shownBackgroundColor.isClear() || m_borderWidth > 0 ||
         m_shadowOpacity > 0 || static_cast<bool>(m_draw);
}

// A border or corner radius keeps this true; a draw function, a texture or any shadow room makes
// it false.
bool Layer::isColourOnly() const { return !m_draw && m_contentsTexture == 0 && shadowInset() == 0; }

Layer* Layer::addSublayer(std::unique_ptr<Layer> layer) {
  Layer* linked = layer.get();
  // The layer ends up in both lists: linked on top and owned in m_ownedSublayers.
  insertSublayer(linked, m_sublayers.size());
  m_ownedSublayers.push_back(std::move(layer));
  return linked;
}

void Layer::insertSublayer(Layer* layer, size_t index) {
  ALGOTEST_ASSERT(layer && layer != this);
  if (layer->m_superlayer) {
    // Moving within or between superlayers keeps ownership where it was only for linked layers.
    ALGOTEST_ASSERT(layer->m_superlayer == this || !layer->m_superlayer->m_ownedSublayers.size() ||
                    std::none_of(layer->m_superlayer->m_ownedSublayers.begin(), layer->m_superlayer->m_ownedSublayers.end(),
                                 [&](const auto& owned) { return owned.get() == layer; }));
    // Unlinking first keeps the layer in a single sublayer list; the index is then clamped against
    // this list, which may just have shrunk.
    layer->m_superlayer->unlink(layer);
  }
  m_sublayers.insert(m_sublayers.begin() + std::min(index, m_sublayers.size()), layer);
  layer->m_superlayer = this;
  // Order is marked on the moved layer, so the area it covers is recomposited.
  layer->markChanged(kLayerChangeOrder);
}

void Layer::unlink(Layer* sublayer) {
  std::erase(m_sublayers, sublayer);
  sublayer->m_superlayer = nullptr;
  sublayer->markChanged(kLayerChangeOrder);
}

std::unique_ptr<Layer> Layer::removeFromSuperlayer() {
  Layer* superlayer = m_superlayer;
  if (!superlayer) return nullptr;
  superlayer->unlink(this);
  // Unlinked before the ownership search, so a layer that is only linked comes back as null yet is
  // still detached.
  auto owned = std::find_if(superlayer->m_ownedSublayers.begin(), superlayer->m_ownedSublayers.end(),
                            [&](const auto& layer) { return layer.get() == this; });
  if (owned == superlayer->m_ownedSublayers.end()) return nullptr;
  std::unique_ptr<Layer> self = std::move(*owned);
  superlayer->m_ownedSublayers.erase(owned);
  return self;
}

}  // namespace ui
