// What every image frame keeps: the host and the resource manager it draws with.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorImageFrame.h"

// Holds the links a frame needs to load its resource textures; subclasses decide what GL
// resources they keep.
class PhotoEditorImageFrameCommon : public PhotoEditorImageFrame {
 public:
  PhotoEditorImageFrame* setResourceManager(VLResourceManager* resourceManager) override;
  PhotoEditorImageFrame* setHost(PhotoEditorHost* host) override;

 protected:
  VLResourceManager* m_resource_manager = nullptr;
  PhotoEditorHost* m_host = nullptr;
};
