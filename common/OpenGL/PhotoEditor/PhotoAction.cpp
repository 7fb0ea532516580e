// One replayable change of the undo/redo history, performed on undo or on redo.
#include "OpenGL/PhotoEditor/PhotoAction.h"

#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>
#include <string>

namespace {

// The user interface's generic command that shows progress.
constexpr int KProgressCommand = 48;

}  // namespace

// Only `to` is sent as the command's value. An empty range such as (0, 0) sends nothing, so
// actions performed outside a progress run stay silent.
void PhotoAction::reportProgress(double from, double to) {
  if (from != to) getPhotoEditorHost()->getUserInterface()->doUICommand(KProgressCommand, to, 0);
}

// layerIndex is not bounds-checked here; canPerformOn checks it through holdsLayer first. On an id
// mismatch, both ids are logged and the process aborts rather than writing into another layer.
PhotoEditorLayer* PhotoAction::getCheckedLayer(int layerIndex, int layerId) {
  PhotoEditorLayer* layer = getPhotoEditorHost()->getLayer(layerIndex);
  if (layer->getLayerId() == layerId) return layer;
  algotest::logError(__FILE__, __LINE__, "performAction",
                     "Undo/redo impossible: layer with index %d changes it's id from %d to %d", layerIndex, layerId,
                     layer->getLayerId());
  std::abort();
}

// The && order makes sure getLayer is only reached with a non-null array and an index in range.
// Any failed test gives false.
bool PhotoAction::holdsLayer(PhotoEditorLayerArray* layers, int layerIndex, int layerId) {
  return layers && layerIndex >= 0 && layerIndex < layers->getNumLayers() &&
         layers->getLayer(layerIndex)->getLayerId() == layerId;
}

// The whole file is read into memory and freed straight away, only to test that it exists and has
// the right length. For example, a 512-pixel tile needs 512*512*4 = 1048576 bytes. The temporary
// string in the log call lives until the end of that statement.
bool PhotoAction::undoFileIsReadable(int undoFile, long bytes) {
  int length = 0;
  void* blob = getPhotoEditorHost()->mallocAndReadUndoFile(undoFile, length);
  std::free(blob);
  if (blob != nullptr && length == bytes) return true;
  ALGOTEST_LOG_ERROR("Undo/redo impossible: undo file %d %s, a tile needs %ld bytes", undoFile,
                     blob == nullptr ? "cannot be read" : ("holds " + std::to_string(length) + " bytes").c_str(), bytes);
  return false;
}
