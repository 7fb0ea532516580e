// The idle tool of menus 0 and 1: the image desktop, its per-image histories and the history provider.
#include "OpenGL/Tools/DesktopPhotoEditorTool.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorImage.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "OpenGL/Tools/ImageSplitHandles.h"
#include "OpenGL/Tools/ToolBaseSessionPart.h"
#include "Sessions/SerializeValue.h"
#include "algotest/algotest/algotest_log.h"
#include "algotest/mathutils/matr4.h"
#include "OpenGL/Tools/ToolCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr PhotoEditorAction::Action KActionAddImage = 60;
constexpr PhotoEditorAction::Action KActionOriginalView = 66;
constexpr PhotoEditorAction::Action KActionSizeOnDisk = 153;
constexpr PhotoEditorAction::Action KActionKeepPosition = 187;
constexpr PhotoEditorAction::Action KActionHistoryPosition = 188;
using tool_codes::KActionApplyVisible;
using tool_codes::KActionUndoControls;
constexpr int KUISmallOriginalSide = 144;
// The side when the user interface gives none: the device tables' side for other devices.
constexpr int KDefaultSmallOriginalSide = 2045;
constexpr int KUIDropSmallOriginal = 147;
using tool_codes::KUIProgramSetting;
// The program setting that applyChanges asks about to decide whether changes go into a history.
constexpr int KSettingHistory = 4;
constexpr int KUIHistoryThumbnails = 156;
constexpr int KUIImageChanged = 65;
// Tile size of the downscaled small original.
constexpr int KSmallOriginalTileSize = 512;

}  // namespace

// m_made_for takes m_host as it stands at construction; onAttachToPhotoEditor aborts on any other
// host.
DesktopPhotoEditorTool::DesktopPhotoEditorTool()
    : m_images(PhotoEditorImageArray::createImageArray()), m_made_for(m_host) {}

// Other images are destroyed with m_images, together with whatever layers they hold.
DesktopPhotoEditorTool::~DesktopPhotoEditorTool() {
  // The current image's layers are the editor's: they stay with it.
  if (m_images->getCurrentImage() != nullptr) {
    PhotoEditorImage* image = m_images->removeImage(m_images->getCurrentImageIndex());
    image->layers = nullptr;
    delete image;
  }
  m_images.reset();
}

const std::string& DesktopPhotoEditorTool::staticTypeName() {
  static const std::string name = "DesktopPhotoEditorTool";
  return name;
}

// Loading the compound may produce a new array, which replaces m_images. After loading, the tool
// is bound to the current host, and every image's queue is rebound to this tool.
void DesktopPhotoEditorTool::serialize(SessionStorage* storage) {
  ToolBaseSessionPart parent(*this);
  storage->serializeObject("parent", parent, false);
  PhotoEditorImageArray* images = m_images.get();
  creator<PhotoEditorImageArray*> setImages(images);
  storage->serializeCompound("images", images, setImages, false);
  if (images != m_images.get()) m_images.reset(images);
  serializeValue(storage, "images_shift_y", m_images_shift_y);
  serializeValue(storage, "last_detached_image_index", m_last_detached_image_index);
  serializeValue(storage, "images_count", m_images_count);
  serializeValue(storage, "change_layer_array_block_flag", m_change_layer_array_block_flag);
  if (!storage->isLoading()) return;
  m_made_for = m_host;
  // The images' queues were bound to whichever desktop tool the editor held while they were read.
  for (int i = 0; i < m_images->getNumImages(); ++i) {
    PhotoEditorImage* image = m_images->getImage(i);
    if (image->undo_redo) image->undo_redo->rebindTool(this);
    // Only the current image may share the editor's layers: any other would delete them with itself.
    if (i != m_images->getCurrentImageIndex() && image->layers != nullptr && image->layers == m_host->getLayerArray()) {
      ALGOTEST_LOG_ERROR("Image %d of %d names the editor's layers, which only the current image %d shares; dropped.",
                         i, m_images->getNumImages(), m_images->getCurrentImageIndex());
      image->layers = nullptr;
    }
  }
}

// Every image needs a queue with an initial layer array. The first failure is logged and returns
// false, and an empty array passes.
bool DesktopPhotoEditorTool::isRestoredStateUsable() const {
  for (int i = 0; i < m_images->getNumImages(); ++i) {
    const PhotoEditorImage* image = m_images->getImage(i);
    if (image->undo_redo == nullptr || image->undo_redo->getInitialLayerArray() == nullptr) {
      ALGOTEST_LOG_ERROR("Image %d of %d has no history with initial layers", i, m_images->getNumImages());
      return false;
    }
  }
  return true;
}

