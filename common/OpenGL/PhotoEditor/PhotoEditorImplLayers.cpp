// The editor's picture: loading a new image, the layers, the original-image array and the image history.
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/PhotoEditor/HistoryProvider.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Sessions/SessionManagerImpl.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>
#include <memory>
#include <utility>

void PhotoEditorImpl::onNewImageLoaded(ImageSplit* split, PhotoEditorImageTransform::Transform transform) {
  checkOpenGLContext();
  // Checked first: the switch below already needs the user interface.
  if (m_ui == nullptr) {
    ALGOTEST_LOG_ERROR("setUserInterface should be set before onNewImageLoaded call");
    std::abort();
  }
  if (getDisplay() == nullptr) {
    ALGOTEST_LOG_ERROR("setDisplay should be called before onNewImageLoaded call");
    std::abort();
  }
  // The first use of the session manager makes the session the new undo files belong to.
  getSessionManager();
  // Everything the new image stores (its layer's undo files, the desktop's small original and
  // first history step) is stored before anything of the previous image goes: a store that
  // refuses (PEDiskSpaceError) leaves the previous image, its tools and its menu in place.
  std::unique_ptr<PhotoEditorLayerArray> fresh(PhotoEditorLayerArray::createLayerArray());
  std::unique_ptr<ImageSplitLayer> layer = ImageSplitLayer::createImageLayerTakingOver(*split);
  // Until the editor shows the new layer, an error leaves the references with the caller.
  struct HandBackOnError {
    ImageSplitLayer* layer;
    ~HandBackOnError() {
      if (layer != nullptr) layer->getImageSplit()->discardTexturesAndUndoFiles();
    }
  } handBack{layer.get()};
  const int width = layer->getWidth();
  const int height = layer->getHeight();
  layer->setTransform(PhotoEditorImageTransform::layerTransform(transform, width, height));
  if (PhotoEditorImageTransform::swapsSides(transform))
    fresh->setCanvasSize(height, width);
  else
    fresh->setCanvasSize(width, height);
  fresh->insertLayer(layer.release(), 0);
  std::unique_ptr<PhotoEditorTool> desktop = attachDesktopToolOver(fresh.get());
  handBack.layer = nullptr;

  switchToMenu(KMenuDesktop, false);
  detachAndDeleteOverlayTool();
  if (m_active_tool != nullptr) {
    m_active_tool->onDetachFromPhotoEditor(false);
    if (m_desktop_tool != m_active_tool) delete m_desktop_tool;
    delete m_active_tool;
    m_active_tool = nullptr;
    m_desktop_tool = nullptr;
  }

  m_image_saved = true;
  m_layers->clear();
  checkAllTexturesAreReleased();
  delete m_layers;
  m_layers = fresh.release();
  m_draw_buffer.drawBufferRegion() = TDrawBufferRegion();
  for (TPhotoEditorValueAnimator<int>* shift : {m_view.getImageShiftXAnimator(), m_view.getImageShiftYAnimator()})
    shift->setValue(0, shift->isAnimated());
  TPhotoEditorValueAnimator<float>* scale = m_view.getImageScaleAnimator();
  scale->setValue(1, scale->isAnimated());
  m_redraw_requested = true;
  m_layers->getLayer(0)->getImageSplit()->loadMissingTextures(0, 0);

  m_ui->setUndoRedoEnabled(false, false);
  zoomToFitScreen(nullptr, false);
  m_desktop_tool = m_active_tool = desktop.release();
  m_previous_menu = KMenuIdle;
  m_active_menu = m_active_tool != nullptr ? KMenuDesktop : KMenuIdle;
  if (m_active_tool != nullptr) m_ui->onActiveMenuChanged();
  m_ui->onCurrentLayerChanged();
  saveStateToSession();
}

std::unique_ptr<PhotoEditorTool> PhotoEditorImpl::attachDesktopToolOver(PhotoEditorLayerArray* layers) {
  // A build without the tool factory (the image sources' tests) opens images without a tool, as
  // a refused switch to the desktop menu did; that switch has already logged it.
  if (!hasPhotoEditorTool(KMenuDesktop)) return nullptr;
  std::unique_ptr<PhotoEditorTool> tool(AllocPhotoEditorTool(KMenuDesktop));
  SessionManagerImpl* sessions = getSessionManager();
  // Nothing is saved while the editor's layers and tools belong to two images.
  sessions->disableSave();
  std::swap(m_layers, layers);
  try {
    tool->onAttachToPhotoEditor(this);
  } catch (...) {
    std::swap(m_layers, layers);
    sessions->enableSave();
    throw;
  }
  std::swap(m_layers, layers);
  sessions->enableSave();
  return tool;
}

