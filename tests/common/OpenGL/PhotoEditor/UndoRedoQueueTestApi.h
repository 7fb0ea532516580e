// Test-only access to the records and snapshots of an undo/redo queue.
#pragma once

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoActionReshape.h"
#include "OpenGL/PhotoEditor/PhotoActionTextureChange.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Reads the records a queue made and damages a queue the way a broken session document would.
class UndoRedoQueueTestApi {
 public:
  explicit UndoRedoQueueTestApi(UndoRedoQueue& queue) : m_queue(queue) {}

  // The type names of the records' redo actions, oldest first, with "*" before a check point.
  std::vector<std::string> recordKinds() const {
    std::vector<std::string> kinds;
    for (const auto& record : m_queue.m_records)
      kinds.push_back((record->isCheckPoint() ? "*" : "") +
                      (record->getRedoAction() ? record->getRedoAction()->typeName() : std::string("-")));
    return kinds;
  }
  UndoRedoRecord& record(int index) { return *m_queue.m_records[index]; }
  // Puts record in place of the one at index.
  void replaceRecord(int index, UndoRedoRecord* record) { m_queue.m_records[index].reset(record); }
  void setPosition(int position) { m_queue.m_position = position; }
  PhotoEditorLayerArray* lastKnownLayers() const { return m_queue.m_old_layer_array.get(); }
  PhotoEditorToolState* lastKnownToolState() const { return m_queue.m_old_state.get(); }
  const std::map<int, int>& stateIds() const { return m_queue.m_state_ids; }

  // Adds one count per holder of each undo file the queue keeps: texture actions, the tiles of
  // every layer array it holds (once per array object) and history-state thumbnails.
  void countUndoFileHolders(std::map<int, int>& holders) const {
    std::set<PhotoEditorLayerArray*> arrays = {m_queue.m_initial_layer_array.get(), m_queue.m_old_layer_array.get()};
    for (const auto& record : m_queue.m_records)
      for (const PhotoAction* action : {record->getUndoAction(), record->getRedoAction()}) {
        if (const auto* texture = dynamic_cast<const PhotoActionTextureChange*>(action))
          addHolder(holders, texture->getUndoFile());
        if (const auto* reshape = dynamic_cast<const PhotoActionReshape*>(action)) arrays.insert(reshape->getTarget());
      }
    for (const auto& [id, state] : m_queue.m_states) {
      arrays.insert(state.getLayerArray());
      addHolder(holders, state.getUndoFile());
    }
    for (PhotoEditorLayerArray* array : arrays) countTileHolders(array, holders);
  }

  // Adds one count per tile of the array for the tile's undo file.
  static void countTileHolders(PhotoEditorLayerArray* array, std::map<int, int>& holders) {
    if (!array) return;
    for (int i = 0; i < array->getNumLayers(); ++i) {
      const ImageSplit* image = array->getLayer(i)->getImageSplit();
      if (!image) continue;
      const vect2<int> tiles = image->getNumTextures();
      for (int t = 0; t < tiles.x * tiles.y; ++t) addHolder(holders, image->texture_presave_index[t]);
    }
  }

 private:
  static void addHolder(std::map<int, int>& holders, int undoFile) {
    if (undoFile != 0) ++holders[undoFile];
  }

  UndoRedoQueue& m_queue;
};
