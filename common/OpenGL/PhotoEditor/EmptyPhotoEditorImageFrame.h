// The image frame that decorates nothing.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorImageFrameCommon.h"

// Every tool's frame: it holds no GL resources, so its hooks do nothing.
class EmptyPhotoEditorImageFrame : public PhotoEditorImageFrameCommon {
 public:
  void releaseGLResources() override {}
  void recreateGLResources() override {}
};
