// The undo/redo history of one tool: records found by diffing snapshots, check points, named states.
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoActionCanvasSettings.h"
#include "OpenGL/PhotoEditor/PhotoActionGlobalHistoryIndex.h"
#include "OpenGL/PhotoEditor/PhotoActionLayerStateChange.h"
#include "OpenGL/PhotoEditor/PhotoActionReshape.h"
#include "OpenGL/PhotoEditor/PhotoActionTextureChange.h"
#include "OpenGL/PhotoEditor/PhotoActionToolState.h"
#include "OpenGL/PhotoEditor/PhotoActionTransformChange.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Sessions/SerializeValue.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

namespace {

// The user interface's answer to this code is the largest side of a history thumbnail.
constexpr int KThumbnailSideCommand = 155;
// Thumbnail sides beyond this are not a device's answer but a broken one.
constexpr double KMaxThumbnailSide = 4096;

// Bytes of one RGBA tile, computed in long: a tex_size of 512 gives 512 * 512 * 4 = 1048576.
long tileBytes(const ImageSplit& image) { return static_cast<long>(image.tex_size) * image.tex_size * 4; }

// Columns times rows, e.g. a 3 x 2 grid gives 6; this is the length of texture_presave_index that
// the loops below walk.
int numTiles(const ImageSplit& image) {
  const vect2<int> tiles = image.getNumTextures();
  return tiles.x * tiles.y;
}

// A texture-less copy of the host's current layers; every caller hands it straight to a
// SharedSessionRef.
PhotoEditorLayerArray* copyOfEditorLayers() {
  return getPhotoEditorHost()->getLayerArray()->cloneWithoutTextures();
}

}  // namespace

UndoRedoQueue::UndoRedoQueue() = default;

UndoRedoQueue::~UndoRedoQueue() = default;

const std::string& UndoRedoQueue::staticTypeName() {
  static const std::string name = "UndoRedoQueue";
  return name;
}

// The tool is stored before updateInitialState because that call reads m_tool; records and states
// are dropped only after the new snapshots exist.
void UndoRedoQueue::initUndoRedoQueue(PhotoEditorTool* tool) {
  m_tool = tool;
  updateInitialState();
  m_records.clear();
  m_state_ids.clear();
  m_states.clear();
  m_position = 0;
}

// Each snapshot comes from its own createToolState or clone call, so the initial and the last
// known objects are distinct. Without a tool the state snapshots are null and both global indices
// keep their values.
void UndoRedoQueue::updateInitialState() {
  m_initial_state = SharedSessionRef<PhotoEditorToolState>(m_tool ? m_tool->createToolState() : nullptr);
  m_old_state = SharedSessionRef<PhotoEditorToolState>(m_tool ? m_tool->createToolState() : nullptr);
  m_initial_layer_array = SharedSessionRef<PhotoEditorLayerArray>(copyOfEditorLayers());
  m_old_layer_array = SharedSessionRef<PhotoEditorLayerArray>(copyOfEditorLayers());
  if (!m_tool) return;
  m_initial_global_history_index = m_tool->getGlobalHistoryIndex();
  m_old_global_history_index = m_initial_global_history_index;
}

// revertAllActions passes false, so there the global history index keeps its last known value.
void UndoRedoQueue::refreshLastKnown(bool withGlobalIndex) {
  m_old_layer_array = SharedSessionRef<PhotoEditorLayerArray>(copyOfEditorLayers());
  m_old_state = SharedSessionRef<PhotoEditorToolState>(m_tool ? m_tool->createToolState() : nullptr);
  if (withGlobalIndex && m_tool) m_old_global_history_index = m_tool->getGlobalHistoryIndex();
}

// The valid range is 0 to the record count inclusive; a position equal to the count means there is
// nothing to redo.
bool UndoRedoQueue::isPositionValid(const char* function) const {
  if (m_position >= 0 && m_position <= getNumRecords()) return true;
  algotest::logError(__FILE__, __LINE__, function, "Undo position %d is outside the %d undo-redo records",
                     m_position, getNumRecords());
  return false;
}

