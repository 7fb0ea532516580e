// The undo action that sets the tool's global history index.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"

// Puts back which image-history item the tool's work is based on.
class PhotoActionGlobalHistoryIndex : public PhotoAction {
 public:
  PhotoActionGlobalHistoryIndex() = default;
  explicit PhotoActionGlobalHistoryIndex(int globalHistoryIndex);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  PhotoAction* clone() const override;

  int getGlobalHistoryIndex() const { return m_global_history_index; }

 private:
  int m_global_history_index = 0;
};
