// The layer array of the editor: owned layers in a list with the canvas geometry.
#include "OpenGL/PhotoEditor/PhotoEditorLayerArrayImpl.h"

#include "Sessions/SerializeValue.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <cstdlib>

PhotoEditorLayerArray* PhotoEditorLayerArray::createLayerArray() { return new PhotoEditorLayerArrayImpl; }

// Deleting the array also runs destroyAll on each layer through clear.
PhotoEditorLayerArrayImpl::~PhotoEditorLayerArrayImpl() { clear(); }

const std::string& PhotoEditorLayerArrayImpl::staticTypeName() {
  static const std::string name = "PhotoEditorLayerArrayImpl";
  return name;
}

void PhotoEditorLayerArrayImpl::serialize(SessionStorage* storage) {
  // The scalars come before the layers, so on load the current index is read before any layer
  // exists and is checked only after they are appended.
  serializeValue(storage, "current_layer", m_current_layer);
  serializeValue(storage, "canvas_width", m_canvas_width);
  serializeValue(storage, "canvas_height", m_canvas_height);
  serializeValue(storage, "canvas_dpi", m_canvas_dpi);
  // When saving, the vector holds raw pointers that m_layers still owns; when loading, it receives
  // new layers that the array then takes over.
  std::vector<PhotoEditorLayer*> layers;
  if (!storage->isLoading())
    for (auto& layer : m_layers) layers.push_back(layer.get());
  serializeValue(storage, "layers", layers);
  if (!storage->isLoading()) return;
  // Null entries are skipped, and loaded layers are appended after any already in the array.
  for (PhotoEditorLayer* layer : layers)
    if (layer) m_layers.emplace_back(layer);
  const int stored = m_current_layer;
  // E.g. a stored 5 with 3 layers becomes 2 and is logged; with no layers it becomes 0.
  keepCurrentLayerInRange();
  if (m_current_layer != stored)
    algotest::logError(__FILE__, __LINE__, "serialize", "LAYERS: stored current layer %d is outside [0,%u); using %d",
                       stored, static_cast<unsigned>(m_layers.size()), m_current_layer);
}

void PhotoEditorLayerArrayImpl::keepCurrentLayerInRange() {
  m_current_layer = std::clamp(m_current_layer, 0, std::max(0, getNumLayers() - 1));
}

void PhotoEditorLayerArrayImpl::clear() {
  for (std::unique_ptr<PhotoEditorLayer>& layer : m_layers) {
    // Each layer drops its textures and undo-file references before it is deleted; the empty
    // pointers left by reset are removed by clear below.
    layer->destroyAll();
    layer.reset();
  }
  m_layers.clear();
  m_current_layer = 0;
  m_canvas_width = 0;
  m_canvas_height = 0;
  m_canvas_dpi = KDefaultDpi;
}

void PhotoEditorLayerArrayImpl::recreateGLResources() {
  for (auto& layer : m_layers) layer->recreateGLResources();
}

void PhotoEditorLayerArrayImpl::collectExistingTextures() {
  for (auto& layer : m_layers) layer->collectExistingTextures();
}

void PhotoEditorLayerArrayImpl::loadMissingTextures(double from, double to) {
  // E.g. the range 0 to 1 with 2, 0 and 6 missing textures gives 0..0.25, 0.25..0.25 and 0.25..1.
  // With none missing, every layer gets the empty range at from, which also avoids dividing by
  // zero.
  int total = 0;
  for (auto& layer : m_layers) total += layer->getNumMissingTextures();
  if (total == 0) {
    for (auto& layer : m_layers) layer->loadMissingTextures(from, from);
    return;
  }
  double start = from;
  for (auto& layer : m_layers) {
    const double end = start + (to - from) * layer->getNumMissingTextures() / total;
    layer->loadMissingTextures(start, end);
    start = end;
  }
}

void PhotoEditorLayerArrayImpl::releaseGLResources() {
  for (auto& layer : m_layers) layer->releaseGLResources();
}

int PhotoEditorLayerArrayImpl::getNumLayers() { return static_cast<int>(m_layers.size()); }

void PhotoEditorLayerArrayImpl::checkIndexException(int index) const {
  if (index >= 0 && index < static_cast<int>(m_layers.size())) return;
  // Logs the bad index and the list size, then aborts the process instead of throwing.
  algotest::logError(__FILE__, __LINE__, "checkIndexException", "LAYERS: Layer index %d is out of range [0,%u)",
                     index, static_cast<unsigned>(m_layers.size()));
  std::abort();
}

