// What every tool background shares: its settings, the skip when the image covers the view, and the one-time clear.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorToolBackground.h"

// Keeps the host, resource manager and colour, and clears the whole target once on the first
// frame in which the image does not cover the view, so that nothing of an earlier screen shows
// through where the background later paints only bands. Subclasses paint the uncovered area.
class PhotoEditorToolBackgroundCommon : public PhotoEditorToolBackground {
 public:
  PhotoEditorToolBackground* setResourceManager(VLResourceManager* resourceManager) override;
  PhotoEditorToolBackground* setHost(PhotoEditorHost* host) override;
  PhotoEditorToolBackground* setColor(float r, float g, float b, float a) override;
  void releaseGLResources() override {}
  void recreateGLResources() override {}
  bool needsRedraw() override { return false; }
  void draw(const TRect<float>& view, const TRect<float>& image) override;

 protected:
  // Paints the part of the view that the image leaves uncovered.
  virtual void drawBackground(const TRect<float>& view, const TRect<float>& image) = 0;
  // Clears the whole target to the colour. A framebuffer that cannot be drawn to (a hidden
  // window) is logged and drawing goes on; any other GL error ends the process.
  void clear();

  VLResourceManager* m_resource_manager = nullptr;
  PhotoEditorHost* m_host = nullptr;
  bool m_clear_pending = true;
  float m_red = 1.0f;
  float m_green = 1.0f;
  float m_blue = 1.0f;
  float m_alpha = 1.0f;
};
