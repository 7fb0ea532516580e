// The undo action that sets the tool's global history index.
#include "OpenGL/PhotoEditor/PhotoActionGlobalHistoryIndex.h"

#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "Sessions/SerializeValue.h"

PhotoActionGlobalHistoryIndex::PhotoActionGlobalHistoryIndex(int globalHistoryIndex)
    : m_global_history_index(globalHistoryIndex) {}

const std::string& PhotoActionGlobalHistoryIndex::staticTypeName() {
  static const std::string name = "GlobalHistoryIndexAction";
  return name;
}

void PhotoActionGlobalHistoryIndex::serialize(SessionStorage* storage) {
  serializeValue(storage, "global_history_index", m_global_history_index);
}

// The tool must be non-null, which canPerformOn checks. Progress is reported only after the index
// is set.
void PhotoActionGlobalHistoryIndex::performAction(PhotoEditorTool* tool, double from, double to) {
  tool->setGlobalHistoryIndex(m_global_history_index);
  reportProgress(from, to);
}

// The action holds no undo files, so it adds nothing to `counted`.
long PhotoActionGlobalHistoryIndex::getSizeOnDisk(std::set<int>&) const { return 0; }

// The pointer converts to bool, so only a null tool refuses. `layers` is left unchanged for the
// following actions.
bool PhotoActionGlobalHistoryIndex::canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*&) const { return tool; }

// The copy carries only the index, since that is the action's whole data.
PhotoAction* PhotoActionGlobalHistoryIndex::clone() const {
  return new PhotoActionGlobalHistoryIndex(m_global_history_index);
}