// Every action is checked before any is performed, so a refusal leaves the editor and the tool
// unchanged; the log gives the first failing action's 1-based number.
bool UndoRedoQueue::canPerform(const std::vector<PhotoAction*>& actions) const {
  PhotoEditorLayerArray* layers = getPhotoEditorHost()->getLayerArray();
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]->canPerformOn(m_tool, layers)) continue;
    ALGOTEST_LOG_ERROR("Undo/redo impossible: action %zu of %zu (%s) does not fit the layers or the tool", i + 1,
                       actions.size(), actions[i]->typeName().c_str());
    return false;
  }
  return true;
}

// Walks back from the record before the position to the nearest check point, noting whether each
// record passed has an undo action. With records 0(cp) 1 2 3(cp) 4 and position 5, the walk stops
// at 3, the undo actions of 4 then 3 run in that order, and the position becomes 3.
bool UndoRedoQueue::doUndo() {
  if (m_position == 0 || !isPositionValid("doUndo")) return false;
  int checkPoint = m_position - 1;
  bool allHaveUndo = true;
  for (; checkPoint >= 0; --checkPoint) {
    if (!m_records[checkPoint]->getUndoAction()) allHaveUndo = false;
    if (m_records[checkPoint]->isCheckPoint()) break;
  }
  // No check point at or before the position: nothing is changed.
  if (checkPoint < 0) {
    ALGOTEST_LOG_ERROR("First undo-redo record should be check point!!!");
    return false;
  }
  if (allHaveUndo) {
    std::vector<PhotoAction*> actions;
    for (int i = m_position - 1; i >= checkPoint; --i) actions.push_back(m_records[i]->getUndoAction());
    if (!canPerform(actions)) return false;
    for (PhotoAction* action : actions) action->performAction(m_tool, 0, 0);
  } else if (!undoFromFullState(checkPoint)) {
    ALGOTEST_LOG_ERROR("Undo/redo impossible: a record before position %d has no undo action", m_position);
    return false;
  }
  // The last known snapshots are taken after undoing, so the next diff starts from the undone
  // situation.
  m_position = checkPoint;
  refreshLastKnown(true);
  return true;
}

// A step whose records cannot all be undone is reached by going forward from an earlier record
// that restores a complete situation by itself.
bool UndoRedoQueue::undoFromFullState(int checkPoint) {
  // Searches back from the record before the check point for one whose redo action is a full
  // state, or whose undo restores a full state while its redo does not, then replays from there
  // forward. With check point 3 and a full-state redo in record 1, the redo actions of records 1
  // and 2 run. Check point 0 has no record before it, and any record met without a redo action
  // ends the search with false.
  if (checkPoint < 1) return false;
  for (int start = checkPoint - 1; start >= 0; --start) {
    const UndoRedoRecord& record = *m_records[start];
    if (!record.getRedoAction()) return false;
    const bool undoRestores = !record.getRedoAction()->isFullStateAction() && record.getUndoAction() &&
                              record.getUndoAction()->isFullStateAction();
    if (!undoRestores && !record.getRedoAction()->isFullStateAction()) continue;
    std::vector<PhotoAction*> actions;
    // Undoing the start record first restores the situation before it, which its own redo then
    // rebuilds.
    if (undoRestores) actions.push_back(record.getUndoAction());
    for (int i = start; i < checkPoint; ++i) {
      if (!m_records[i]->getRedoAction()) return false;
      actions.push_back(m_records[i]->getRedoAction());
    }
    if (!canPerform(actions)) return false;
    for (PhotoAction* action : actions) action->performAction(m_tool, 0, 0);
    return true;
  }
  return false;
}

