// The undo action that gives the tool back one of its states.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"

#include <memory>

class PhotoEditorToolState;

// Puts back the tool's own settings (brush, mode ...) as they were before or after an edit.
class PhotoActionToolState : public PhotoAction {
 public:
  PhotoActionToolState();
  // Takes ownership of the state.
  explicit PhotoActionToolState(PhotoEditorToolState* target);
  ~PhotoActionToolState() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  // The tool copies the state's content; the action keeps its own.
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  // Needs a tool and a state: a tool refuses to take none.
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  PhotoAction* clone() const override;

  PhotoEditorToolState* getTarget() const { return m_target.get(); }

 private:
  std::unique_ptr<PhotoEditorToolState> m_target;
};