UndoRedoQueue* DesktopPhotoEditorTool::currentQueue() const {
  PhotoEditorImage* image = m_images->getCurrentImage();
  return image != nullptr ? image->undo_redo.get() : nullptr;
}

// Undo is enabled when the position is above 0, and redo when it is below the record count. With 3
// records at position 3, undo is on and redo is off.
void DesktopPhotoEditorTool::sendUndoRedoAvailability() {
  UndoRedoQueue* queue = currentQueue();
  if (queue == nullptr) {
    m_ui->setUndoRedoEnabled(false, false);
    return;
  }
  m_ui->setUndoRedoEnabled(queue->getUndoPosition() > 0, queue->getUndoPosition() < queue->getNumRecords());
}

// checkForNewArray makes sure the editor's layers belong to an image before the controls are
// refreshed.
bool DesktopPhotoEditorTool::onAttachToPhotoEditor(PhotoEditorHost* host) {
  if (host != m_made_for) {
    ALGOTEST_LOG_ERROR("Cannot attach tool to different hosts.");
    std::abort();
  }
  PhotoEditorToolCommon::onAttachToPhotoEditor(host);
  checkForNewArray();
  m_active_tool = 16;
  sendUndoRedoAvailability();
  return true;
}

void DesktopPhotoEditorTool::onDetachFromPhotoEditor(bool) { PhotoEditorToolCommon::onDetachFromPhotoEditor(true); }

// Without a queue, the controls are still refreshed and a redraw is still requested.
void DesktopPhotoEditorTool::onUndo(bool) {
  if (UndoRedoQueue* queue = currentQueue()) queue->doUndo();
  sendUndoRedoAvailability();
  setNeedsRedraw();
}

void DesktopPhotoEditorTool::onRedo(bool) {
  if (UndoRedoQueue* queue = currentQueue()) queue->doRedo();
  sendUndoRedoAvailability();
  setNeedsRedraw();
}

void DesktopPhotoEditorTool::addChangedLayerActions(double, double) { sendUndoRedoAvailability(); }

// The small original's textures stay loaded while the original is shown.
void DesktopPhotoEditorTool::releaseTempResources() {
  if (m_original_shown) return;
  PhotoEditorImage* image = m_images->getCurrentImage();
  if (image != nullptr && image->small_orig_image) image->small_orig_image->destroyTextures();
}

void DesktopPhotoEditorTool::drawTool(bool) { drawLayers(m_host->getLayerArray()); }

// Every action returns 0 except the size on disk. KActionAddImage reads an image handle from x.
// KActionKeepPosition accepts only an exact 0 or 1. A history index with no state id changes
// nothing.
double DesktopPhotoEditorTool::doToolAction(PhotoEditorAction::Action code, double x, double y) {
  switch (code) {
    case KActionAddImage: {
      ImageSplit* split = image_split_handles::findSplit(x);
      if (split == nullptr) {
        ALGOTEST_LOG_ERROR("No image registered under handle %.17g", x);
        return 0;
      }
      addNewImage(split);
      return 0;
    }
    case KActionOriginalView:
      updateOriginalImage(x != 0, y != 0);
      return 0;
    case KActionSizeOnDisk: {
      UndoRedoQueue* queue = currentQueue();
      return queue != nullptr ? static_cast<double>(queue->getSizeOnDisk()) : 0;
    }
    case KActionKeepPosition:
      if (x == 0 || x == 1) m_keep_position = x != 0;
      return 0;
    case KActionHistoryPosition: {
      UndoRedoQueue* queue = currentQueue();
      if (queue == nullptr) return 0;
      const int id = queue->findStateIdByStateIndex(saturatingInt(x, -1));
      if (id >= 0) queue->setCurrentUndoPositionbyStateId(id);
      return 0;
    }
    default:
      return 0;
  }
}