// Gathers redo actions from the record at the position up to, but not including, the next check
// point; the do-while always takes the first record even though it is itself a check point. With
// records 0(cp) 1 2(cp) 3 at position 0, redo actions 0 and 1 run and the position becomes 2.
bool UndoRedoQueue::doRedo() {
  if (m_position == getNumRecords() || !isPositionValid("doRedo")) return false;
  int end = m_position;
  std::vector<PhotoAction*> actions;
  do {
    PhotoAction* redo = m_records[end]->getRedoAction();
    if (!redo) {
      ALGOTEST_LOG_ERROR("Undo/redo impossible: record %d has no redo action", end);
      return false;
    }
    actions.push_back(redo);
    ++end;
  } while (end < getNumRecords() && !m_records[end]->isCheckPoint());
  if (!canPerform(actions)) return false;
  for (PhotoAction* action : actions) action->performAction(m_tool, 0, 0);
  m_position = end;
  refreshLastKnown(true);
  return true;
}

// Clones are performed so the initial snapshots stay intact for a later revert. Clearing from 0
// also sets the position to 0; states saved at position 0 survive, because clearStates keeps a
// state at the run's first position.
void UndoRedoQueue::revertAllActions() {
  if (m_initial_layer_array)
    PhotoActionReshape(m_initial_layer_array->cloneWithoutTextures()).performAction(m_tool, 0, 0);
  if (m_tool && m_initial_state) PhotoActionToolState(m_initial_state->clone()).performAction(m_tool, 0, 0);
  clearUndoActionsAfter(0);
  refreshLastKnown(false);
}

// The clamp keeps a position outside the records from deciding which tail is deleted. Clearing the
// reference after the push makes only the first record of a batch a check point.
void UndoRedoQueue::appendRecord(PhotoAction* undoAction, PhotoAction* redoAction, bool& checkPoint) {
  // A position a damaged session left outside the records must not decide what is deleted.
  m_position = std::clamp(m_position, 0, getNumRecords());
  clearUndoActionsAfter(m_position);
  m_records.push_back(std::make_unique<UndoRedoRecord>(undoAction, redoAction, checkPoint));
  ++m_position;
  checkPoint = false;
}

// Tiles get their undo files first, so a changed tile shows up as a new presave index in the
// comparison below. Records come in a fixed order: global index, tool state, then canvas and
// layers. The check-point flag travels by reference through every append.
void UndoRedoQueue::addChangedLayerActions(double from, double to, bool checkPoint) {
  PhotoEditorLayerArray* current = getPhotoEditorHost()->getLayerArray();
  for (int i = 0; i < current->getNumLayers(); ++i)
    if (ImageSplit* image = current->getLayer(i)->getImageSplit()) image->saveUndoFiles(from, to);

  if (m_tool) {
    const int globalIndex = m_tool->getGlobalHistoryIndex();
    if (globalIndex != m_old_global_history_index) {
      appendRecord(new PhotoActionGlobalHistoryIndex(m_old_global_history_index),
                   new PhotoActionGlobalHistoryIndex(globalIndex), checkPoint);
      m_old_global_history_index = globalIndex;
    }
    // Without a last known state (a queue read without one) there is nothing to go back to: the
    // tool's state only becomes the last known one.
    if (!m_old_state) {
      m_old_state = SharedSessionRef<PhotoEditorToolState>(m_tool->createToolState());
    } else if (!m_tool->isToolStateEqual(m_old_state.get())) {
      // The undo action gets its own copy: the last known state may be shared with a history state.
      appendRecord(new PhotoActionToolState(m_old_state->clone()), new PhotoActionToolState(m_tool->createToolState()),
                   checkPoint);
      m_old_state = SharedSessionRef<PhotoEditorToolState>(m_tool->createToolState());
    }
  }
  addLayerRecords(checkPoint);
}

