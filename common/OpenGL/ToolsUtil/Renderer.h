// Something that can draw itself into whatever framebuffer is bound.
#pragma once

// Deferred drawing: the histogram creator runs a renderer to draw content into its own texture.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws into the current framebuffer with the current GL state.
  virtual void render() = 0;
};