// With a queue, an interface and the history setting on, the undo position first moves to the end
// unless m_keep_position is set. A named state is saved only if recording the changes moved the
// position. Otherwise each layer's tiles get their undo files. The session is saved in both cases.
void DesktopPhotoEditorTool::applyChanges(const std::string& name, double from, double to) {
  UndoRedoQueue* queue = currentQueue();
  if (queue != nullptr && m_ui != nullptr && m_ui->doUICommand(KUIProgramSetting, KSettingHistory, 0) != 0) {
    if (!m_keep_position) queue->moveUndoPositionToEnd();
    const int before = queue->getUndoPosition();
    queue->addChangedLayerActions(from, to, true);
    if (queue->getUndoPosition() != before) queue->saveState(name, m_ui->doUICommand(KUIHistoryThumbnails, 0, 0) != 0);
  } else {
    // Without a history the change still has to survive: the tiles get their undo files.
    PhotoEditorLayerArray* layers = m_host->getLayerArray();
    for (int i = 0; i < layers->getNumLayers(); ++i)
      if (ImageSplit* image = layers->getLayer(i)->getImageSplit()) image->saveUndoFiles(0, 0);
  }
  m_host->saveStateToSession();
}

// Drops every undo action after position 0 and saves the session.
void DesktopPhotoEditorTool::cleanHistory() {
  UndoRedoQueue* queue = currentQueue();
  if (queue == nullptr) return;
  queue->clearUndoActionsAfter(0);
  m_host->saveStateToSession();
}

// The block flag stops the current image from being bound to an array installed by a temporary
// swap.
void DesktopPhotoEditorTool::onLayersChanged() {
  if (!m_change_layer_array_block_flag) {
    if (PhotoEditorImage* image = m_images->getCurrentImage()) image->layers = m_host->getLayerArray();
  }
  PhotoEditorToolCommon::onLayersChanged();
}

void DesktopPhotoEditorTool::updateToolControls() {
  sendUndoRedoAvailability();
  if (currentQueue() == nullptr) return;
  m_host->doAction(KActionUndoControls, 0, 1);
  m_host->doAction(KActionApplyVisible, 0, 1);
}

// History indices are turned into state ids through the queue, and a negative id means no such
// state.
int DesktopPhotoEditorTool::getNumHistoryItems() const {
  UndoRedoQueue* queue = currentQueue();
  return queue != nullptr ? queue->getNumStates() : 0;
}

bool DesktopPhotoEditorTool::getHistoryItemData(int index, std::string& name, unsigned char*& pixels, int& width,
                                                int& height) const {
  UndoRedoQueue* queue = currentQueue();
  if (queue == nullptr) return false;
  const int id = queue->findStateIdByStateIndex(index);
  if (id < 0) return false;
  return queue->getStateData(id, name, pixels, width, height);
}

int DesktopPhotoEditorTool::getCurrentHistoryItemIndex() const {
  UndoRedoQueue* queue = currentQueue();
  if (queue == nullptr) return -1;
  const int id = queue->getCurrentStateId();
  return id < 0 ? -1 : queue->findStateIndexByStateId(id);
}

void DesktopPhotoEditorTool::revertToHistoryItem(int index) {
  UndoRedoQueue* queue = currentQueue();
  if (queue == nullptr) return;
  const int id = queue->findStateIdByStateIndex(index);
  if (id < 0) return;
  queue->loadState(id);
  setNeedsRedraw();
  sendUndoRedoAvailability();
}

// Ids come from m_images_count, which only increases. The caller owns the returned image.
PhotoEditorImage* DesktopPhotoEditorTool::makeImage(PhotoEditorLayerArray* layers) {
  auto* image = new PhotoEditorImage();
  image->id = m_images_count++;
  image->layers = layers;
  image->undo_redo = std::make_unique<UndoRedoQueue>();
  image->undo_redo->initUndoRedoQueue(this);
  return image;
}

// With a current image, this only rebinds it to the editor's layers. Otherwise a non-empty layer
// array becomes a first image: it is inserted at the end, made current, and given an "Original"
// state. If saving the small original throws, the image is deleted without the editor's layers and
// the exception is passed on.
void DesktopPhotoEditorTool::checkForNewArray() {
  PhotoEditorLayerArray* layers = m_host->getLayerArray();
  if (layers == nullptr) return;
  if (PhotoEditorImage* current = m_images->getCurrentImage()) {
    current->layers = layers;
    return;
  }
  if (layers->getNumLayers() < 1) return;
  const int index = m_images->getNumImages();
  PhotoEditorImage* image = makeImage(layers);
  try {
    saveSmallOriginalImageToUndoFile(image);
  } catch (...) {
    // The layers are the editor's: they do not go with the image.
    image->layers = nullptr;
    delete image;
    throw;
  }
  m_images->insertImage(image, index);
  setCurrentImageIndex(index);
  addChangedLayerActions(0, 0);
  image->undo_redo->saveState("Original", true);
}