// Without last known layers no record is made; the current layers only become the snapshot.
void UndoRedoQueue::addLayerRecords(bool& checkPoint) {
  PhotoEditorLayerArray* current = getPhotoEditorHost()->getLayerArray();
  PhotoEditorLayerArray* old = m_old_layer_array.get();
  if (!old) {
    m_old_layer_array = SharedSessionRef<PhotoEditorLayerArray>(current->cloneWithoutTextures());
    return;
  }
  // A different layer count, or a different id or geometry at any index, yields one reshape record
  // in place of all per-layer records.
  bool reshaped = old->getNumLayers() != current->getNumLayers();
  for (int i = 0; !reshaped && i < current->getNumLayers(); ++i) {
    PhotoEditorLayer* oldLayer = old->getLayer(i);
    PhotoEditorLayer* layer = current->getLayer(i);
    reshaped = oldLayer->getLayerId() != layer->getLayerId() || oldLayer->isGeometryChanged(layer);
  }
  if (reshaped) {
    // The undo action gets its own copy: the last known layers may be shared with a history state.
    appendRecord(new PhotoActionReshape(old->cloneWithoutTextures()),
                 new PhotoActionReshape(current->cloneWithoutTextures()), checkPoint);
    m_old_layer_array = SharedSessionRef<PhotoEditorLayerArray>(current->cloneWithoutTextures());
    return;
  }

  // Count and position before appending tell whether anything was recorded, and so whether the
  // snapshot needs renewing.
  const int recordsBefore = getNumRecords();
  const int positionBefore = m_position;
  if (old->getCanvasWidth() != current->getCanvasWidth() || old->getCanvasHeight() != current->getCanvasHeight() ||
      old->getCanvasDpi() != current->getCanvasDpi()) {
    appendRecord(new PhotoActionCanvasSettings(old->getCanvasWidth(), old->getCanvasHeight(), old->getCanvasDpi()),
                 new PhotoActionCanvasSettings(current->getCanvasWidth(), current->getCanvasHeight(),
                                               current->getCanvasDpi()),
                 checkPoint);
  }
  for (int i = 0; i < current->getNumLayers(); ++i) {
    PhotoEditorLayer* oldLayer = old->getLayer(i);
    PhotoEditorLayer* layer = current->getLayer(i);
    const int layerId = layer->getLayerId();
    // Transforms are compared byte by byte, so any difference in the stored bits counts as a
    // change.
    if (std::memcmp(&oldLayer->getTransform(), &layer->getTransform(), sizeof(matr4)) != 0)
      appendRecord(new PhotoActionTransformChange(i, layerId, oldLayer->getTransform()),
                   new PhotoActionTransformChange(i, layerId, layer->getTransform()), checkPoint);
    if (layer->isLayerStateChanged(oldLayer))
      appendRecord(new PhotoActionLayerStateChange(i, layerId, oldLayer->createLayerState()),
                   new PhotoActionLayerStateChange(i, layerId, layer->createLayerState()), checkPoint);
    const ImageSplit* oldImage = oldLayer->getImageSplit();
    const ImageSplit* image = layer->getImageSplit();
    // Layers without an image on either side have no tiles to compare.
    if (!oldImage && !image) continue;
    // The reshape test has already compared geometry, so a mismatch here means the two snapshots
    // disagree; the process is aborted instead of walking tile lists of different lengths.
    if (!oldImage || !image || !oldImage->isSameGeometry(*image)) {
      ALGOTEST_LOG_ERROR("Layer geometry differs. Should be same");
      std::abort();
    }
    // One record per tile whose undo-file id differs: a stroke that touched tiles 4 and 5 of layer
    // 0 yields two texture-change records.
    for (int t = 0; t < numTiles(*image); ++t) {
      if (oldImage->texture_presave_index[t] == image->texture_presave_index[t]) continue;
      appendRecord(new PhotoActionTextureChange(i, t, oldImage->texture_presave_index[t]),
                   new PhotoActionTextureChange(i, t, image->texture_presave_index[t]), checkPoint);
    }
  }
  // Appending may first have deleted a redo tail, so compare positions as well as counts.
  if (getNumRecords() != recordsBefore || m_position != positionBefore)
    m_old_layer_array = SharedSessionRef<PhotoEditorLayerArray>(current->cloneWithoutTextures());
}

