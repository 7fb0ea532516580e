// One entry of the undo/redo history: the actions of both directions and the check-point flag.
#include "OpenGL/PhotoEditor/UndoRedoRecord.h"

#include "Sessions/SerializeValue.h"

namespace {

// The creator may replace the pointer while loading; the unique_ptr then adopts the new object and
// deletes the old one.
void serializeAction(SessionStorage* storage, const std::string& key, std::unique_ptr<PhotoAction>& action) {
  PhotoAction* read = action.get();
  creator<PhotoAction*> setAction(read);
  storage->serializeCompound(key, read, setAction, false);
  if (read != action.get()) action.reset(read);
}

// Clones the pointee so the copy owns its own action; a null action stays null.
std::unique_ptr<PhotoAction> cloneAction(const std::unique_ptr<PhotoAction>& action) {
  return std::unique_ptr<PhotoAction>(action ? action->clone() : nullptr);
}

}  // namespace

UndoRedoRecord::UndoRedoRecord(PhotoAction* undoAction, PhotoAction* redoAction, bool isCheckPoint)
    : m_undo_action(undoAction), m_redo_action(redoAction), m_is_check_point(isCheckPoint) {}

const std::string& UndoRedoRecord::staticTypeName() {
  static const std::string name = "UndoRedoRecord";
  return name;
}

// Keys are read and written in the same order: the flag, then the undo action, then the redo
// action.
void UndoRedoRecord::serialize(SessionStorage* storage) {
  serializeValue(storage, "is_check_point", m_is_check_point);
  serializeAction(storage, "undo_action", m_undo_action);
  serializeAction(storage, "redo_action", m_redo_action);
}

// The copy owns separate clones of both actions, so deleting either record leaves the other's
// actions intact.
UndoRedoRecord* UndoRedoRecord::clone() const {
  auto* copy = new UndoRedoRecord;
  copy->m_undo_action = cloneAction(m_undo_action);
  copy->m_redo_action = cloneAction(m_redo_action);
  copy->m_is_check_point = m_is_check_point;
  return copy;
}