void DesktopPhotoEditorTool::swapIntoEditor(PhotoEditorLayerArray*& array) {
  if (array == m_host->getLayerArray()) return;
  // While the flag is set, onLayersChanged leaves the current image's layers alone.
  m_change_layer_array_block_flag = true;
  m_host->swapLayerArray(array, false);
  m_change_layer_array_block_flag = false;
}

// The new image is appended but not made current. Between the two swaps the new array is the
// editor's, so saveSmallOriginalImageToUndoFile copies the new layer.
void DesktopPhotoEditorTool::addNewImage(ImageSplit* split) {
  PhotoEditorLayer* layer = PhotoEditorLayer::createImageLayerFromTextures(split);
  if (layer == nullptr) return;
  PhotoEditorLayerArray* layers = PhotoEditorLayerArray::createLayerArray();
  layers->setCanvasSize(split->image_width, split->image_height);
  layers->insertLayer(layer, 0);
  PhotoEditorLayerArray* swapped = layers;
  swapIntoEditor(swapped);
  m_change_layer_array_block_flag = true;
  PhotoEditorImage* image = makeImage(layers);
  saveSmallOriginalImageToUndoFile(image);
  m_images->insertImage(image, m_images->getNumImages());
  swapIntoEditor(swapped);
  m_change_layer_array_block_flag = false;
}

// The side comes from the interface, falls back to 2045 and is at least 1. A canvas that fits is
// copied from the editor's current layer. A larger one is rendered at reduced size: 4000 by 3000
// with side 2045 gives 2045 by 1534. On failure the image keeps no small original.
void DesktopPhotoEditorTool::saveSmallOriginalImageToUndoFile(PhotoEditorImage* image) {
  const int side = std::max(
      1, PhotoEditorAction::intAnswer(m_ui->doUICommand(KUISmallOriginalSide, 0, 0), KDefaultSmallOriginalSide));
  const int width = image->layers->getCanvasWidth();
  const int height = image->layers->getCanvasHeight();
  std::unique_ptr<ImageSplit> small;
  if (width <= side && height <= side) {
    PhotoEditorLayer* layer = m_host->getLayerArray()->getCurrentLayer();
    ImageSplit* source = layer != nullptr ? layer->getImageSplit() : nullptr;
    if (source == nullptr) {
      ALGOTEST_LOG_ERROR("Cannot save small original image. Bad image!");
      return;
    }
    small = std::make_unique<ImageSplit>();
    small->copyAndRegisterTextures(*source);
  } else {
    const int smallWidth = width > height ? side : static_cast<int>(std::floor(static_cast<double>(side) * width / height + 0.5));
    const int smallHeight = width > height ? static_cast<int>(std::floor(static_cast<double>(side) * height / width + 0.5)) : side;
    small = std::make_unique<ImageSplit>(smallWidth, smallHeight, KSmallOriginalTileSize);
    PhotoEditorLayerArray* swapped = image->layers;
    // When image->layers is not the editor's array, it is swapped in for the render and swapped
    // back afterwards, with the block flag set throughout.
    const bool ownArray = swapped == m_host->getLayerArray();
    m_change_layer_array_block_flag = true;
    if (!ownArray) m_host->swapLayerArray(swapped, false);
    const bool rendered = m_host->saveLayersToTextures(0, 0, width, height, small.get());
    if (!ownArray) m_host->swapLayerArray(swapped, false);
    m_change_layer_array_block_flag = false;
    if (!rendered) {
      ALGOTEST_LOG_ERROR("Cannot save small original image!");
      return;
    }
  }
  small->saveUndoFiles(0, 0);
  if (m_ui->doUICommand(KUIDropSmallOriginal, 0, 0) != 0) small->destroyTextures();
  image->small_orig_image = std::move(small);
  image->orig_width = width;
  image->orig_height = height;
}

// Nothing happens when the index is already current and bound to the editor's layers. An image
// whose queue has no states gets its initial changed-layer actions.
void DesktopPhotoEditorTool::setCurrentImageIndex(int index) {
  if (index == m_images->getCurrentImageIndex() && m_images->getCurrentImage() != nullptr &&
      m_images->getCurrentImage()->layers == m_host->getLayerArray())
    return;
  m_images->setCurrentImage(index);
  PhotoEditorImage* image = m_images->getCurrentImage();
  PhotoEditorLayerArray* swapped = image->layers;
  swapIntoEditor(swapped);
  sendUndoRedoAvailability();
  if (image->undo_redo->getNumStates() == 0) addChangedLayerActions(0, 0);
  m_ui->doUICommand(KUIImageChanged, 0, 0);
}

