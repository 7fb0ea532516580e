// The links of image frames.
#include "OpenGL/PhotoEditor/PhotoEditorImageFrameCommon.h"

// Both setters only store the link and return the frame itself, so a tool can chain them.
PhotoEditorImageFrame* PhotoEditorImageFrameCommon::setResourceManager(VLResourceManager* resourceManager) {
  m_resource_manager = resourceManager;
  return this;
}

PhotoEditorImageFrame* PhotoEditorImageFrameCommon::setHost(PhotoEditorHost* host) {
  m_host = host;
  return this;
}