int PhotoEditorImpl::getImageWidth() {
  return m_original_layers != nullptr ? m_original_layers->getCanvasWidth() : m_layers->getCanvasWidth();
}

int PhotoEditorImpl::getImageHeight() {
  return m_original_layers != nullptr ? m_original_layers->getCanvasHeight() : m_layers->getCanvasHeight();
}

int PhotoEditorImpl::getLayerCanvasWidth() const { return m_layers->getCanvasWidth(); }

int PhotoEditorImpl::getLayerCanvasHeight() const { return m_layers->getCanvasHeight(); }

PhotoEditorLayer* PhotoEditorImpl::getLayer(int index) { return m_layers->getLayer(index); }

PhotoEditorLayer* PhotoEditorImpl::getCurrentLayer() { return m_layers->getCurrentLayer(); }

bool PhotoEditorImpl::isValidLayerIndex(int index) { return index >= 0 && index < m_layers->getNumLayers(); }

bool PhotoEditorImpl::selectLayer(int index) {
  if (!isValidLayerIndex(index)) return false;
  m_layers->setCurrentLayer(index);
  if (m_active_tool != nullptr) m_active_tool->onLayerSelectionChanged();
  getUserInterface()->onCurrentLayerChanged();
  return true;
}

bool PhotoEditorImpl::removeLayer(int index) {
  if (!isValidLayerIndex(index)) return false;
  PhotoEditorLayer* layer = m_layers->removeLayer(index);
  layer->destroyAll();
  delete layer;
  if (m_active_tool != nullptr) m_active_tool->onLayerRemoved(index);
  getUserInterface()->onLayerRemoved(index);
  return true;
}

void PhotoEditorImpl::swapLayerArray(PhotoEditorLayerArray*& array, bool notifyDesktop) {
  std::swap(m_layers, array);
  if (m_overlay_tool != nullptr) m_overlay_tool->onLayersChanged();
  if (m_active_tool != nullptr) m_active_tool->onLayersChanged();
  if (notifyDesktop && m_desktop_tool != nullptr && m_desktop_tool != m_active_tool) m_desktop_tool->onLayersChanged();
}

void PhotoEditorImpl::swapOriginalLayerArray(PhotoEditorLayerArray*& array) { std::swap(m_original_layers, array); }

HistoryProvider* PhotoEditorImpl::historyProvider() const { return dynamic_cast<HistoryProvider*>(m_desktop_tool); }

int PhotoEditorImpl::getNumHistoryItems() {
  if (HistoryProvider* provider = historyProvider()) return provider->getNumHistoryItems();
  ALGOTEST_LOG_ERROR("There is no provider to get number of history items!");
  return 0;
}

void PhotoEditorImpl::getHistoryItem(int index, std::string& name, unsigned char*& pixels, int& width, int& height) {
  HistoryProvider* provider = historyProvider();
  if (provider == nullptr) {
    ALGOTEST_LOG_ERROR("There is no history provider to get specified history item!");
  } else if (provider->getHistoryItemData(index, name, pixels, width, height)) {
    return;
  } else {
    // A damaged history (a session read from a broken document) refuses its items: the screens
    // show an empty item instead of losing the whole session to a stopped process.
    ALGOTEST_LOG_ERROR("Cannot get history data for index: %d!", index);
  }
  name.clear();
  pixels = nullptr;
  width = 0;
  height = 0;
}

void PhotoEditorImpl::revertToHistoryItem(int index) {
  checkOpenGLContext();
  if (HistoryProvider* provider = historyProvider())
    provider->revertToHistoryItem(index);
  else
    ALGOTEST_LOG_ERROR("There is no history provider to revert changes!");
  m_image_saved = index == 0;
}

int PhotoEditorImpl::getCurrentHistoryItemIndex() {
  HistoryProvider* provider = historyProvider();
  return provider != nullptr ? provider->getCurrentHistoryItemIndex() : -1;
}

void PhotoEditorImpl::applyChanges(const std::string& name, double x, double y) {
  checkOpenGLContext();
  if (m_desktop_tool == nullptr) return;
  m_desktop_tool->applyChanges(name, x, y);
  m_image_saved = false;
}

void PhotoEditorImpl::cleanHistory() {
  checkOpenGLContext();
  if (m_desktop_tool != nullptr) m_desktop_tool->cleanHistory();
}