// Deletes every record from first to the end.
void UndoRedoQueue::clearUndoActionsAfter(int first) { clearUndoActionsInRange(first, getNumRecords()); }

// Erases records first through min(last, count - 1). A run before the position moves it down by
// the run's length; a run covering it moves it to first. With 6 records and position 5, clearing
// 1..2 leaves position 3, and clearing 3..10 also leaves 3.
void UndoRedoQueue::clearUndoActionsInRange(int first, int last) {
  if (last >= first && first >= 0 && first < getNumRecords()) {
    const int end = std::min(last, getNumRecords() - 1) + 1;
    clearStates(first, last);
    m_records.erase(m_records.begin() + first, m_records.begin() + end);
  }
  if (last < m_position)
    m_position -= last >= first ? last - first + 1 : 0;
  else if (first < m_position)
    m_position = first;
}

// Drops states whose position is above first and at most last, or every state above first when
// last reaches the end. A state at first stays, because it describes the situation before the
// deleted run.
void UndoRedoQueue::clearStates(int first, int last) {
  const bool toTheEnd = last >= getNumRecords();
  for (auto entry = m_state_ids.begin(); entry != m_state_ids.end();) {
    const int position = entry->first;
    if (position > first && (toTheEnd || position <= last)) {
      m_states.erase(entry->second);
      entry = m_state_ids.erase(entry);
    } else {
      ++entry;
    }
  }
  if (toTheEnd) return;
  // The states after the run now describe positions that are the run's length lower.
  std::map<int, int> moved;
  for (auto entry = m_state_ids.begin(); entry != m_state_ids.end();) {
    if (entry->first > last) {
      // A state at position p moves to first + p - last - 1: with first 2 and last 4, position 7
      // becomes 4, and the state's own undo position is rewritten below to match.
      moved[first + entry->first - last - 1] = entry->second;
      entry = m_state_ids.erase(entry);
    } else {
      ++entry;
    }
  }
  for (const auto& [position, id] : moved) {
    m_state_ids[position] = id;
    auto state = m_states.find(id);
    if (state != m_states.end()) state->second.setUndoPosition(position);
  }
}