// Hiding installs a null array and deletes whatever comes back in its place. Showing uses the
// small original only when not forced, when zoomed below 1, and when the original's on-screen
// width is at most 2.5 times the small width. With a width of 8000 and a small width of 2045,
// scale 0.5 gives 4000, which uses the small original, and scale 0.7 gives 5600, which uses the
// full layers.
void DesktopPhotoEditorTool::updateOriginalImage(bool show, bool force) {
  if (!show) {
    PhotoEditorLayerArray* none = nullptr;
    m_host->swapOriginalLayerArray(none);
    delete none;
    return;
  }
  PhotoEditorImage* image = m_images->getCurrentImage();
  if (image == nullptr) return;
  const float scale = m_host->getImageScale();
  ImageSplit* small = image->small_orig_image.get();
  const bool dropSmall = m_ui->doUICommand(KUIDropSmallOriginal, 0, 0) != 0;
  const bool useSmall = !force && scale < 1 && small != nullptr &&
                        static_cast<int>(scale * image->orig_width) <= 2.5 * small->image_width;
  PhotoEditorLayerArray* array = nullptr;
  if (!useSmall) {
    PhotoEditorLayerArray* initial = image->undo_redo->getInitialLayerArray();
    if (initial == nullptr) {
      ALGOTEST_LOG_ERROR("Image %d has no initial layers: its original cannot be shown", image->id);
      return;
    }
    if (!dropSmall && small != nullptr) small->destroyTextures();
    // The initial layers are cloned without textures, and only the tiles in view are loaded from
    // their undo files.
    array = initial->cloneWithoutTextures();
    loadVisibleTextures(array);
  } else {
    // Textures are loaded only when every tile is missing.
    if (small->getNumMissingTextures() == small->num_w * small->num_h) small->loadMissingTextures(0, 0);
    array = PhotoEditorLayerArray::createLayerArray();
    array->setCanvasSize(image->orig_width, image->orig_height);
    PhotoEditorLayer* layer = PhotoEditorLayer::createImageLayerFromTextures(small);
    // The layer is scaled up so the small image covers the original's canvas.
    layer->setTransform(scaleMatrix(static_cast<float>(image->orig_width) / small->image_width,
                                    static_cast<float>(image->orig_height) / small->image_height, 1));
    array->insertLayer(layer, 0);
    if (dropSmall) small->destroyTextures();
  }
  m_host->swapOriginalLayerArray(array);
  delete array;
}

// Each tile's corners are mapped to the screen. A tile that overlaps the work area, has no texture
// and has an undo file index above 0 is loaded. Tiles overlap by one pixel: with tex_size 256,
// tile k starts at k * 255.
void DesktopPhotoEditorTool::loadVisibleTextures(PhotoEditorLayerArray* array) {
  const float left = static_cast<float>(m_host->getWorkAreaLeft());
  const float bottom = static_cast<float>(workAreaFirstRow());
  const float right = left + m_host->getWorkAreaWidth();
  const float top = bottom + m_host->getWorkAreaHeight();
  for (int i = 0; i < array->getNumLayers(); ++i) {
    PhotoEditorLayer* layer = array->getLayer(i);
    ImageSplit* image = layer->getImageSplit();
    if (image == nullptr) continue;
    const int step = image->tex_size - 1;
    for (int j = 0; j < image->num_h; ++j)
      for (int k = 0; k < image->num_w; ++k) {
        const int index = j * image->num_w + k;
        const vect2<float> a = m_host->layerToScreen(layer, {static_cast<float>(k * step), static_cast<float>(j * step)});
        const vect2<float> b = m_host->layerToScreen(layer, {static_cast<float>(k * step + step), static_cast<float>(j * step + step)});
        const bool overlaps = std::fmin(a.x, b.x) <= right && std::fmax(a.x, b.x) >= left &&
                              std::fmin(a.y, b.y) <= top && std::fmax(a.y, b.y) >= bottom;
        const int undoFile = image->texture_presave_index[index];
        if (overlaps && image->m_texture_arr[index] == 0 && undoFile > 0)
          image->loadTextureFromUndoFileByIndex(index, undoFile);
      }
  }
}
