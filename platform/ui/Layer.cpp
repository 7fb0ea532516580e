// Layer geometry, look setters and the sublayer links.
#include "platform/ui/Layer.h"

#include "algotest/algotest/algotest_assert.h"

#include <algorithm>

namespace ui {

namespace {
// Layers live on the main thread only.
uint64_t g_nextLayerIdentifier = 0;
bool g_treeChanged = true;
}  // namespace

void Layer::noteTreeChanged() { g_treeChanged = true; }

bool Layer::takeTreeChanged() {
  const bool changed = g_treeChanged;
  g_treeChanged = false;
  return changed;
}

Layer::Layer() : m_identifier(++g_nextLayerIdentifier) {}

Layer::~Layer() {
  removeAllAnimations();
  if (m_superlayer) m_superlayer->unlink(this);
  for (Layer* sublayer : m_sublayers) sublayer->m_superlayer = nullptr;
}

void Layer::setBounds(const Rect& bounds) {
  if (bounds.size != m_bounds.size) m_needsDisplay = true;
  m_bounds = bounds;
  g_treeChanged = true;
}

void Layer::setPosition(const Point& position) { m_position = position, g_treeChanged = true; }
void Layer::setTransform(const AffineTransform& transform) { m_transform = transform, g_treeChanged = true; }
void Layer::setHidden(bool hidden) { m_hidden = hidden, g_treeChanged = true; }
void Layer::setOpacity(double opacity) { m_opacity = opacity, g_treeChanged = true; }
void Layer::setMasksToBounds(bool masks) { m_masksToBounds = masks, g_treeChanged = true; }
void Layer::setBackdropBlurRadius(double radius) { m_backdropBlurRadius = std::max(radius, 0.0), g_treeChanged = true; }
void Layer::setNeedsDisplay() { m_needsDisplay = true, g_treeChanged = true; }

AffineTransform Layer::transformToSuperlayer() const {
  return Presentation{m_position, m_bounds.size, m_transform, m_opacity}.transformToSuperlayer(m_bounds.origin);
}

AffineTransform Layer::Presentation::transformToSuperlayer(const Point& boundsOrigin) const {
  // Own space → centred on the anchor (the middle of the bounds) → transformed → placed.
  return AffineTransform::translation(-(boundsOrigin.x + boundsSize.width / 2), -(boundsOrigin.y + boundsSize.height / 2))
      .concat(transform)
      .concat(AffineTransform::translation(position.x, position.y));
}

Rect Layer::frame() const { return applyTransform(transformToSuperlayer(), m_bounds); }

void Layer::setFrame(const Rect& frame) {
  setBounds({m_bounds.origin, frame.size});
  setPosition({frame.midX(), frame.midY()});
}

void Layer::setBackgroundColor(const Color& color) { m_backgroundColor = color, setNeedsDisplay(); }
void Layer::setCornerRadius(double radius) { m_cornerRadius = radius, setNeedsDisplay(); }
void Layer::setBorderWidth(double width) { m_borderWidth = width, setNeedsDisplay(); }
void Layer::setBorderColor(const Color& color) { m_borderColor = color, setNeedsDisplay(); }
void Layer::setShadowColor(const Color& color) { m_shadowColor = color, setNeedsDisplay(); }
void Layer::setShadowOpacity(double opacity) { m_shadowOpacity = opacity, setNeedsDisplay(); }
void Layer::setShadowOffset(const Size& offset) { m_shadowOffset = offset, setNeedsDisplay(); }
void Layer::setShadowRadius(double radius) { m_shadowRadius = radius, setNeedsDisplay(); }
void Layer::setDrawFunction(DrawFunction draw) { m_draw = std::move(draw), setNeedsDisplay(); }

void Layer::setContentsTexture(unsigned texture, bool flipped) {
  m_contentsTexture = texture;
  m_contentsFlipped = flipped;
  g_treeChanged = true;
}

bool Layer::hasOwnContents() const {
  return m_contentsTexture != 0 || !m_backgroundColor.isClear() || m_borderWidth > 0 || m_shadowOpacity > 0 ||
         static_cast<bool>(m_draw);
}

Layer* Layer::addSublayer(std::unique_ptr<Layer> layer) {
  Layer* linked = layer.get();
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
    layer->m_superlayer->unlink(layer);
  }
  m_sublayers.insert(m_sublayers.begin() + std::min(index, m_sublayers.size()), layer);
  layer->m_superlayer = this;
  g_treeChanged = true;
}

void Layer::unlink(Layer* sublayer) {
  std::erase(m_sublayers, sublayer);
  sublayer->m_superlayer = nullptr;
  g_treeChanged = true;
}

std::unique_ptr<Layer> Layer::removeFromSuperlayer() {
  Layer* superlayer = m_superlayer;
  if (!superlayer) return nullptr;
  superlayer->unlink(this);
  auto owned = std::find_if(superlayer->m_ownedSublayers.begin(), superlayer->m_ownedSublayers.end(),
                            [&](const auto& layer) { return layer.get() == this; });
  if (owned == superlayer->m_ownedSublayers.end()) return nullptr;
  std::unique_ptr<Layer> self = std::move(*owned);
  superlayer->m_ownedSublayers.erase(owned);
  return self;
}

}  // namespace ui
