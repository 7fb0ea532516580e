// Switches for what the GL implementation can do.
#pragma once

// Asked where a code path depends on the driver.
class GLConfig {
 public:
  // Whether a texture must be drawn into a framebuffer before its pixels can be read. Never with
  // the GL used here, so tiled images read their tile textures back directly.
  static bool isRenderTextureToFrameBufferNeeded() { return false; }
};