// A state already saved at this position is returned as it is, without a new thumbnail. With no
// records the new id is not mapped to a position, though the state is still stored.
int UndoRedoQueue::saveState(const std::string& text, bool withThumbnail) {
  const auto existing = m_state_ids.find(m_position);
  if (existing != m_state_ids.end()) return existing->second;
  PhotoEditorHost* host = getPhotoEditorHost();
  const int id = host->getNewHistoryId();
  if (!m_records.empty()) m_state_ids[m_position] = id;

  int undoFile = 0, width = 0, height = 0;
  if (withThumbnail) {
    PhotoEditorUserInterface* ui = host->getUserInterface();
    // The longer side of the thumbnail gets the UI's answer and the other side keeps the aspect
    // ratio with integer division: a 4000 x 3000 image and side 155 give 155 x 116.
    const double side = ui->doUICommand(KThumbnailSideCommand, 0, 0);
    const long long imageWidth = host->getImageWidth(), imageHeight = host->getImageHeight();
    if (side >= 1 && side <= KMaxThumbnailSide && imageWidth > 0 && imageHeight > 0) {
      const long long sideInt = static_cast<long long>(side);
      width = static_cast<int>(imageWidth <= imageHeight ? imageWidth * sideInt / imageHeight : sideInt);
      height = static_cast<int>(imageWidth <= imageHeight ? sideInt : imageHeight * sideInt / imageWidth);
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // An answer outside 1..4096 or an empty image leaves width and height 0, so no pixels are
    // saved, the failure is logged and the undo file stays 0.
    if (width > 0 && height > 0 &&
        host->saveLayersToImage(0, 0, width, height, pixels.data(), width, height, 0)) {
      undoFile = ui->saveUndoData(pixels.data(), static_cast<int>(pixels.size()));
    } else {
      ALGOTEST_LOG_ERROR("Failed to save layers to thumbnail image!");
      width = height = 0;
    }
  }
  // try_emplace leaves an existing entry with the same id untouched. Without a tool the state
  // takes the last known global index.
  m_states.try_emplace(id, m_position, m_tool ? m_tool->createToolState() : nullptr, copyOfEditorLayers(),
                       m_tool ? m_tool->getGlobalHistoryIndex() : m_old_global_history_index, text, undoFile, width,
                       height);
  return id;
}

// Besides unknown ids, states whose undo position lies outside the records or that have no layers
// are refused, so callers can use the layers without checking.
const TCustomUndoRedoState* UndoRedoQueue::findState(int stateId, const char* function) const {
  const auto state = m_states.find(stateId);
  if (state == m_states.end()) {
    algotest::logError(__FILE__, __LINE__, function, "Bad state_id argument (%d)!", stateId);
    return nullptr;
  }
  const int position = state->second.getUndoPosition();
  if (position < 0 || position > getNumRecords() || !state->second.getLayerArray()) {
    algotest::logError(__FILE__, __LINE__, function,
                       "History state %d is damaged: undo position %d of %d records, layers %s", stateId, position,
                       getNumRecords(), state->second.getLayerArray() ? "present" : "missing");
    return nullptr;
  }
  return &state->second;
}

// Order: position, global index, layers, tool state; the last known snapshots are refreshed last
// so the next diff compares against the loaded state.
void UndoRedoQueue::loadState(int stateId) {
  const TCustomUndoRedoState* state = findState(stateId, "loadState");
  if (!state) return;
  m_position = state->getUndoPosition();
  if (m_tool) PhotoActionGlobalHistoryIndex(state->getGlobalHistory()).performAction(m_tool, 0, 0);
  PhotoActionReshape(state->getLayerArray()->cloneWithoutTextures()).performAction(m_tool, 0, 1);
  if (m_tool && state->getState()) PhotoActionToolState(state->getState()->clone()).performAction(m_tool, 0, 0);
  refreshLastKnown(true);
}

// The last known tool state becomes shared with the history state rather than copied, which is why
// addChangedLayerActions gives each undo action its own clone.
void UndoRedoQueue::setCurrentUndoPositionbyStateId(int stateId) {
  const TCustomUndoRedoState* state = findState(stateId, "setCurrentUndoPositionbyStateId");
  if (!state) return;
  m_position = state->getUndoPosition();
  m_old_layer_array = SharedSessionRef<PhotoEditorLayerArray>(state->getLayerArray()->cloneWithoutTextures());
  m_old_state = state->getSharedState();
  m_old_global_history_index = state->getGlobalHistory();
}

// The outputs are reset first, so every return leaves them defined. A thumbnail whose size is not
// exactly 4 * width * height bytes is freed and the call still returns true with the text alone; a
// buffer that is returned must be released with free.
bool UndoRedoQueue::getStateData(int stateId, std::string& text, unsigned char*& pixels, int& width, int& height) const {
  pixels = nullptr;
  width = height = 0;
  const auto found = m_states.find(stateId);
  if (found == m_states.end()) {
    ALGOTEST_LOG_ERROR("Bad state_id argument (%d)!", stateId);
    text.clear();
    return false;
  }
  const TCustomUndoRedoState& state = found->second;
  text = state.getText();
  if (state.getUndoFile() == 0) return true;
  int length = 0;
  void* data = getPhotoEditorHost()->getUserInterface()->loadUndoData(state.getUndoFile(), length);
  const long long expected = 4LL * state.getThumbnailWidth() * state.getThumbnailHeight();
  if (!data || length != expected) {
    ALGOTEST_LOG_ERROR("Failed to load thumbnail file!");
    free(data);
    return true;
  }
  pixels = static_cast<unsigned char*>(data);
  width = state.getThumbnailWidth();
  height = state.getThumbnailHeight();
  return true;
}

// m_states is ordered by id, so the index-th entry is the index-th smallest id; std::next walks
// there one entry at a time.
int UndoRedoQueue::findStateIdByStateIndex(int index) const {
  if (index < 0 || index >= getNumStates()) return -1;
  return std::next(m_states.begin(), index)->first;
}

int UndoRedoQueue::findStateIndexByStateId(int stateId) const {
  const auto state = m_states.find(stateId);
  return state == m_states.end() ? -1 : static_cast<int>(std::distance(m_states.begin(), state));
}

int UndoRedoQueue::getCurrentStateId() const {
  const auto entry = m_state_ids.find(m_position);
  return entry == m_state_ids.end() ? -1 : entry->second;
}

// Scans ids upward and stops at the first state above the position. With ids 1, 2, 3 at positions
// 0, 3, 6 and position 4, the result is 2.
int UndoRedoQueue::getLowerStateId() const {
  int id = -1;
  for (const auto& [stateId, state] : m_states) {
    if (state.getUndoPosition() > m_position) break;
    id = stateId;
  }
  return id;
}

// One set is passed to every action's size, so a file already in it is not added again. Files the
// current images still use are then subtracted once each, since erasing them from the set stops a
// second subtraction.
long UndoRedoQueue::getSizeOnDisk() const {
  std::set<int> counted;
  long bytes = 0;
  for (const auto& record : m_records) {
    if (record->getUndoAction()) bytes += record->getUndoAction()->getSizeOnDisk(counted);
    if (record->getRedoAction()) bytes += record->getRedoAction()->getSizeOnDisk(counted);
  }
  // Files the image itself still uses live on without the history; each is counted once.
  PhotoEditorLayerArray* current = getPhotoEditorHost()->getLayerArray();
  for (int i = 0; i < current->getNumLayers(); ++i) {
    const ImageSplit* image = current->getLayer(i)->getImageSplit();
    if (!image) continue;
    for (int t = 0; t < numTiles(*image); ++t)
      if (counted.erase(image->texture_presave_index[t]) != 0) bytes -= tileBytes(*image);
  }
  return bytes;
}

// Loading empties the queue first, so a missing key cannot leave old records mixed with new ones.
void UndoRedoQueue::serialize(SessionStorage* storage) {
  const bool loading = storage->isLoading();
  if (loading) {
    m_records.clear();
    m_states.clear();
    m_state_ids.clear();
    m_position = 0;
  }
  serializeValue(storage, "Index", m_position);
  std::vector<UndoRedoRecord*> records;
  if (!loading)
    for (auto& record : m_records) records.push_back(record.get());
  serializeValue(storage, "Records", records);
  // Each read record, or an empty record where none was read, passes into a unique_ptr that owns
  // it from then on.
  if (loading)
    // A record missing from the document keeps its place as a record without actions, which
    // undo and redo refuse.
    for (UndoRedoRecord* record : records) m_records.emplace_back(record ? record : new UndoRedoRecord);
  serializeValue(storage, "id_to_undo", m_states);
  serializeValue(storage, "undo_to_id", m_state_ids);
  // Snapshots are reset before reading, so a key absent from the document leaves them null and
  // index 0, which addChangedLayerActions and addLayerRecords treat as no last known situation.
  if (loading) {
    m_initial_layer_array.reset();
    m_initial_state.reset();
    m_old_state.reset();
    m_old_layer_array.reset();
    m_initial_global_history_index = 0;
    m_old_global_history_index = 0;
  }
  m_initial_layer_array.serialize(storage, "initial_layer_array");
  m_initial_state.serialize(storage, "initial_state");
  serializeValue(storage, "initial_global_history_index", m_initial_global_history_index);
  m_old_state.serialize(storage, "old_state");
  m_old_layer_array.serialize(storage, "old_layer_array");
  serializeValue(storage, "old_global_history_index", m_old_global_history_index);
  // A bad position read from the session is only logged here; doUndo, doRedo and appendRecord deal
  // with it later.
  if (loading) isPositionValid("serialize");
}
