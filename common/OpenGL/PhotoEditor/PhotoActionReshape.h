// The undo action that replaces the editor's whole layer array.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"

#include <memory>

// Shows a copy of a stored layer array (layers without textures, with their tile undo files) in
// place of the editor's: used when layers were added, removed or changed their geometry. The
// stored array itself is never shown, so the action can be performed any number of times.
class PhotoActionReshape : public PhotoAction {
 public:
  PhotoActionReshape();
  // Takes ownership of the array, which must hold no textures.
  explicit PhotoActionReshape(PhotoEditorLayerArray* target);
  ~PhotoActionReshape() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  // Swaps a copy into the editor, shares the textures still alive for its tiles' undo files,
  // empties and deletes the array that was shown, and loads the missing textures over from..to.
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  // Needs a target; the array the following actions see becomes the target.
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  PhotoAction* clone() const override;

  PhotoEditorLayerArray* getTarget() const { return m_target.get(); }

 private:
  std::unique_ptr<PhotoEditorLayerArray> m_target;
};
