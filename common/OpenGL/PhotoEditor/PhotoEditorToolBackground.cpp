// The background factory of the tools.
#include "OpenGL/PhotoEditor/PhotoEditorToolBackground.h"

#include "OpenGL/PhotoEditor/SolidPhotoEditorToolBackground.h"

std::unique_ptr<PhotoEditorToolBackground> PhotoEditorToolBackground::createBackground(EActiveMenu /*menu*/) {
  return std::make_unique<SolidPhotoEditorToolBackground>();
}
