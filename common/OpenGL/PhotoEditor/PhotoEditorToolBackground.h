// The painter of the view area around the image, one per editing tool.
#pragma once

#include <memory>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "algotest/mathutils/TRect.h"

class PhotoEditorHost;
class VLResourceManager;

// A tool creates its background when it attaches to the editor, configures it with the chained
// setters, draws it before the image every frame and forwards GL resource release and
// re-creation to it. Rectangles are in view pixels.
class PhotoEditorToolBackground {
 public:
  virtual ~PhotoEditorToolBackground() = default;

  virtual PhotoEditorToolBackground* setResourceManager(VLResourceManager* resourceManager) = 0;
  virtual PhotoEditorToolBackground* setHost(PhotoEditorHost* host) = 0;
  // Components in 0 .. 1.
  virtual PhotoEditorToolBackground* setColor(float r, float g, float b, float a) = 0;
  virtual void releaseGLResources() = 0;
  virtual void recreateGLResources() = 0;
  virtual bool needsRedraw() = 0;
  // Paints what the image rectangle leaves uncovered of the view rectangle.
  virtual void draw(const TRect<float>& view, const TRect<float>& image) = 0;

  // The background of a menu's tool: a solid colour, white until set, for every menu.
  static std::unique_ptr<PhotoEditorToolBackground> createBackground(EActiveMenu menu);
};
