// One entry of the undo/redo history: the actions of both directions and the check-point flag.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"
#include "OpenGL/PhotoEditor/TCopyInterface.h"
#include "Sessions/SessionObject.h"

#include <memory>

// Undoing the record performs its undo action, redoing it its redo action. A check point starts
// one user-visible step: undo and redo move between check points. The record owns both actions;
// either may be missing in a damaged session, never in a record the queue made.
class UndoRedoRecord : public SessionObject, public TCopyInterface<UndoRedoRecord> {
 public:
  UndoRedoRecord() = default;
  // Takes ownership of both actions.
  UndoRedoRecord(PhotoAction* undoAction, PhotoAction* redoAction, bool isCheckPoint);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // "is_check_point", then "undo_action" and "redo_action" created by their type names.
  void serialize(SessionStorage* storage) override;
  // Clones of both actions (a missing one stays missing) and the same flag.
  UndoRedoRecord* clone() const override;

  PhotoAction* getUndoAction() const { return m_undo_action.get(); }
  PhotoAction* getRedoAction() const { return m_redo_action.get(); }
  bool isCheckPoint() const { return m_is_check_point; }

 private:
  std::unique_ptr<PhotoAction> m_undo_action;
  std::unique_ptr<PhotoAction> m_redo_action;
  bool m_is_check_point = false;
};
