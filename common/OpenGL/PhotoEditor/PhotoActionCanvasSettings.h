// The undo action that sets the canvas size and resolution.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"

// Puts back the canvas width, height and dpi of the editor's layer array; the layers stay where
// they are (a size change goes to the right and bottom edges).
class PhotoActionCanvasSettings : public PhotoAction {
 public:
  PhotoActionCanvasSettings() = default;
  PhotoActionCanvasSettings(int width, int height, int dpi);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  // Reports no progress.
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  PhotoAction* clone() const override;

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  int getDpi() const { return m_dpi; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_dpi = 0;
};