PhotoEditorLayer* PhotoEditorLayerArrayImpl::getLayer(int index) {
  checkIndexException(index);
  return m_layers[index].get();
}

PhotoEditorLayer* PhotoEditorLayerArrayImpl::getCurrentLayer() {
  // Insert, remove and load keep the index within the list, so getLayer's check passes whenever a
  // layer exists.
  if (m_layers.empty()) return nullptr;
  return getLayer(m_current_layer);
}

int PhotoEditorLayerArrayImpl::getCurrentLayerIndex() { return m_current_layer; }

void PhotoEditorLayerArrayImpl::setCurrentLayer(int index) {
  checkIndexException(index);
  m_current_layer = index;
}

void PhotoEditorLayerArrayImpl::insertLayer(PhotoEditorLayer* layer, int index) {
  // The current index keeps pointing at the same layer: with current 2, inserting at 1 gives 3,
  // while inserting at 3 leaves 2. The first layer inserted into an empty array becomes current.
  m_layers.insert(m_layers.begin() + index, std::unique_ptr<PhotoEditorLayer>(layer));
  if (m_layers.size() == 1)
    m_current_layer = 0;
  else if (m_current_layer >= index)
    ++m_current_layer;
}

void PhotoEditorLayerArrayImpl::changeLayerOrder(int from, int to) {
  const int current = m_current_layer;
  PhotoEditorLayer* layer = removeLayer(from);
  // The layer ends up before the one that was at to, and since removing it shifts later positions
  // down, a later target is lowered by one. E.g. a b c d with from 0 and to 3 gives b c a d.
  const int target = to > from ? to - 1 : to;
  insertLayer(layer, target);
  // The current index follows the moved layer when that layer was current; otherwise remove and
  // insert have already kept it on the same layer.
  if (current == from) m_current_layer = target;
}

PhotoEditorLayer* PhotoEditorLayerArrayImpl::removeLayer(int index) {
  PhotoEditorLayer* layer = m_layers[index].release();
  m_layers.erase(m_layers.begin() + index);
  // E.g. with current 3, removing 1 gives 2; with current 1, removing 1 keeps 1, which selects the
  // next layer.
  if (m_current_layer > index) --m_current_layer;
  // Removing the current last layer selects the new last one rather than an index past the end.
  keepCurrentLayerInRange();
  return layer;
}

int PhotoEditorLayerArrayImpl::findLayer(int layerId) {
  for (size_t i = 0; i < m_layers.size(); ++i)
    if (m_layers[i]->getLayerId() == layerId) return static_cast<int>(i);
  return -1;
}

PhotoEditorLayerArray* PhotoEditorLayerArrayImpl::cloneWithoutTextures() {
  // The clone owns fresh layers without textures and copies the current index and the canvas size
  // and dpi.
  auto* clone = new PhotoEditorLayerArrayImpl;
  for (auto& layer : m_layers) clone->m_layers.emplace_back(layer->cloneWithoutTextures());
  clone->m_current_layer = m_current_layer;
  clone->m_canvas_width = m_canvas_width;
  clone->m_canvas_height = m_canvas_height;
  clone->m_canvas_dpi = m_canvas_dpi;
  return clone;
}

int PhotoEditorLayerArrayImpl::getCanvasWidth() { return m_canvas_width; }
int PhotoEditorLayerArrayImpl::getCanvasHeight() { return m_canvas_height; }
int PhotoEditorLayerArrayImpl::getCanvasDpi() { return m_canvas_dpi; }
void PhotoEditorLayerArrayImpl::setCanvasDpi(int dpi) { m_canvas_dpi = dpi; }

void PhotoEditorLayerArrayImpl::changeCanvasSize(int left, int top, int right, int bottom) {
  // Layers shift first, by left and top; the canvas then grows by both sides, so negative values
  // shrink it.
  for (auto& layer : m_layers) layer->changeCanvasSize(left, top, right, bottom);
  m_canvas_width += left + right;
  m_canvas_height += top + bottom;
}

void PhotoEditorLayerArrayImpl::changeCanvasScale(float scaleX, float scaleY) {
  for (auto& layer : m_layers) layer->changeCanvasScale(scaleX, scaleY);
}

void PhotoEditorLayerArrayImpl::setCanvasSize(int width, int height) {
  // Only the right and bottom change, so the layers stay in place: e.g. 800 x 600 to 1000 x 600
  // calls changeCanvasSize(0, 0, 200, 0).
  changeCanvasSize(0, 0, width - m_canvas_width, height - m_canvas_height);
}
