// The image-frame factory of the tools.
#include "OpenGL/PhotoEditor/PhotoEditorImageFrame.h"

#include "OpenGL/PhotoEditor/EmptyPhotoEditorImageFrame.h"

std::unique_ptr<PhotoEditorImageFrame> PhotoEditorImageFrame::createImageFrame(EActiveMenu /*menu*/) {
  return std::make_unique<EmptyPhotoEditorImageFrame>();
}
