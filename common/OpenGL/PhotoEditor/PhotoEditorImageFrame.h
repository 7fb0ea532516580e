// The decoration a tool may draw around the image.
#pragma once

#include <memory>

#include "OpenGL/PhotoEditor/EActiveMenu.h"

class PhotoEditorHost;
class VLResourceManager;

// A tool creates its frame together with its background and forwards GL resource release and
// re-creation to it. The setters return the frame so that calls can be chained.
class PhotoEditorImageFrame {
 public:
  virtual ~PhotoEditorImageFrame() = default;

  virtual PhotoEditorImageFrame* setResourceManager(VLResourceManager* resourceManager) = 0;
  virtual PhotoEditorImageFrame* setHost(PhotoEditorHost* host) = 0;
  virtual void releaseGLResources() = 0;
  virtual void recreateGLResources() = 0;

  // The frame of a menu's tool; no menu has a decoration, so it is the empty frame for all.
  static std::unique_ptr<PhotoEditorImageFrame> createImageFrame(EActiveMenu menu);
};
